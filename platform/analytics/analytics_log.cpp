#include "platform/analytics/analytics_log.h"
#include "engine/core/json_text.h"

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace sky {
namespace {

std::string utcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace

AnalyticsLog::AnalyticsLog(World& world, std::filesystem::path file) : world_(world), file_(std::move(file)) {}

void AnalyticsLog::send(std::string_view name, const std::vector<AnalyticsParam>& params) {
    SKY_CHECK(!name.empty(), "analytics: an event needs a name; dropped");
    if (!enabled) return;
    nlohmann::json line;
    line["event"] = name;
    line["time"] = world_.time().unscaledTime;  // seconds since the run started
    line["utc"] = utcNow();
    for (const auto& [k, v] : params) line[k] = v;
    names_.emplace_back(name);
    // Dropped a quarter at a time, so the erase is rare.
    if (names_.size() > kMaxKeptEventNames + kMaxKeptEventNames / 4)
        names_.erase(names_.begin(), names_.end() - static_cast<std::ptrdiff_t>(kMaxKeptEventNames));
    append(jsonText(line));
}

void AnalyticsLog::sendAdEvent(std::string_view adType, std::string_view network, std::string_view placementId) {
    if (!adReporting_) {
        logDebug("analytics: ad event ({} {}) before ad reporting started; dropped", adType, placementId);
        return;
    }
    send("AdImpression", {{"adType", std::string(adType)}, {"network", std::string(network)},
                          {"placement", std::string(placementId)}});
}

void AnalyticsLog::append(const std::string& line) {
    if (file_.empty()) return;
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // Open, append, close: events are rare, and each line reaches the file as soon as it is sent.
    // O_NONBLOCK and the type check: a FIFO or a device in its place must not hang the game.
    const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    const std::string data = line + "\n";
    struct stat st {};
    bool ok = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && static_cast<std::uintmax_t>(st.st_size) + data.size() > kMaxAnalyticsLogBytes && st.st_size > 0) {
        ::close(fd);
        rotate(static_cast<std::uintmax_t>(st.st_size));
        return append(line);
    }
    ok = ok && ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    if (fd >= 0) ::close(fd);
    if (!ok && !warnedWrite_) {
        warnedWrite_ = true;  // once: a full disk must not flood the log with one line per event
        logWarning("analytics: cannot append to {}; events are kept in memory only", file_.string());
    }
}

// The full file becomes "<name>.1" and the next line starts a new one. A rename that fails
// leaves the file growing no further: events are kept in memory only.
void AnalyticsLog::rotate(std::uintmax_t size) {
    std::filesystem::path older = file_;
    older += ".1";
    if (::rename(file_.c_str(), older.c_str()) == 0) {
        logDebug("analytics: {} reached {} bytes; kept as {}", file_.string(), size, older.string());
        return;
    }
    if (!warnedWrite_) logWarning("analytics: cannot rotate {}; events are kept in memory only", file_.string());
    warnedWrite_ = true;
    file_.clear();
}

AnalyticsLog& installAnalyticsLog(World& world) {
    if (auto* log = world.system<AnalyticsLog>()) return *log;
    std::filesystem::path file;
    // A game that may not write to the folder (another holds it) writes nothing there at all.
    if (!world.dataDir().empty() && world.canSave()) file = world.dataDir() / kAnalyticsLogFileName;
    return world.addSystem(std::make_unique<AnalyticsLog>(world, std::move(file)));
}

AnalyticsLog* findAnalyticsLog(const World& world) { return world.system<AnalyticsLog>(); }

}  // namespace sky
