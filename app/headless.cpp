/*
 * Plays the game in a world without needing a window, either from a parsed script or as a built-in
 * demo, and turns the outcome into an exit code. Both ways call startGame before anything else,
 * since the autopilot and the drivers act on a scene that is already loaded. A script reaches the
 * interface, the autopilot and a virtual pad through callbacks handed to the runner; the demo
 * engages the autopilot itself and steps frames until it reports the awaited phase. Both return 2
 * when a requested start cannot be made.
 */
#include "app/headless.h"

#include <iostream>

#include "app/autopilot/autopilot.h"
#include "app/game_app.h"
#include "app/input/virtual_pad.h"
#include "app/quit_signal.h"
#include "app/script/runner.h"
#include "app/script/script.h"
#include "app/script/source.h"
#include "app/script/ui_drivers.h"
#include "engine/core/number_format.h"
#include "game/aircraft/AeroplaneController.h"
#include "content/scenes.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/SpeedReadout.h"
#include "game/menus/MenuScript.h"

namespace app {

int runScript(sky::World& world, const Options& options, const LoadedScript& script, std::ostream& out) {
    if (const std::string why = startGame(world, options); !why.empty()) {
        out << "skyport: " << why << "\n";
        return 2;
    }
    auto& pilot = world.addSystem(std::make_unique<Autopilot>(world));
    // This callback keeps a reference to `out` after the function returns, because the world keeps
    // the pilot, so the stream must outlive the frames the world still runs.
    pilot.onEvent = [&out](const std::string& line) { out << "autopilot: " << line << "\n"; };
    // uiDrivers fills in the interface callbacks; the autopilot and pad ones are added below
    // because they need objects made here.
    ScriptDrivers drivers = uiDrivers(world);
    drivers.autopilot = [&pilot](const std::string& mode, sky::Object* target) { return pilot.engage(mode, target); };
    // The virtual pad is attached on the first pad command, so other scripts never start SDL.
    VirtualPad* pad = nullptr;
    // Each driver below holds its own copy of this lambda, but `pad` is captured by reference, so
    // the copies share one pad. When attaching fails, the reason becomes the command's result and
    // `pad` stays null, so the next pad command tries again.
    auto withPad = [&world, &pad](auto&& f) -> std::string {
        if (!pad) {
            std::string why;
            auto made = VirtualPad::attach(world, why);
            if (!made) return why;
            pad = &world.addSystem(std::move(made));
        }
        return f(*pad);
    };
    drivers.padButton = [withPad](const std::string& name, bool down) {
        return withPad([&](VirtualPad& p) { return p.button(name, down); });
    };
    drivers.padAxis = [withPad](const std::string& name, float v) {
        return withPad([&](VirtualPad& p) { return p.axis(name, v); });
    };
    drivers.padPlug = [withPad, &pad](bool plug) {
        // This has to be read before withPad runs, as withPad sets `pad`. A plug as the first pad
        // command thus only attaches, while an unplug as the first one attaches the pad and then
        // pulls it out.
        const bool fresh = !pad;  // attaching plugs it in
        return withPad([&](VirtualPad& p) { return plug ? (fresh ? std::string() : p.plug()) : p.unplug(); });
    };
    // The drivers refer to the local `pad`, so the runner has to finish before this function
    // returns.
    ScriptRunner runner(world, options.frameTime, out, drivers);
    return runner.run(script.commands, script.name);
}

namespace {

// One line of what the plane is doing.
void report(sky::World& world, const Autopilot& pilot, std::ostream& out) {
    // Without a GameManager, an active jet or its controller there is nothing to describe, and no
    // line is printed.
    const GameManager* gm = GameManager::instance.get();
    const sky::Object* jet = gm && gm->activeJet ? gm->activeJet.get() : nullptr;
    const auto* ac = jet ? jet->getComponent<AeroplaneController>() : nullptr;
    if (!ac) return;
    out << "  t=" << sky::formatF1(world.time().time) << "s  " << gameplay::hudSpeedText(ac->airPlaneSpeed()) << "  "
        << sky::formatF0(ac->Altitude) << " m  " << Autopilot::phaseName(pilot.phase()) << "\n";
}

// Flies until the pilot reaches `phase` or `seconds` pass; false on time out.
bool flyUntil(sky::World& world, Autopilot& pilot, Autopilot::Phase phase, double seconds, float frameTime,
              std::ostream& out) {
    const double end = world.time().time + seconds;
    double nextReport = world.time().time;
    while (world.time().time < end && !quitRequested()) {
        if (world.time().time >= nextReport) {
            report(world, pilot, out);
            // The next time is counted from the last planned one, not from now, so long frames do
            // not make the reports drift. Starting at 12 s, the lines come at the first frames at
            // or after 12, 17 and 22 s.
            nextReport += 5.0;
        }
        world.frame(frameTime);
        // The phase is tested before the engagement, so a pilot that reaches the awaited phase and
        // lets go in the same frame still counts as a success.
        if (pilot.phase() == phase) return true;
        if (!pilot.engaged()) return false;
    }
    return false;
}

// Without --start: the splash counts to 100 % and the menu comes up, waiting for a player.
int runSplashToMenu(sky::World& world, const Options& options, std::ostream& out) {
    // The result needs no check here: with an empty start, startGame loads the splash and returns
    // an empty string.
    startGame(world, options);
    out << "skyport headless: the splash is loading\n";
    const double end = world.time().time + 30.0;
    // Both conditions are needed, because the menu's instance may not exist yet when the scene
    // index changes.
    while (world.activeSceneIndex() != content::kGameScene || !MenuScript::instance) {
        if (world.time().time > end) {
            out << "the splash did not load the game scene\n";
            return 1;
        }
        world.frame(options.frameTime);
    }
    world.frame(options.frameTime);
    out << "splash at 100 % after " << sky::formatF1(world.time().time) << " s; the menu is up and waits for a player\n"
        << "(make play ARGS=\"--start free-flight\" flies the demo; --start story N or quick N enters a level)\n";
    return 0;
}

// The demo of `make play` without a window: a take-off and a circuit back to the runway.
int runDemo(sky::World& world, const Options& options, std::ostream& out) {
    // An empty start ends at the menu, with no level entered and so nothing for the autopilot to
    // fly.
    if (options.start.empty()) return runSplashToMenu(world, options, out);
    if (const std::string why = startGame(world, options); !why.empty()) {
        out << "skyport: " << why << "\n";
        return 2;
    }
    const GameManager* gm = GameManager::instance.get();
    out << "skyport headless demo: " << (gm && gm->activeJet ? gm->activeJet->name : std::string("no plane"))
        << " on the runway\n";
    auto& pilot = world.addSystem(std::make_unique<Autopilot>(world));
    pilot.onEvent = [&out](const std::string& line) { out << "  " << line << "\n"; };
    const float dt = options.frameTime;
    for (int i = 0; i < 30; ++i) world.frame(dt);  // the plane settles on its wheels
    if (quitRequested()) return 0;
    if (const std::string why = pilot.engage("takeoff", nullptr); !why.empty()) {
        out << "skyport: autopilot: " << why << "\n";
        return 1;
    }
    const bool airborne = flyUntil(world, pilot, Autopilot::Phase::Cruising, 60.0, dt, out);
    // flyUntil also returns false when a quit is requested, so that case is taken out first.
    // Otherwise stopping the demo during the climb would be reported as a failed take-off with
    // exit code 1.
    if (quitRequested()) return 0;
    if (!airborne) {
        out << "take-off did not complete\n";
        return 1;
    }
    // The result is deliberately unused: whether the pilot goes idle, lets go or flies the full
    // ten seconds, the circuit comes next.
    flyUntil(world, pilot, Autopilot::Phase::Idle, 10.0, dt, out);  // a little level flight
    if (const std::string why = pilot.engage("circuit", nullptr); !why.empty()) {
        out << "skyport: autopilot: " << why << "\n";
        return 1;
    }
    const bool landed = flyUntil(world, pilot, Autopilot::Phase::Stopped, 300.0, dt, out);
    if (quitRequested()) return 0;
    // flyUntil reports at five-second intervals and returns as soon as the phase is reached, so
    // this extra line shows the final state.
    report(world, pilot, out);
    out << (landed ? "landed and stopped" : "the circuit did not complete") << " after "
        << sky::formatF0(world.time().time) << " s of game time (" << world.time().frameCount << " frames)\n";
    return landed ? 0 : 1;
}

}  // namespace

// The name is set before reading because both error messages use it. A failure prints its line and
// returns nullopt, so the caller does not get a half-filled script.
std::optional<LoadedScript> loadScript(const std::string& file, std::ostream& out) {
    LoadedScript script;
    script.name = file == "-" ? "<stdin>" : file;
    std::string error;
    const std::optional<std::string> source = readScriptSource(file, error);
    if (!source) {
        out << "skyport: script " << script.name << ": " << error << "\n";
        return std::nullopt;
    }
    auto commands = parseScript(*source, error);
    if (!commands) {
        out << script.name << ": malformed script: " << error << "\n";
        return std::nullopt;
    }
    script.commands = std::move(*commands);
    return script;
}

// A null `script` selects the demo; otherwise the script is borrowed for the length of the call.
int runHeadless(sky::World& world, const Options& options, const LoadedScript* script, std::ostream& out) {
    return script ? runScript(world, options, *script, out) : runDemo(world, options, out);
}

}  // namespace app
