// The game scene's weather as content sets it: every reference in place, the day look at start,
// the effects and lamps off until a mode turns them on, the ambience running.
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/menus/MenuScript.h"
#include "game/weather/FpsChecker.h"
#include "game/weather/RotateObj.h"
#include "game/weather/TorvelWheatherSystem.h"
#include "support/scratch_dir.h"

namespace {

// The capture is a member, so it exists before the constructor's body loads the scene, and errors
// from the load reach the tests' error count.
struct WeatherScene : ::testing::Test {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    sky::LogCapture log;

    // Rendering is asked for because the night test reads the render system's sun and particles.
    // The one frame lets the scene run before a test looks at it.
    WeatherScene() {
        content::setUpGameWorld(world, {.render = true});
        world.loadSceneNow(content::kGameScene);
        world.frame(1.0f / 60.0f);
    }
    // The menu's choices are static and outlive this fixture's world. Without the reset, the night
    // chosen by one test could carry over into the next.
    ~WeatherScene() override { MenuScript::resetChoices(); }
    TorvelWheatherSystem& tws() { return *world.find("/TorvelWheatherSystem")->getComponent<TorvelWheatherSystem>(); }
};

TEST_F(WeatherScene, EveryReferenceIsSetAndTheDayLookStarts) {
    TorvelWheatherSystem& w = tws();
    ASSERT_TRUE(w.daySky && w.rainSky && w.nightSky);
    EXPECT_EQ(w.skyName(), w.daySky->name);
    ASSERT_TRUE(w.directionLight);
    EXPECT_TRUE(w.directionLight->getComponent<sky::Light>());
    EXPECT_TRUE(w.directionLight->activeSelf());
    // An empty list would pass the loop below without checking anything, and the first entries of
    // the rain and snow lists are read after it.
    ASSERT_FALSE(w.rainVfx.empty());
    ASSERT_FALSE(w.snowVfx.empty());
    ASSERT_FALSE(w.nightLights.empty());
    for (const auto* list : {&w.rainVfx, &w.snowVfx, &w.nightLights})
        for (const auto& o : *list) {
            ASSERT_TRUE(o);
            EXPECT_FALSE(o->activeSelf()) << o->path();
        }
    EXPECT_TRUE(w.rainVfx[0]->getComponent<sky::ParticleSystem>());
    EXPECT_TRUE(w.snowVfx[0]->getComponent<sky::ParticleSystem>());
    EXPECT_TRUE(world.find("/Airport/Radar")->getComponent<RotateObj>());
    EXPECT_TRUE(world.find("/FpsCanvas/FpsText")->getComponent<FpsChecker>());
    // Wired into the menus: the level entry applies it, the weather panel's modes are locked
    // by overlays on their own buttons, the pause panel offers the looks.
    EXPECT_EQ(MenuScript::instance->WheatherSystem.get(), &w);
    const sky::Object* panel = world.find("/canvasMenu/menuPanel/WheatherSlectionPanel");
    ASSERT_TRUE(w.WatchAdCloudyBtn && w.WatchAdNightBtn);
    // Comparing parents shows that each overlay lies on the button of its own mode, so swapping
    // the two overlays would fail.
    EXPECT_EQ(w.WatchAdCloudyBtn->object().parent(), panel->find("CloudyBtn"));
    EXPECT_EQ(w.WatchAdNightBtn->object().parent(), panel->find("NightBtn"));
    ASSERT_TRUE(w.DayBtn && w.cloudyBtn && w.NightBtn);
    // The button sits two levels below the pause panel, so its parent's parent is compared.
    EXPECT_EQ(w.NightBtn->object().parent()->parent(), world.find("/canvasPause/pausePanel"));
    EXPECT_EQ(log.count(sky::LogLevel::Error), 0);
}

TEST_F(WeatherScene, NightOnLevelEntryLightsTheRunwayAndSnowFallsInView) {
    // The choice is made before the handler is called, as it would be on entering a level, and the
    // second of frames that follows gives the snow time to build up.
    MenuScript::WheatherNum = 2;
    tws().WheatherHandling();
    for (int i = 0; i < 60; ++i) world.frame(1.0f / 60.0f);
    auto& rs = *world.system<sky::RenderSystem>();
    EXPECT_EQ(rs.sun(), nullptr);
    EXPECT_TRUE(world.find("/Airport/NightLights/RunwayLights")->activeInHierarchy());
    // The hangars' red lights flash in pairs.
    auto* red = world.find("/Airport/NightLights/ObstructionLights/Obstruction0")->getComponent<sky::MeshRenderer>();
    // Only a change from off to on counts, so a lamp that stays lit for many frames is one flash:
    // on, on, off, on gives two. A lamp already lit at the first look counts as well, since was
    // starts at 0. The loop covers 240 frames, or four seconds.
    int flashes = 0;
    for (int i = 0, was = 0; i < 4 * 60; ++i, world.frame(1.0f / 60.0f)) {
        if (red->enabled() && !was) ++flashes;
        was = red->enabled();
    }
    EXPECT_GE(flashes, 2);
    // The first check counts particles in the effect itself, the second those the renderer
    // collects for drawing, so snow that exists but never reaches the picture would still fail.
    EXPECT_GT(tws().snowVfx[0]->getComponent<sky::ParticleSystem>()->particleCount(), 50);
    EXPECT_GT(rs.collect().particles.size(), 50u);
}

}  // namespace
