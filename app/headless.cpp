#include "app/headless.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/game_app.h"
#include "app/script/runner.h"
#include "app/script/script.h"
#include "app/script/ui_drivers.h"

namespace app {

namespace {

int runScript(sky::World& world, const Options& options, std::ostream& out) {
    std::string source;
    if (options.script == "-") {
        std::ostringstream s;
        s << std::cin.rdbuf();
        source = s.str();
    } else {
        std::ifstream in(options.script, std::ios::binary);
        if (!in) {
            out << "skyport: cannot read script " << options.script << "\n";
            return 2;
        }
        std::ostringstream s;
        s << in.rdbuf();
        source = s.str();
    }
    const std::string name = options.script == "-" ? "<stdin>" : options.script;
    std::string error;
    auto commands = parseScript(source, error);
    if (!commands) {
        out << name << ": malformed script: " << error << "\n";
        return 2;
    }
    startGame(world, options);
    ScriptRunner runner(world, options.frameTime, out, uiDrivers(world));
    return runner.run(*commands, name);
}

int runDemo(sky::World& world, const Options& options, std::ostream& out) {
    startGame(world, options);
    out << "skyport headless demo: scene " << world.activeSceneIndex() << " with " << world.roots().size()
        << " root objects\n";
    const double seconds = 5.0;
    ScriptRunner runner(world, options.frameTime, out);
    runner.advance(seconds);
    out << "ran " << world.time().frameCount << " frames, " << world.time().stepCount << " physics steps, "
        << world.time().time << " s of game time\n";
    return 0;
}

}  // namespace

int runHeadless(sky::World& world, const Options& options, std::ostream& out) {
    return options.script.empty() ? runDemo(world, options, out) : runScript(world, options, out);
}

}  // namespace app
