// skyport: plays in a window, or headless for tests, bots and the demo.
#include <cstdlib>
#include <iostream>

#include "app/autopilot/autopilot.h"
#include "app/desktop/desktop.h"
#include "app/game_app.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/progress_command.h"
#include "content/free_flight.h"
#include "engine/core/log.h"
#include "engine/storage/data_dir.h"

int main(int argc, char** argv) {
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
    if (options->verbose) sky::setLogThreshold(sky::LogLevel::Debug);
    if (options->command == "progress")
        return runProgressCommand(options->dataDir.empty() ? sky::defaultDataDirectory() : options->dataDir, std::cout);
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // Scripts drive the frames themselves, so they run headless, unless they set up a screenshot.
    if (!hasDisplay || (!options->script.empty() && options->screenshot.empty())) options->headless = true;
    if (const char* es = std::getenv("SKYPORT_GLES"); es && std::string(es) == "1") options->gles = true;
    if (options->headless && !options->screenshot.empty()) {
        std::cerr << "skyport: --screenshot needs a window (a display, and no --headless or --script)\n";
        return 2;
    }

    if ((options->start == "free-flight" || options->demo) && !content::freeFlightPlaneExists(options->plane)) {
        std::cerr << "skyport: --plane " << options->plane << ": there is no such plane (planes are 0 to "
                  << content::freeFlightPlaneCount() - 1 << ")\n";
        return 2;
    }

    auto world = app::makeGameWorld(*options);
    if (options->headless) return app::runHeadless(*world, *options, std::cout);

    app::DesktopOptions desktop;
    desktop.screenshot = options->screenshot;
    desktop.screenshotAt = options->screenshotAt;
    desktop.window.width = options->windowWidth;
    desktop.window.height = options->windowHeight;
    desktop.window.es = options->gles;
    int scriptResult = 0;
    desktop.onStart = [&](sky::World& w) {
        if (!options->script.empty()) {
            scriptResult = app::runScript(w, *options, std::cout);
            return;
        }
        app::Options start = *options;
        // Until the menus lead into a flight, a window opens on a free flight.
        if (start.start.empty()) start.start = "free-flight";
        if (const std::string why = app::startGame(w, start); !why.empty()) {
            sky::logError("{}", why);
            return;
        }
        if (start.demo) {
            // The built-in pilot flies a take-off and a circuit in front of the player.
            auto& pilot = w.addSystem(std::make_unique<app::Autopilot>(w));
            pilot.circuitAfterTakeoff = true;
            if (const std::string why = pilot.engage("takeoff", nullptr); !why.empty()) sky::logError("autopilot: {}", why);
        }
    };
    const int result = app::runDesktop(*world, desktop);
    return scriptResult != 0 ? scriptResult : result;
}
