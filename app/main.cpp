// skyport: plays in a window, or headless for tests, bots and the demo.
#include <cstdlib>
#include <iostream>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/demo_tour.h"
#include "app/desktop/desktop.h"
#include "app/game_app.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/progress_command.h"
#include "app/quit_signal.h"
#include "app/replay/replay_command.h"
#include "app/startup_clock.h"
#include "content/free_flight.h"
#include "engine/core/log.h"
#include "engine/storage/data_dir.h"
#include "engine/storage/preference_store.h"
#include "game/menus/MenuScript.h"

namespace {

int bad(const std::string& why) {
    std::cerr << "skyport: " << why << "\n";
    return 2;
}

// Headless or in a window: scripts drive the frames themselves, so they run headless unless
// they are to be pictured, and without a display everything does. "" or why it cannot run so.
std::string chooseHeadless(app::Options& options) {
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!hasDisplay || (!options.script.empty() && options.screenshot.empty())) options.headless = true;
    if (const char* es = std::getenv("SKYPORT_GLES"); es && std::string(es) == "1") options.gles = true;
    if (options.headless && !options.screenshot.empty()) return "--screenshot needs a window (a display, and no --headless)";
    return "";
}

// The game a window opens on: the start asked for and, for the demo, the built-in pilot.
void startInWindow(sky::World& w, const app::Options& options) {
    app::Options start = options;
    if (start.demo && start.start.empty()) start.start = "free-flight";
    if (const std::string why = app::startGame(w, start); !why.empty()) {
        sky::logError("{}", why);
        return;
    }
    if (!start.demo) return;
    // The built-in pilot flies a take-off and a circuit in front of the player.
    auto& pilot = w.addSystem(std::make_unique<app::Autopilot>(w));
    if (start.start.rfind("story", 0) == 0) {
        // On foot: a walk past a parked plane to the car, and a drive.
        w.addSystem(std::make_unique<app::DemoTour>(w, pilot));
        return;
    }
    pilot.circuitAfterTakeoff = true;
    if (const std::string why = pilot.engage("takeoff", nullptr); !why.empty()) sky::logError("autopilot: {}", why);
}

// Plays in a window: the start (or the script) and, with --screenshot, its picture.
int runInWindow(sky::World& world, const app::Options& options, const std::optional<app::LoadedScript>& script) {
    app::DesktopOptions desktop;
    desktop.screenshot = options.screenshot;
    desktop.screenshotAt = options.screenshotAt;
    desktop.window.width = options.windowWidth;
    desktop.window.height = options.windowHeight;
    desktop.window.es = options.gles;
    if (script)  // a script in a window, pictured when it ends
        desktop.drive = [&](sky::World& w) { return app::runScript(w, options, *script, std::cout); };
    desktop.onStart = [&](sky::World& w) {
        if (!desktop.drive) startInWindow(w, options);  // a script starts the game its own way
    };
    // Leaving the window pauses a level the way the pause button does; only the player resumes.
    desktop.onFocusLost = [](sky::World&) {
        if (MenuScript* ms = MenuScript::instance.get()) ms->PauseOnFocusLoss();
    };
    return app::runDesktop(world, desktop);
}

}  // namespace

int main(int argc, char** argv) {
    app::startStartupClock();
    std::string error;
    auto options = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "skyport: " << error << "\n";
        return 2;
    }
    if (options->command == "help") {
        std::cout << app::usage();
        return 0;
    }
    if (options->command == "version") {
        std::cout << app::versionLine();
        return 0;
    }
    if (options->verbose) sky::setLogThreshold(sky::LogLevel::Debug);
    // Every argument is checked before anything opens: a bad one is one line and exit 2.
    if (options->dataDir.empty()) options->dataDir = sky::defaultDataDirectory();
    if (options->command == "progress") {
        if (const std::string why = app::checkDataDir(options->dataDir, false); !why.empty()) return bad(why);
        return runProgressCommand(options->dataDir, std::cout);
    }
    if (const std::string why = chooseHeadless(*options); !why.empty()) return bad(why);
    if (options->command == "replay") {
        app::installQuitSignals();
        return app::runReplayCommand(*options, std::cout);
    }
    // Every start but a story or quick level flies the plane of --plane.
    if (!content::freeFlightPlaneExists(options->plane))
        return bad("--plane " + std::to_string(options->plane) + ": there is no such plane (planes are 0 to " +
                   std::to_string(content::freeFlightPlaneCount() - 1) + ")");
    std::optional<app::LoadedScript> script;
    if (!options->script.empty() && !(script = app::loadScript(options->script, std::cout))) return 2;
    if (const std::string why = app::checkDataDir(options->dataDir, true); !why.empty()) return bad(why);

    app::installQuitSignals();
    auto world = app::makeGameWorld(*options);
    app::startupStep("game world set up");
    // A second game on the same data folder: the first keeps it. Headless runs (bots, tests)
    // stop here rather than lose their saves; a window plays on without saving. The world has
    // said why in one line.
    if (options->headless && !world->canSave()) return 2;
    // A run for a script or a bot that could not keep its progress must not pass for a good one;
    // the game itself plays on through failed saves (each said once in the log).
    auto savedAll = [&](int result) {
        world->prefs().save();
        if (!world->saveFailed()) return result;
        std::cerr << "skyport: progress of this run could not all be saved (see above)\n";
        return result == 0 ? 1 : result;
    };
    if (options->headless) {
        const int result = app::runHeadless(*world, *options, script ? &*script : nullptr, std::cout);
        return savedAll(app::quitRequested() ? 0 : result);
    }

    int result = runInWindow(*world, *options, script);
    if (app::quitRequested()) result = 0;
    return script ? savedAll(result) : result;
}
