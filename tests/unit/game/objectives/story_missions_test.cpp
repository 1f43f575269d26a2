// Story missions: the mission markers' reach and their parked planes, the level timer, the
// landing zones' approach warnings and landing reactions, the runway clearance and the landing
// cinematic's refusals.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/button.h"
#include "game/gameplay/LookAtPlayer.h"
#include "game/objectives/EditorPath.h"
#include "game/objectives/LevelCompCollider.h"
#include "game/objectives/MovePathScript.h"
#include "game/objectives/PathFollower.h"
#include "game/objectives/RunwayZone.h"
#include "game/objectives/TranslateObject.h"
#include "objectives_fixture.h"

namespace {

// What the instruction line was last asked to type.
TypingEffect& typingOf(skytest::ObjectivesWorld& s) { return *s.menu->insText->getComponent<TypingEffect>(); }

// The marker stays at the origin, so the value given to pilotAt is its distance from the pilot.
struct Markers : ::testing::Test {
    skytest::ObjectivesWorld s;
    LookAtPlayer* marker = nullptr;
    sky::Button* missionBtn = nullptr;
    sky::TextMesh* label = nullptr;
    Markers() {
        sky::Object& m = s.world.createObject("Mission3");
        marker = &m.addComponent<LookAtPlayer>();
        marker->levelNum = 3;
        marker->task = "Fly the rings";
        label = &s.world.createObject("Label").addComponent<sky::TextMesh>();
        marker->text = label;
        missionBtn = &s.world.createObject("MissionBtn").addComponent<sky::Button>();
        // The button starts disabled and levelNum at 0, so arming is visible as a change in both.
        missionBtn->interactable = false;
        s.gm->missionBtn = missionBtn;
        s.gm->levelNum = 0;
        // The world's setup made its plane the active jet. It is cleared here because these tests
        // move the pilot on foot.
        s.gm->activeJet = nullptr;
    }
    void pilotAt(float distance) {
        s.gm->Player->transform().setPosition({distance, 0.0f, 0.0f});
        // One frame lets the marker measure the new distance and update its label, scale and
        // button.
        s.frame();
    }
};

TEST_F(Markers, ArmOnlyWithinReachAndScaleDown) {
    struct Case {
        float distance;
        bool armed;
        const char* label;
        float scale;
    } cases[] = {{28.0f, false, "28 m", 0.8f}, {27.9f, true, "Fly the rings", 27.9f / 35.0f}, {7.0f, true, "Fly the rings", 0.3f}};
    for (const Case& c : cases) {
        // An armed level number and button would carry over into the next case, so both are put
        // back.
        s.gm->levelNum = 0;
        missionBtn->interactable = false;
        pilotAt(c.distance);
        EXPECT_EQ(s.gm->levelNum, c.armed ? 3 : 0) << c.distance;
        EXPECT_EQ(missionBtn->interactable, c.armed) << c.distance;
        EXPECT_EQ(label->text, c.label) << c.distance;
        EXPECT_NEAR(marker->transform().localScale().x, c.scale, 1e-4f) << c.distance;
    }
    // Far away the scale stays where it was.
    pilotAt(80.0f);
    // At 80 units the formula would give about 2.29, but the last near value of 0.3 is kept.
    EXPECT_NEAR(marker->transform().localScale().x, 0.3f, 1e-4f);
    EXPECT_FALSE(missionBtn->interactable) << "leaving the nearest marker disarms the button";
    // The label follows the distance from the task back to metres, and metre by metre.
    EXPECT_EQ(label->text, "80 m");
    // The distance is rounded to the nearest metre: 80.4 reads 80 and 80.5 reads 81.
    for (const auto& [d, shown] : {std::pair{80.4f, "80 m"}, {80.5f, "81 m"}, {79.2f, "79 m"}}) {
        pilotAt(d);
        EXPECT_EQ(label->text, shown) << d;
    }
}

TEST_F(Markers, NeverArmFromAPlaneACarOrQuickMode) {
    // Pointers to members let one loop set each flag alone, at a distance of 5 where the marker
    // would otherwise arm.
    bool GameManager::*flags[] = {&GameManager::isEnteredInPlane, &GameManager::isEnteredInCar, &GameManager::isSmallLevelsMode};
    for (auto flag : flags) {
        s.gm->*flag = true;
        pilotAt(5.0f);
        EXPECT_EQ(s.gm->levelNum, 0);
        EXPECT_FALSE(missionBtn->interactable);
        s.gm->*flag = false;
    }
}

TEST_F(Markers, AFreeFlightCycleLeavesOneParkedPlane) {
    marker->prePositionedPlane = sky::makeTemplate("Parked", [](sky::Object&) {});
    marker->planePos = {50.0f, 1.0f, 0.0f};
    // Several cycles are needed, since a plane left behind by each one would show only as a
    // growing count.
    for (int cycle = 0; cycle < 3; ++cycle) {
        marker->spawnOnce = true;  // "FreeFlight" took the plane
        // From 150 units away the marker puts a new plane in place and clears spawnOnce.
        pilotAt(150.0f);
        ASSERT_TRUE(marker->thisPlane);
        EXPECT_FALSE(marker->spawnOnce);
        marker->thisPlane->setActive(false);  // flown away
        s.frame();
        int parked = 0;
        // Copies already marked for destruction are left out, because they can still be listed
        // among the roots.
        for (const sky::Object* r : s.world.roots()) parked += r->name == "Parked(Clone)" && !r->destroyPending();
        EXPECT_EQ(parked, 1) << "cycle " << cycle;
    }
}

struct Timer : ::testing::Test {
    skytest::ObjectivesWorld s;
    sky::Text* clock = nullptr;
    Timer() {
        clock = &s.world.createObject("RemainingTimeText").addComponent<sky::Text>();
        s.gm->RemainingTimeText = clock;
    }
};

TEST_F(Timer, CountsWholeSecondsDownAndFailsWhenTheTimeIsUp) {
    // 125 seconds are 2 * 60 + 5, hence 02:05.
    s.gm->startSequence(s.gm->LevelTime(125.0f));
    s.frame();
    EXPECT_EQ(clock->text, "02:05");
    s.seconds(65.0f);
    EXPECT_EQ(clock->text, "01:00") << "a minute never reads 00:60";
    // 124.5 s have passed and half a second is left. A started second still shows in full, so the
    // clock reads 00:01 and not 00:00.
    s.seconds(59.5f);
    EXPECT_EQ(clock->text, "00:01");
    s.seconds(1.0f);
    EXPECT_EQ(clock->text, "00:00");
    EXPECT_TRUE(s.gm->LevelGotFailed);
    // The level is marked as failed when the time runs out, but the reason is put on the panel
    // later.
    EXPECT_EQ(s.failure(), "");
    s.seconds(2.6f);
    EXPECT_EQ(s.failure(), "You took too much time");
}

// The level has already ended with a crash when the timer runs out. The timer must not fail it a
// second time or replace the reason on the panel.
TEST_F(Timer, AfterTheLevelEndedItOnlyShowsZero) {
    s.gm->LevelFailed("Your Plane Has Crashed");
    s.gm->startSequence(s.gm->LevelTime(0.5f));
    s.seconds(1.0f);
    EXPECT_EQ(clock->text, "00:00");
    // LevelFailed shows the panel without setting this flag, so true here would mean that the
    // timer had started a failure of its own.
    EXPECT_FALSE(s.gm->LevelGotFailed);
    EXPECT_EQ(s.failure(), "Your Plane Has Crashed");
}

// A landing zone at (0, 0, 2000) with a walk-off, its rings and passenger, the plane at the origin.
struct Zone : ::testing::Test {
    skytest::ObjectivesWorld s;
    LevelCompCollider* zone = nullptr;
    sky::Object* passenger = nullptr;
    sky::Object* rings = nullptr;
    Zone() {
        sky::Object& z = s.world.createObject("LevelEnd");
        z.transform().setPosition({0.0f, 0.0f, 2000.0f});
        z.addComponent<sky::BoxCollider>().isTrigger = true;
        zone = &z.addComponent<LevelCompCollider>();
        sky::Object& points = s.world.createObject("Waypoints", &z);
        // The offset is local to the zone, so the waypoint lies at (5, 0, 2000) in the world,
        // where the passenger later appears.
        s.world.createObject("Waypoint0", &points).transform().setLocalPosition({5.0f, 0.0f, 0.0f});
        zone->walkOffPath = points.addComponent<EditorPath>();
        zone->walkOffPath->collectPoints();
        passenger = &s.world.createObject("Passenger");
        // The passenger carries both movers, and a landing has to choose between them.
        passenger->addComponent<TranslateObject>();
        passenger->addComponent<MovePathScript>();
        // The passenger stays hidden until the landing brings it out.
        passenger->setActive(false);
        rings = &s.world.createObject("Rings");
        // Five rings set the number to collect: 4 is a miss and 5 is complete.
        for (int i = 0; i < 5; ++i) s.world.createObject("Ring" + std::to_string(i), rings);
        s.gm->level4CheckPoints = *rings;
        s.gm->level2businessMan = *passenger;
        s.gm->level4Female = *passenger;
        s.gm->levelEndPos = {z};
        s.ac->takeOffSpeed = 25;
        auto* body = s.plane->getComponent<sky::RigidBody>();
        body->isKinematic = false;  // a moving body: the approach check reads its speed
        // Without gravity the plane keeps the height and speed it is given while the test waits.
        body->useGravity = false;
    }
    void planeAt(float z, float speed) {
        s.plane->getComponent<sky::RigidBody>()->setPosition({0.0f, 50.0f, z});
        // The speed is sideways, across the line to the zone, so waiting hardly changes the
        // distance.
        s.plane->getComponent<sky::RigidBody>()->setVelocity({speed, 0.0f, 0.0f});
        // The approach check gets a little over a second to run.
        s.seconds(1.1f);
    }
};

// Each level first meets three situations that lack one condition: near enough, fast enough, or in
// the air. The fourth meets them all. Level 3 has no text, so it stays silent even then.
TEST_F(Zone, WarnsOnceWhenNearAndFastWithTheLevelsText) {
    struct Case {
        int level;
        bool gearUp;
        const char* text;
    } cases[] = {{0, false, "Reduce your speed to land"},
                 {1, true, "Reduce your speed to land, Keep your landing gears On"},
                 {8, false, "Reduce your speed to land, And Land Near The Man"},
                 {9, false, "Reduce your speed to land, And Land Near The Crashed Plan"},
                 {3, false, ""}};
    for (const Case& c : cases) {
        // The flag stays set after a warning and would silence the next case.
        zone->showSpeedReduceWarning = false;
        typingOf(s).story.clear();
        s.gm->levelNum = c.level;
        s.gm->tyresClosed = c.gearUp;
        planeAt(2000.0f - 1100.0f, 30.0f);
        EXPECT_EQ(typingOf(s).story, "") << "exactly 1100 away is not near (level " << c.level << ")";
        s.gm->inAir = true;
        // The take-off speed is 25, so 20 is too slow for a warning, while exactly 25 below is
        // enough.
        planeAt(1000.0f, 20.0f);
        EXPECT_EQ(typingOf(s).story, "") << "too slow (level " << c.level << ")";
        s.gm->inAir = false;
        planeAt(1000.0f, 25.0f);
        EXPECT_EQ(typingOf(s).story, "") << "on the take-off run, not landing (level " << c.level << ")";
        s.gm->inAir = true;
        planeAt(1000.0f, 25.0f);
        EXPECT_EQ(typingOf(s).story, c.text) << "level " << c.level;
        // The flag is set only when there was a text to type.
        EXPECT_EQ(zone->showSpeedReduceWarning, *c.text != '\0');
    }
}

TEST_F(Zone, RunwayLevelStartsTheRunwayPlaneAndTheLandingWaits) {
    sky::Object& runwayPlane = s.world.createObject("RunwayPlane");
    auto& follower = runwayPlane.addComponent<PathFollower>();
    // The runway plane starts at rest, so the speed of 5 found later shows that the approach
    // started it.
    follower.speed = 0.0f;
    s.gm->level6RunwayPlane = runwayPlane;
    s.gm->levelNum = 5;
    planeAt(1000.0f, 30.0f);
    EXPECT_FALSE(zone->showSpeedReduceWarning) << "farther than 800";
    // At z = 1300 the plane is about 700 from the zone. Speed 10 is below the take-off speed, so
    // this level's message depends on distance and not on speed.
    planeAt(1300.0f, 10.0f);
    EXPECT_TRUE(zone->showSpeedReduceWarning);
    EXPECT_EQ(follower.speed, 5.0f);
    EXPECT_EQ(typingOf(s).story, "Wait Runway is not free, you cannot land");
    // The second message follows the first by itself, with no further approach by the plane.
    s.seconds(8.5f);
    EXPECT_EQ(typingOf(s).story, "Waiting for authorization to land... (about 30sec)");
}

TEST_F(Zone, LandingReactionsByLevel) {
    sky::Collider& copy = s.thing("LandingCopy", "Player");
    // The player's own plane in the zone, before the landing cinematic: nothing.
    s.gm->levelNum = 0;
    // The collider has the Player tag, but dummyForLandSpawned is still false, so the contact is
    // ignored.
    zone->onTriggerStay(copy);
    s.seconds(3.0f);
    EXPECT_FALSE(s.gm->levelFinished);

    s.gm->dummyForLandSpawned = true;
    s.gm->levelNum = 3;
    // One ring of the five is missing.
    s.gm->checkPointsCollected = 4;
    zone->onTriggerStay(copy);
    // No frame has run since the contact, so this failure reaches the panel without the delay of a
    // ring missed in flight.
    EXPECT_EQ(s.failure(), "You Have Missed the checkpoint");
    EXPECT_EQ(typingOf(s).story, "use brake button to stop");
}

TEST_F(Zone, APassengerWalksOffAlongTheWaypointsThenTheLevelCompletes) {
    sky::Collider& copy = s.thing("LandingCopy", "Player");
    s.gm->dummyForLandSpawned = true;
    s.gm->levelNum = 3;
    s.gm->checkPointsCollected = 5;
    zone->onTriggerStay(copy);
    zone->onTriggerStay(copy);  // later steps in the zone change nothing
    EXPECT_TRUE(passenger->activeSelf());
    // The passenger is moved from where it was created to the first waypoint.
    EXPECT_EQ(passenger->transform().position(), glm::vec3(5.0f, 0.0f, 2000.0f));
    // The straight walk is switched off so that two movers do not drive the same object.
    EXPECT_FALSE(passenger->getComponent<TranslateObject>()->enabled());
    auto* walk = passenger->getComponent<MovePathScript>();
    EXPECT_TRUE(walk->startMoving);
    // The walk uses the zone's own waypoints, handed over through walkOffPath.
    EXPECT_EQ(walk->PathFollow.get(), s.world.find("/LevelEnd/Waypoints")->getComponent<EditorPath>());
    s.seconds(3.8f);
    EXPECT_FALSE(s.gm->levelFinished);
    // Together the two waits make 4.2 s, so they enclose the moment of completion at 4 s.
    s.seconds(0.4f);
    EXPECT_TRUE(s.gm->levelFinished) << "completed 4 s after the walk-off began";
    EXPECT_EQ(s.failure(), "");
}

TEST(StoryFrame, RunwayClearanceOnlyInTheRunwayMission) {
    skytest::ObjectivesWorld s;
    sky::Object& zone = s.world.createObject("LevelEnd5");
    sky::Object& cleared = s.world.createObject("Cleared", &zone);
    cleared.setActive(false);
    zone.addComponent<RunwayZone>().clearedLook = cleared;
    sky::Object& runwayPlane = s.world.createObject("RunwayPlane");
    runwayPlane.transform().setPosition({151.0f, 0.0f, 0.0f});
    // Six empty entries are made so that index 5, the level number used here, exists.
    s.gm->levelEndPos.assign(6, sky::Ref<sky::Object>());
    s.gm->levelEndPos[5] = zone;
    s.gm->level6RunwayPlane = runwayPlane;
    s.gm->levelNum = 5;
    // The runway plane is 151 from the zone and so far enough, but the flags for a mission flight
    // are not set yet.
    s.seconds(1.0f);
    EXPECT_FALSE(s.gm->runLevel6DisCheckOnce) << "on foot near the marker";
    s.gm->isMissionFlight = s.gm->isEnteredInPlane = true;
    // The flight flags are now right and the distance sits on the bound, so the distance alone
    // holds the clearance back.
    runwayPlane.transform().setPosition({150.0f, 0.0f, 0.0f});
    s.seconds(1.0f);
    EXPECT_FALSE(s.gm->runLevel6DisCheckOnce) << "exactly 150 away is not clear";
    runwayPlane.transform().setPosition({151.0f, 0.0f, 0.0f});
    s.seconds(1.0f);
    // Clearance sets this flag, shows the cleared look of the zone and types the message.
    EXPECT_TRUE(s.gm->runLevel6DisCheckOnce);
    EXPECT_TRUE(cleared.activeSelf());
    EXPECT_EQ(typingOf(s).story, "Ok, it is your turn to land. Go landing");
}

TEST(StoryFrame, NoLandingCopyAfterACrash) {
    skytest::ObjectivesWorld s;
    s.gm->planesDummy = {sky::makeTemplate("Copy", [](sky::Object&) {})};
    s.gm->activePlayer = s.plane;
    s.gm->jetDestroyed = true;
    // A landing copy is requested with a template ready, so the destroyed jet is what blocks it.
    s.gm->spawnDummyPlaneForLanding = true;
    s.frame();
    // The request is dropped and not left waiting, so it cannot start the cinematic in a later
    // frame.
    EXPECT_FALSE(s.gm->spawnDummyPlaneForLanding);
    EXPECT_FALSE(s.gm->dummyForLandSpawned);
    EXPECT_FALSE(s.gm->landingPlane);
    // The player's plane is not hidden, since no copy took its place.
    EXPECT_TRUE(s.plane->activeSelf());
}

}  // namespace
