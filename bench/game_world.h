#pragma once
// The world the headless game builds (every engine system, the render system with its null
// backend included), over a throw-away data directory, for the benchmarks of whole frames.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <ctime>
#include <unistd.h>

#include <fmt/format.h>

#include "app/autopilot/autopilot.h"
#include "app/game_app.h"
#include "engine/core/world.h"

namespace bench {

inline constexpr float kFrame = 1.0f / 60.0f;

struct GameWorld {
    std::filesystem::path dir;
    std::unique_ptr<sky::World> world;

    /// `record`: the game keeps its runs, as it does in play (a replay does not).
    explicit GameWorld(const std::string& tag, bool record = true) {
        static int serial = 0;
        dir = std::filesystem::temp_directory_path() / fmt::format("skyport-bench-{}-{}-{}", tag, ::getpid(), ++serial);
        std::filesystem::create_directories(dir);
        app::Options o;
        o.headless = true;
        o.dataDir = dir;
        o.record = record;
        world = app::makeGameWorld(o);
    }
    ~GameWorld() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;
};

/// CPU seconds of the calling thread: a benchmark's own work, not what other processes take.
inline double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

/// Frames until `done` holds, at most `seconds` of game time; whether it held.
inline bool runUntil(sky::World& w, float seconds, const std::function<bool()>& done) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        if (done()) return true;
        w.frame(kFrame);
    }
    return done();
}

/// A free flight of `plane` taken off by the built-in pilot and circling the runway; null when
/// the take-off did not complete (the benchmark then reports an error).
inline app::Autopilot* flyCircles(sky::World& w, int plane) {
    app::Options o;
    o.headless = true;
    o.start = "free-flight";
    o.plane = plane;
    if (!app::startGame(w, o).empty()) return nullptr;
    for (int i = 0; i < 30; ++i) w.frame(kFrame);  // the plane settles on its wheels, as in the demo
    auto& pilot = w.addSystem(std::make_unique<app::Autopilot>(w));
    w.frame(kFrame);
    pilot.engage("takeoff", nullptr);
    for (int i = 0; i < 60 * 45 && pilot.phase() != app::Autopilot::Phase::Cruising; ++i) w.frame(kFrame);
    if (pilot.phase() != app::Autopilot::Phase::Cruising) return nullptr;
    pilot.engage("fly-to", w.find("/Airport/Runway"));
    for (int i = 0; i < 60; ++i) w.frame(kFrame);  // caches and pools reach their steady size
    return &pilot;
}

}  // namespace bench
