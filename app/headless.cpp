#include "app/headless.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/autopilot/autopilot.h"
#include "app/game_app.h"
#include "app/script/runner.h"
#include "app/script/script.h"
#include "app/script/ui_drivers.h"
#include "engine/core/number_format.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/gameplay/GameManager.h"

namespace app {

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
    if (const std::string why = startGame(world, options); !why.empty()) {
        out << "skyport: " << why << "\n";
        return 2;
    }
    auto& pilot = world.addSystem(std::make_unique<Autopilot>(world));
    pilot.onEvent = [&out](const std::string& line) { out << "autopilot: " << line << "\n"; };
    ScriptDrivers drivers = uiDrivers(world);
    drivers.autopilot = [&pilot](const std::string& mode, sky::Object* target) { return pilot.engage(mode, target); };
    ScriptRunner runner(world, options.frameTime, out, drivers);
    return runner.run(*commands, name);
}

namespace {

// One line of what the plane is doing.
void report(sky::World& world, const Autopilot& pilot, std::ostream& out) {
    const GameManager* gm = GameManager::instance;
    const sky::Object* jet = gm && gm->activeJet ? gm->activeJet.get() : nullptr;
    const auto* ac = jet ? jet->getComponent<AeroplaneController>() : nullptr;
    if (!ac) return;
    out << "  t=" << sky::formatF1(world.time().time) << "s  " << sky::formatF0(ac->airPlaneSpeed() * 8.0f) << " KM/H  "
        << sky::formatF0(ac->Altitude) << " m  " << Autopilot::phaseName(pilot.phase()) << "\n";
}

// Flies until the pilot reaches `phase` or `seconds` pass; false on time out.
bool flyUntil(sky::World& world, Autopilot& pilot, Autopilot::Phase phase, double seconds, float frameTime,
              std::ostream& out) {
    const double end = world.time().time + seconds;
    double nextReport = world.time().time;
    while (world.time().time < end) {
        if (world.time().time >= nextReport) {
            report(world, pilot, out);
            nextReport += 5.0;
        }
        world.frame(frameTime);
        if (pilot.phase() == phase) return true;
        if (pilot.mode() == Autopilot::Mode::Off) return false;
    }
    return false;
}

// The demo of `make play` without a window: a take-off and a circuit back to the runway.
int runDemo(sky::World& world, const Options& options, std::ostream& out) {
    Options start = options;
    if (start.start.empty()) start.start = "free-flight";
    if (const std::string why = startGame(world, start); !why.empty()) {
        out << "skyport: " << why << "\n";
        return 2;
    }
    const GameManager* gm = GameManager::instance;
    out << "skyport headless demo: " << (gm && gm->activeJet ? gm->activeJet->name : std::string("no plane"))
        << " on the runway\n";
    auto& pilot = world.addSystem(std::make_unique<Autopilot>(world));
    pilot.onEvent = [&out](const std::string& line) { out << "  " << line << "\n"; };
    const float dt = options.frameTime;
    for (int i = 0; i < 30; ++i) world.frame(dt);  // the plane settles on its wheels
    if (const std::string why = pilot.engage("takeoff", nullptr); !why.empty()) {
        out << "skyport: autopilot: " << why << "\n";
        return 1;
    }
    if (!flyUntil(world, pilot, Autopilot::Phase::Cruising, 60.0, dt, out)) {
        out << "take-off did not complete\n";
        return 1;
    }
    flyUntil(world, pilot, Autopilot::Phase::Idle, 10.0, dt, out);  // a little level flight
    if (const std::string why = pilot.engage("circuit", nullptr); !why.empty()) {
        out << "skyport: autopilot: " << why << "\n";
        return 1;
    }
    const bool landed = flyUntil(world, pilot, Autopilot::Phase::Stopped, 300.0, dt, out);
    report(world, pilot, out);
    out << (landed ? "landed and stopped" : "the circuit did not complete") << " after "
        << sky::formatF0(world.time().time) << " s of game time (" << world.time().frameCount << " frames)\n";
    return landed ? 0 : 1;
}

}  // namespace

int runHeadless(sky::World& world, const Options& options, std::ostream& out) {
    return options.script.empty() ? runDemo(world, options, out) : runScript(world, options, out);
}

}  // namespace app
