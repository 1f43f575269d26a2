/*
 * Checks GameManager's running state: the speed readout, the engine countdown, plane activation,
 * the start from saved progress and the quick-level timer. Most tests take a ready FlightWorld,
 * set the manager's fields and let time pass with seconds(), then read the texts it wrote. The
 * start test builds its own world instead, because the saved preferences must be in place before
 * the scene that holds the manager is loaded.
 */
#include "../aircraft/flight_fixture.h"
#include "engine/core/log.h"
#include "engine/storage/preference_store.h"

namespace {

using skytest::FlightWorld;

// The last two cases pin the rounding to the nearest whole number: 30.06 * 8 = 240.48 shows 240,
// and 30.07 * 8 = 240.56 shows 241, where cutting off the fraction would give 240 for both.
TEST(GameManagerCore, SpeedReadoutIsEightTimesTheSpeedInKmH) {
    FlightWorld f;
    auto& text = f.world.createObject("Speed").addComponent<sky::Text>();
    f.gm->SpeedText = &text;
    f.gm->engineStrted = true;  // keeps the plane from being parked
    struct Case {
        float speed;
        const char* shown;
    } cases[] = {{12.5f, "100 KM/H"}, {0.0f, "0 KM/H"}, {30.06f, "240 KM/H"}, {30.07f, "241 KM/H"}};
    for (const auto& c : cases) {
        f.place({0, 50, 0}, {}, {0, 0, c.speed});
        // Called directly rather than through a world frame, so no simulation step comes between
        // the speed set above and the readout.
        f.gm->onFrame();
        EXPECT_EQ(text.text, c.shown) << c.speed;
    }
}

TEST(GameManagerCore, EngineCountdownRunsFromSceneStartAndAfterARelease) {
    FlightWorld f;
    auto& text = *f.gm->enginebtnDownText;
    f.seconds(0.5f);
    EXPECT_EQ(text.text, "3");
    f.seconds(1.0f);
    EXPECT_EQ(text.text, "2");
    f.seconds(2.0f);
    EXPECT_TRUE(text.text == "1" || text.text == "0") << text.text;

    // Pressing starts the count again: 0.4 s later it is back at "3". The release must not restart
    // it, so 1.4 s after the press it reads "2", much as it did 1.5 s after the scene start.
    f.gm->OnEngineStartPointerDown();
    f.seconds(0.4f);
    EXPECT_EQ(text.text, "3");
    f.gm->OnEngineStartPointerUp();  // far too early: the engine does not start
    f.seconds(1.0f);
    EXPECT_EQ(text.text, "2") << "the count goes on after the release";
    f.seconds(3.0f);
    EXPECT_TRUE(text.text == "1" || text.text == "0") << text.text;
    EXPECT_FLOAT_EQ(sky::findField(*f.gm, "EnginePointerDownTime").read().get<float>(), 0.0f);
}

TEST(GameManagerCore, PlaneActivationPutsThePlaneAtItsPlaceWithItsLights) {
    FlightWorld f;
    auto& planes = f.gm->Planes;
    // The list holds this one plane, so index 0 is the only valid one and the 7 used below is out
    // of range.
    planes = {f.plane};
    f.plane->setActive(false);
    auto& spot = f.world.createObject("Spot");
    spot.transform().setPositionAndRotation({10, 2, 30}, sky::math::fromEuler({0, 90, 0}));
    auto& hud = f.world.createObject("Hud");
    hud.setActive(false);
    f.gm->canvasPlane = hud;
    auto& pilot = *f.gm->Player;
    f.gm->PlaneActivation(0, spot, false);
    EXPECT_TRUE(f.plane->activeSelf());
    EXPECT_NEAR(glm::distance(f.plane->transform().position(), glm::vec3(10, 2, 30)), 0.0f, 1e-4f);
    EXPECT_TRUE(hud.activeSelf());
    EXPECT_FALSE(pilot.activeSelf());

    // The cockpit's light switches now reach the plane's three lights.
    auto* lamp = f.plane->find("Lights")->child(1);
    // The lamp's first state is not assumed; the switch only has to flip it.
    const bool was = lamp->activeSelf();
    f.gm->PlaneLightsFunc(1);
    EXPECT_NE(lamp->activeSelf(), was);
    // The capture must exist before the calls whose messages it checks. A bad light or plane index
    // has to be reported in the log and otherwise ignored, and 3 is the first index past the three
    // lights.
    sky::LogCapture log;
    f.gm->PlaneLightsFunc(3);
    EXPECT_TRUE(log.contains("no light 3"));
    f.gm->PlaneActivation(7, spot, false);
    EXPECT_TRUE(log.contains("no plane 7"));
}

TEST(GameManagerCore, StartPlacesThePilotAtTheSavedLevelAndCountsStars) {
    skytest::ScratchDir dir;
    sky::World w(sky::WorldConfig{dir.path(), 1, true});
    // Saved before the scene loads, since the manager takes its level and star count from the
    // preferences when it starts.
    w.prefs().setInt("OnGoingLevel", 3);
    w.prefs().setInt("StarsCollected", 1024);
    w.registerScene(1, "Start", [](sky::World& world) {
        auto& root = world.createObject("GameManager");
        auto& gm = root.addComponent<GameManager>();
        gm.Player = world.createObject("Player");
        for (int i = 0; i < 10; ++i) {
            auto& spot = world.createObject("Near" + std::to_string(i));
            // Each spot's x is ten times its index, so the pilot's position tells which one was
            // used: saved level 3 puts him at x = 30.
            spot.transform().setPosition({float(i) * 10, 0, 5});
            gm.playerPosNearLevels.emplace_back(spot);
        }
        auto& stars = world.createObject("Stars");
        for (int i = 0; i < 7; ++i) world.createObject("Star", &stars);
        gm.StarsInEnv = stars;
        gm.totalStarsCollectedText1 = world.createObject("T1").addComponent<sky::Text>();
    });
    w.loadSceneNow(1);
    w.frame(0.02f);
    // Read only now, because the manager is created by the scene's builder during the load.
    GameManager& gm = *GameManager::instance;
    EXPECT_EQ(gm.onGoingLevel, 3);
    EXPECT_EQ(gm.Player->transform().position(), glm::vec3(30, 0, 5));
    // The collected stars are written with a thousands separator, and the total is the number of
    // children under StarsInEnv, 7 here.
    EXPECT_EQ(gm.totalStarsCollectedText1->text, "1,024/7");
}

}  // namespace

namespace {

TEST(GameManagerCore, QuickLevelTimerRunsOutAndFails) {
    skytest::FlightWorld f;
    sky::LogCapture quiet;  // the field has no ad facade
    auto& text = f.world.createObject("Timer").addComponent<sky::Text>();
    f.gm->smallLevelText = &text;
    f.gm->isSmallLevelsMode = true;
    // Despite its name this is the time left and counts down, while smalllevelCompTime counts up.
    // After one second of the two, both stand near 1.
    f.gm->timeSpent = 2.0f;
    f.seconds(0.5f);
    // About 1.5 s are left at this point, and they show as "2", not cut down to "1".
    EXPECT_EQ(text.text, "2");
    f.seconds(0.5f);
    EXPECT_NEAR(f.gm->timeSpent, 1.0f, 0.03f);
    EXPECT_NEAR(sky::findField(*f.gm, "smalllevelCompTime").read().get<float>(), 1.0f, 0.05f);
    f.seconds(1.1f);
    EXPECT_LE(f.gm->timeSpent, 0.0f);
    EXPECT_EQ(text.text, "00");
    EXPECT_EQ(f.gm->levelFailedReasonText->text, "You Ran Out Of Time");
    // The reason is written when the time runs out; the panel is only required to be up a little
    // later.
    f.seconds(0.2f);
    EXPECT_TRUE(f.gm->levelFailedPanel->activeSelf());
}

}  // namespace
