#pragma once
// The local stand-in for the analytics services: every event the game sends is appended as one
// JSON line to a file in the data directory, so a play-tester (or a test) can read the funnel
// back. Nothing leaves the device.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/system.h"

namespace sky {

class World;

/// File name of the event log inside the data directory.
inline constexpr std::string_view kAnalyticsLogFileName = "analytics.jsonl";

/// The log file is rotated past this size: it becomes `<name>.1` (replacing an older one) and a
/// new one starts, so at most twice this is kept on disk.
inline constexpr std::uintmax_t kMaxAnalyticsLogBytes = 256 * 1024;
/// events() keeps the names of at most this many of the newest events.
inline constexpr std::size_t kMaxKeptEventNames = 1000;

/// One key/value parameter of an event (ad events carry a few; game events none).
using AnalyticsParam = std::pair<std::string, std::string>;

class AnalyticsLog : public WorldSystem {
public:
    /// Appends to `file`; an empty path keeps events in memory only (events() still lists them).
    explicit AnalyticsLog(World& world, std::filesystem::path file);

    /// False: events are dropped (nothing written or kept); the game's calls do not change.
    bool enabled = true;

    /// Records an event by name at the current real time; an empty name logs one line and is dropped.
    void send(std::string_view name, const std::vector<AnalyticsParam>& params = {});
    /// Marks the ad-reporting service started (the tracking question, where there is one, has
    /// been answered); ad events sent before this are dropped, as the service would drop them.
    void startAdReporting() { adReporting_ = true; }
    bool adReportingStarted() const { return adReporting_; }
    /// Records an ad impression (ad type, network, placement id) once ad reporting has started.
    void sendAdEvent(std::string_view adType, std::string_view network, std::string_view placementId);

    /// Names of the events recorded in this run, oldest first (ad events as "AdImpression"); the
    /// newest kMaxKeptEventNames at least, never more than a quarter over that.
    const std::vector<std::string>& events() const { return names_; }
    /// The file the lines go to (empty when kept in memory).
    const std::filesystem::path& file() const { return file_; }

private:
    void append(const std::string& line);
    void rotate(std::uintmax_t size);
    World& world_;
    std::filesystem::path file_;
    std::vector<std::string> names_;
    bool adReporting_ = false;
    bool warnedWrite_ = false;
};

/// Adds the world's analytics log unless it has one (writing kAnalyticsLogFileName in the data
/// directory, in memory when there is none or the world may not write there) and returns it. Call while a scene is built or before
/// the first frame, never from a hook inside a frame (the world may be walking its systems).
AnalyticsLog& installAnalyticsLog(World& world);

/// The world's analytics log, or nullptr when none was installed.
AnalyticsLog* findAnalyticsLog(const World& world);

}  // namespace sky
