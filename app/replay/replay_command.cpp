#include "app/replay/replay_command.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/desktop/desktop.h"
#include "app/game_app.h"
#include "app/headless.h"
#include "app/quit_signal.h"
#include "game/replay/BuildId.h"
#include "app/replay/free_camera.h"
#include "app/replay/run_replayer.h"
#include "app/script/runner.h"
#include "app/script/ui_drivers.h"
#include "content/free_flight.h"
#include "content/menus/menus.h"
#include "content/progress_stores.h"
#include "content/story/story_levels.h"
#include "engine/core/number_format.h"
#include "game/replay/RunStore.h"

namespace app {

namespace {

// The replayed game's own data folder, gone when the replay ends: the player's is never written.
struct ScratchFolder {
    std::filesystem::path dir;
    ScratchFolder() {
        std::error_code ec;
        std::string tmpl = (std::filesystem::temp_directory_path(ec) / "skyport-replay-XXXXXX").string();
        if (!ec && ::mkdtemp(tmpl.data())) dir = tmpl;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

// "" or why the recording's level cannot be entered in this game.
std::string checkStart(const replay::RunRecording& run) {
    const std::string& s = run.start;
    auto number = [&s](std::string_view prefix, int count) {
        if (s.rfind(prefix, 0) != 0) return false;
        const std::string rest = s.substr(prefix.size());
        return !rest.empty() && rest.size() <= 2 && std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
               std::stoi(rest) < count;
    };
    if (s == "free-flight" ? content::freeFlightPlaneExists(run.plane)
                           : number("quick ", content::kQuickLevelCount) || number("story ", content::storyLevelCount()))
        return run.weather >= 0 && run.weather <= 2 ? "" : "recorded in weather " + std::to_string(run.weather) + ", which does not exist";
    return "recorded in a level that does not exist ('" + s + "', plane " + std::to_string(run.plane) + ")";
}

std::string verdict(const RunReplayer& player, const replay::RunRecording& run) {
    if (player.over() && player.outcome() == run.outcome) return "the replay is the recorded run";
    std::string s = "the replay went another way";
    if (player.divergedAt() >= 0)
        s += " by physics step " + std::to_string(player.divergedAt()) + " (" +
             sky::formatF1(static_cast<double>(player.divergedAt()) * 0.02) + " s into the run)";
    if (!player.problem().empty()) s += "; " + player.problem();
    return s;
}

// Plays frames until the run is over, every frame has run or `until` seconds have.
void play(RunReplayer& player, float until) {
    while (!player.over() && !player.played() && (until < 0.0f || player.seconds() + 1e-6 < until) && !quitRequested())
        player.step();
}

// One refusal line about the recording; the exit status of a refused replay.
int refuse(std::ostream& out, const Options& options, const std::string& line) {
    out << "skyport: " << options.replayFile << ": " << line << "\n";
    return 2;
}

// "" or why this build cannot replay the recording.
std::string checkRun(const replay::RunRecording& run) {
    if (run.gameVersion != replay::gameVersion())
        return "recorded by skyport " + run.gameVersion + "; this is skyport " + replay::gameVersion();
    if (run.contentHash != replay::contentHash())
        return "recorded by another build of skyport " + run.gameVersion + " (its courses, planes or physics differ)";
    return checkStart(run);
}

// The game's options for replaying `run`: its start, plane, weather, seed and settings, in its
// own scratch data folder, recording nothing.
Options replayOptions(const Options& options, const replay::RunRecording& run, const std::filesystem::path& dataDir) {
    Options o = options;
    o.dataDir = dataDir;
    o.record = false;
    o.start = run.start;
    o.plane = run.plane;
    o.weather = run.weather;
    o.seed = run.worldSeed;
    o.prefs.clear();
    for (const auto& [key, v] : run.prefs.ints) o.prefs.push_back({key, std::to_string(v), true, v});
    for (const auto& [key, v] : run.prefs.strings) o.prefs.push_back({key, v, false, 0});
    // The menus are passed at the run's own frame time, as a headless recording passed them.
    if (!run.frames.empty()) o.frameTime = std::clamp(run.frames.front().frameTime, kMinFrameTime, kMaxFrameTime);
    return o;
}

// A replay under way: the game's options, the script that looks on and, once the game has
// started, the replayer.
struct Replay {
    const replay::RunRecording& run;
    Options o;
    std::optional<LoadedScript> script;
    std::ostream& out;
    RunReplayer* player = nullptr;

    // Starts the recorded level and the replayer; "" or why it could not start.
    std::string begin(sky::World& w) {
        if (std::string why = startGame(w, o); !why.empty()) return why;
        player = &w.addSystem(std::make_unique<RunReplayer>(w, run));
        return "";
    }
    // A script looks on at any moment of the run: its waits play recorded frames.
    int scripted(sky::World& w) {
        ScriptRunner runner(w, o.frameTime, out, uiDrivers(w));
        runner.frame = [this] { player->step(); };
        return runner.run(script->commands, script->name);
    }
    // What the replay came to beside what was recorded; 0 when they are the same.
    int report() const {
        out << "replayed: " << (player->over() ? replay::describeOutcome(player->outcome()) : "undecided when the recording ends") << "\n"
            << "recorded: " << replay::describeOutcome(run.outcome) << "\n"
            << verdict(*player, run) << "\n";
        return player->over() && player->outcome() == run.outcome ? 0 : 1;
    }
    int refuse(const std::string& line) const { return app::refuse(out, o, line); }

    int headless(sky::World& world) {
        if (std::string why = begin(world); !why.empty()) return refuse(why);
        if (script) return scripted(world);
        play(*player, o.until);
        if (o.until >= 0.0f && !player->over()) {
            out << "stopped " << sky::formatF1(player->seconds()) << " s into the run\n";
            return 0;
        }
        return report();
    }

    DesktopOptions desktopOptions() const {
        DesktopOptions desktop;
        desktop.screenshot = o.screenshot;
        desktop.window.width = o.windowWidth;
        desktop.window.height = o.windowHeight;
        desktop.window.es = o.gles;
        return desktop;
    }

    // Runs to the moment and pictures it (or runs the script, every frame drawn).
    int picture(sky::World& world) {
        DesktopOptions desktop = desktopOptions();
        std::string failed;
        desktop.drive = [&](sky::World& w) {
            if (failed = begin(w); !failed.empty()) return 2;
            if (script) return scripted(w);
            play(*player, o.until);
            return 0;
        };
        const int rc = runDesktop(world, desktop);
        return failed.empty() ? rc : refuse(failed);
    }

    // Watching: Esc pauses, and while paused the camera flies free (arrows/WASD, R/F, mouse).
    int watch(sky::World& world) {
        DesktopOptions desktop = desktopOptions();
        std::string failed;
        bool paused = false;
        FreeCamera camera;
        desktop.onStart = [&](sky::World& w) {
            if (failed = begin(w); !failed.empty()) sky::logError("{}", failed);
        };
        desktop.step = [&](sky::World& w, float dt) {
            if (!player) return w.frame(dt);
            if (w.input().actionPressed("Pause")) {
                paused = !paused;
                if (paused) camera.take(w);
                else camera.giveBack();
            }
            if (paused) {
                camera.fly(w.input(), dt);
                w.input().endFrame();
                return w.redraw();
            }
            if (player->played() || player->over()) return w.redraw();
            player->step();
        };
        const int rc = runDesktop(world, desktop);
        if (!failed.empty()) return refuse(failed);
        if (rc != 0 || !player) return rc;
        return player->over() ? report() : 0;
    }
};

}  // namespace

int runReplayCommand(Options options, std::ostream& out) {
    std::string why;
    const auto run = replay::readRun(options.replayFile, why);
    if (!run) return refuse(out, options, why);
    if (why = checkRun(*run); !why.empty()) return refuse(out, options, why);
    std::optional<LoadedScript> script;
    if (!options.script.empty() && !(script = loadScript(options.script, out))) return 2;

    ScratchFolder scratch;
    if (scratch.dir.empty()) return refuse(out, options, "no temporary folder for the replayed game");
    Replay r{*run, replayOptions(options, *run, scratch.dir), std::move(script), out};
    sky::logDebug("replay: {} frames ({} input states, {} events, {} controls), {} state hashes, start '{}' plane {} weather {}",
                  run->frames.size(), run->inputs.size(), run->events.size(), run->targets.size(), run->stateHashes.size(),
                  run->start, run->plane, run->weather);
    auto world = makeGameWorld(r.o);
    if (r.o.headless) return r.headless(*world);
    if (r.script || !r.o.screenshot.empty()) return r.picture(*world);
    return r.watch(*world);
}

}  // namespace app
