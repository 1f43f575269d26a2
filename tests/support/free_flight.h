#pragma once
// A free flight in the world the headless game builds, in a scratch data folder: the plane settled
// on its wheels as in the demo, with the built-in pilot added (not yet engaged) and its events kept.
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/game_app.h"
#include "engine/core/world.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/gameplay/GameManager.h"
#include "support/scratch_dir.h"

namespace skytest {

struct FreeFlight {
    static constexpr float kFrame = 1.0f / 60.0f;
    ScratchDir dir;
    std::unique_ptr<sky::World> world;
    app::Autopilot* pilot = nullptr;
    std::vector<std::string> events;

    explicit FreeFlight(int plane) {
        app::Options o;
        o.headless = true;
        o.dataDir = dir.path();
        o.start = "free-flight";
        o.plane = plane;
        world = app::makeGameWorld(o);
        EXPECT_EQ(app::startGame(*world, o), "");
        for (int i = 0; i < 30; ++i) world->frame(kFrame);
        pilot = &world->addSystem(std::make_unique<app::Autopilot>(*world));
        pilot->onEvent = [this](const std::string& e) { events.push_back(e); };
    }
    /// Flies until `done` or `seconds` of game time pass; the seconds it took, or -1.
    template <class F>
    double until(double seconds, F done) {
        const double start = world->time().time;
        while (world->time().time - start < seconds) {
            world->frame(kFrame);
            if (done()) return world->time().time - start;
        }
        return -1.0;
    }
    GameManager& gm() { return *GameManager::instance; }
    sky::Object& jet() { return *gm().activeJet; }
    AeroplaneController& ac() { return *jet().getComponent<AeroplaneController>(); }
};

}  // namespace skytest
