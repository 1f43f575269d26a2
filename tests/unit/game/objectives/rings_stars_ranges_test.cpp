// Story rings in order, environment stars saved once, the escort jet's range check, the
// auto-landing trigger, the car and parked-plane proximity rules and the landing camera rows.
#include <gtest/gtest.h>

#include "engine/storage/preference_store.h"
#include "game/cameras/CreateTargetLineOnMap.h"
#include "game/cameras/FollowPlayerCustomMap.h"
#include "game/objectives/AutoLevelComp.h"
#include "game/objectives/CarDisCheck.h"
#include "game/objectives/CheckDistancce.h"
#include "game/objectives/CheckPoint.h"
#include "game/objectives/DistanceChecker.h"
#include "game/objectives/LevelCompCollider.h"
#include "game/objectives/PathFollower.h"
#include "game/objectives/PlaneLandingStats.h"
#include "game/objectives/StarCollect.h"
#include "game/progress/DataPersistance.h"
#include "objectives_fixture.h"

namespace {

// The plane's collider, as a ring's or a star's trigger hears it.
sky::Collider& planeCollider(skytest::ObjectivesWorld& s) {
    // The box is added on the first call and found again on later ones, so repeated contacts in a
    // test come from the same collider. Its object is tagged PlaneColliders, and the root above it
    // carries the Player tag.
    sky::Object* c = s.plane->find("Colliders");
    if (auto* box = c->getComponent<sky::BoxCollider>()) return *box;
    return c->addComponent<sky::BoxCollider>();
}

// Three rings hang under one group, and their order as children is the order in which they must be
// flown.
struct Rings : ::testing::Test {
    skytest::ObjectivesWorld s;
    sky::Object* group = nullptr;
    std::vector<CheckPoint*> rings;
    Rings() {
        group = &s.world.createObject("level4CheckPoints");
        for (int i = 0; i < 3; ++i) {
            sky::Object& r = s.world.createObject("Ring" + std::to_string(i), group);
            r.transform().setPosition({0, 100, 100.0f * (i + 1)});  // clear of the plane: only the test's contacts count
            r.addComponent<sky::BoxCollider>().isTrigger = true;
            // The argument is true for the third ring alone and marks it as the last one.
            rings.push_back(&r.addComponent<CheckPoint>(i == 2));
        }
        // A frame passes before the first contact is handed over, so the rings have started.
        s.frame();
    }
};

TEST_F(Rings, InOrderEachCountsOnceAndTheLastAsksForALandingSpeed) {
    sky::Collider& plane = planeCollider(s);
    rings[0]->onTriggerEnter(plane);
    rings[0]->onTriggerEnter(plane);  // a second collider of the plane in the same step
    s.frame();
    EXPECT_EQ(s.gm->checkPointsCollected, 1);
    // A taken ring is hidden and its collider is switched off as well.
    EXPECT_FALSE(group->child(0)->activeSelf());
    EXPECT_FALSE(group->child(0)->getComponent<sky::BoxCollider>()->enabled());
    EXPECT_FALSE(s.gm->LevelGotFailed);

    // Someone else's body does not count.
    rings[1]->onTriggerEnter(s.thing("Bird", "Untagged"));
    EXPECT_EQ(s.gm->checkPointsCollected, 1);

    rings[1]->onTriggerEnter(plane);
    // With the gear up, the line typed at the last ring also asks for the landing gear.
    s.gm->tyresClosed = true;
    rings[2]->onTriggerEnter(plane);
    EXPECT_EQ(s.gm->checkPointsCollected, 3);
    // The line is typed over time and gets its colour tags at the end, so an earlier look could
    // find partial text.
    s.seconds(4.0f);  // typed, then shown in colour
    EXPECT_EQ(s.menu->insText->text,
              "<color=orange>Reduce</color> your speed to land, Keep your <color=orange>landing gears</color> On");
    EXPECT_TRUE(s.menu->insText->object().parent()->activeSelf());
    // CloseIns hides the box that holds the line, which is the parent of the text object.
    rings[2]->CloseIns();
    EXPECT_FALSE(s.menu->insText->object().parent()->activeSelf());
    EXPECT_EQ(s.failure(), "");
}

TEST_F(Rings, TheGuideLineAndTheSignMoveToTheNextRingThenTheLandingZone) {
    auto& line = s.world.createObject("mapGuideLine").addComponent<CreateTargetLineOnMap>();
    auto& sign = s.world.createObject("locationSign").addComponent<FollowPlayerCustomMap>();
    s.gm->mapGuideLine = &line.object();
    s.gm->locationSign = &sign.object();
    s.gm->level4CheckPoints = group;
    // Index 3 is the rules row whose rings field names level4CheckPoints, which is how a ring
    // finds its group.
    s.gm->levelNum = 3;
    sky::Object& zone = s.world.createObject("LandingZone");
    // levelEndPos is indexed by levelNum, so three empty entries come before the zone.
    s.gm->levelEndPos = {nullptr, nullptr, nullptr, zone};
    sky::Collider& plane = planeCollider(s);
    rings[0]->onTriggerEnter(plane);
    // Taking ring 0 points both guides at ring 1, the next child of the group, within the contact
    // itself.
    EXPECT_EQ(line.Target.get(), group->child(1));
    EXPECT_EQ(sign.Player.get(), group->child(1));
    rings[1]->onTriggerEnter(plane);
    rings[2]->onTriggerEnter(plane);
    // No ring follows the last one, so the guides turn to the level's end position.
    EXPECT_EQ(line.Target.get(), &zone);
    EXPECT_EQ(sign.Player.get(), &zone);
}

// Ring 1 is touched while the count is still 0. The contact is not counted, and the level fails
// instead.
TEST_F(Rings, OutOfOrderFailsAndTheCameraLetsGo) {
    rings[1]->onTriggerEnter(planeCollider(s));
    EXPECT_EQ(s.gm->checkPointsCollected, 0);
    // The framing camera's entry for the plane is emptied at once, before the failure panel shows.
    EXPECT_FALSE(s.framing->Targets[0]);
    EXPECT_TRUE(group->child(0)->activeSelf());  // ring 1 stays, the level is already failing
    // The reason reaches the panel after a delay, and failure() returns an empty string until the
    // panel is active.
    s.seconds(2.6f);
    EXPECT_EQ(s.failure(), "You Have Missed the checkpoint");
}

// There are three stars but two slots in the store, so star 2 is left without a slot on purpose.
struct Stars : ::testing::Test {
    skytest::ObjectivesWorld s;
    sky::Object* stars = nullptr;
    explicit Stars(int slots = 2) {
        // The store is created before the stars, because a star looks up its saved state when it
        // starts.
        s.world.createObject("DataPersistance").addComponent<DataPersistance>(slots);
        stars = &s.world.createObject("StarsInEnv");
        for (int i = 0; i < 3; ++i) {
            sky::Object& st = s.world.createObject("Star" + std::to_string(i), stars);
            st.addComponent<StarCollect>();
        }
        s.gm->StarsInEnv = stars;
        s.gm->starCollectedText = s.world.createObject("StarLine").addComponent<sky::Text>("0/1");
        s.frame();
    }
    // The index is the star's present position under the group, not its number. Once a taken star
    // has left the group, the same index reaches a different star.
    void take(int i) { stars->child(static_cast<std::size_t>(i))->getComponent<StarCollect>()->onTriggerEnter(planeCollider(s)); }
};

// Both contacts arrive before a frame runs, while the star is still in the group, so the star
// itself has to ignore the second one.
TEST_F(Stars, ATakenStarIsSavedAndCountedOnceAndTheCountIsOnDisk) {
    take(1);
    take(1);  // several player colliders, one step
    s.frame();
    EXPECT_EQ(s.world.prefs().getInt("StarsCollected"), 1);
    // The star's slot is its position in the group, so slot 1 is set and slot 0 stays untouched.
    EXPECT_EQ(DataPersistance::instance->Load(1), 1);
    EXPECT_EQ(DataPersistance::instance->Load(0), 0);
    EXPECT_EQ(s.gm->starCollectedText->text, "1/1");
    // The taken star leaves the group once the frame has run.
    EXPECT_EQ(stars->childCount(), 2u);
    // The count went to disk with the record: a fresh store of the same folder sees it.
    sky::PreferenceStore again(s.dir / "preferences.json");
    EXPECT_EQ(again.getInt("StarsCollected"), 1);
}

TEST_F(Stars, FireworksBurstInFrontOfTheCameraOrAreAContentError) {
    take(0);  // no fireworks templates in this scene
    EXPECT_TRUE(s.log.contains("FireWorks is empty"));
    // Missing fireworks cost only the effect: the star is still saved and counted.
    EXPECT_EQ(s.world.prefs().getInt("StarsCollected"), 1);

    s.gm->FireWorks = {sky::makeTemplate("Burst", [](sky::Object&) {})};
    sky::Object& camera = *s.gm->oribitCam->find("Camera");
    sky::Object& anchor = s.world.createObject("Confetti", &camera);
    s.gm->orbitConfetti = anchor;
    take(1);
    // The burst is looked up under the anchor by the name that a copy of the template gets.
    sky::Object* burst = anchor.find("Burst(Clone)");
    ASSERT_NE(burst, nullptr);
    // The offset is local to the anchor, which hangs under the camera, so the burst keeps its
    // place in the view however the camera is turned.
    EXPECT_EQ(burst->transform().localPosition(), glm::vec3(0, 0, StarCollect::kFireworksAhead));
}

// Star 2 would need slot 2 in a store that holds slots 0 and 1. It is refused with a log line, and
// the count stays at 0.
TEST_F(Stars, AStarOutsideTheStoreIsNotCounted) {
    take(2);  // the store has slots 0 and 1 only
    EXPECT_EQ(s.world.prefs().getInt("StarsCollected"), 0);
    EXPECT_TRUE(s.log.contains("has no slot"));
}

TEST_F(Stars, ASavedStarIsHiddenAtTheNextStart) {
    DataPersistance::instance->SaveData(0, 1);
    sky::Object& again = s.world.createObject("Star0Again", stars);
    // The new star moves to the front before its component is added, so that it starts as the star
    // of slot 0, the one just saved.
    again.setSiblingIndex(0);
    again.addComponent<StarCollect>();
    s.frame();
    EXPECT_FALSE(again.activeSelf());
}

TEST_F(Stars, AStarKeepsItsSlotWhenAnEarlierOneIsTaken) {
    take(0);
    s.frame();  // star 0 leaves StarsInEnv: star 2 is now its second child
    // Child 1 is now star 2. Had it taken its slot from its present position, it would have been
    // saved in slot 1, which belongs to star 1.
    take(1);
    EXPECT_EQ(DataPersistance::instance->Load(1), 0);
    EXPECT_TRUE(s.log.contains("star 2 has no slot"));
}

// With true, only the current level's star may show. With false, each star that is not yet saved
// shows.
TEST_F(Stars, AMissionShowsOnlyItsLevelsStarNotYetTaken) {
    s.gm->storyLevelRules.resize(1);
    s.gm->storyLevelRules[0].starSlot = 1;
    s.gm->levelNum = 0;
    // One digit for each child in order, 1 for active, so "010" means that star 1 alone is
    // visible.
    const auto shown = [&] {
        std::string out;
        for (std::size_t i = 0; i < stars->childCount(); ++i) out += stars->child(i)->activeSelf() ? '1' : '0';
        return out;
    };
    s.gm->showStars(true);
    EXPECT_EQ(shown(), "010");  // another level's star would count as this one's third
    s.gm->showStars(false);
    EXPECT_EQ(shown(), "111");
    // Only the record is written here, with no contact, so the results below come from the store.
    DataPersistance::instance->SaveData(1, 1);
    s.gm->showStars(true);
    // The level's own star is taken and the others belong to no mission here, so nothing is left
    // to show.
    EXPECT_EQ(shown(), "000");
    s.gm->showStars(false);
    EXPECT_EQ(shown(), "101");
}

// The jet stays at the origin, so the plane's x is the distance between them. The level end is
// registered because its approach flag suspends the range check.
struct Escort : ::testing::Test {
    skytest::ObjectivesWorld s;
    sky::Object* jet = nullptr;
    DistanceChecker* range = nullptr;
    PathFollower* follower = nullptr;
    LevelCompCollider* zone = nullptr;
    Escort() {
        jet = &s.world.createObject("EscortJet");
        follower = &jet->addComponent<PathFollower>();
        follower->isF16 = true;
        // The follower starts disabled, so the take-off has to enable it as well as set fly.
        follower->setEnabled(false);
        range = &jet->addComponent<DistanceChecker>();
        sky::Object& end = s.world.createObject("LevelEnd");
        zone = &end.addComponent<LevelCompCollider>();
        s.gm->levelEndPos = {end};
        s.gm->levelNum = 0;
    }
    void planeAt(float x) { s.plane->transform().setPosition({x, 0, 0}); }
};

TEST_F(Escort, TooFarBehindFailsTheLevelAtTheStrictBound) {
    range->Target = s.plane;
    // Exactly 320 is still in range, and 320.5 is the first value tried beyond it.
    planeAt(320.0f);
    s.seconds(1.0f);
    EXPECT_FALSE(s.gm->LevelGotFailed);
    EXPECT_FALSE(follower->fly);  // 320 is not under 30 either
    planeAt(320.5f);
    s.frame();
    EXPECT_TRUE(s.gm->LevelGotFailed);
    EXPECT_FALSE(s.framing->Targets[0]);
    // LevelGotFailed is set straight away, while the reason takes about two seconds to appear on
    // the panel.
    s.seconds(2.1f);
    EXPECT_EQ(s.failure(), "You have missed the target");
}

TEST_F(Escort, TheJetTakesOffWhenThePlaneComesNear) {
    range->Target = s.plane;
    // The take-off bound is strict too: 30 does not start the jet, 29 does.
    planeAt(30.0f);
    s.frame();
    EXPECT_FALSE(follower->fly);
    planeAt(29.0f);
    s.frame();
    EXPECT_TRUE(follower->fly);
    EXPECT_TRUE(follower->enabled());
    EXPECT_FLOAT_EQ(follower->speed, DistanceChecker::kTakeOffSpeed);
}

// With no plane to measure against, the jet does not wait for one, and the failure check has
// nothing to compare.
TEST_F(Escort, WithoutATargetItTakesOffAtOnceAndNeverFails) {
    s.seconds(1.0f);
    EXPECT_TRUE(follower->fly);
    EXPECT_FALSE(s.gm->LevelGotFailed);
}

// Each of the three flags is tried alone at 1000 units, far beyond the 320 that would otherwise
// fail the level.
TEST_F(Escort, OnTheLandingApproachOrInTheLandingCinematicDistanceNoLongerMatters) {
    range->Target = s.plane;
    zone->showSpeedReduceWarning = true;
    planeAt(1000.0f);
    s.seconds(1.0f);
    EXPECT_FALSE(s.gm->LevelGotFailed);

    // The approach flag is cleared so that the cinematic request is what holds the check back.
    zone->showSpeedReduceWarning = false;
    s.gm->spawnDummyPlaneForLanding = true;
    s.seconds(1.0f);
    EXPECT_FALSE(s.gm->LevelGotFailed);
    s.gm->spawnDummyPlaneForLanding = false;
    s.gm->dummyForLandSpawned = true;  // the copy flies; the player's plane is gone
    s.seconds(1.0f);
    EXPECT_FALSE(s.gm->LevelGotFailed);
    EXPECT_EQ(s.failure(), "");
}

TEST(AutoLevelComp, OnlyThePlayersRootStartsTheLandingCinematic) {
    skytest::ObjectivesWorld s;
    sky::Object& trigger = s.world.createObject("AutoLanding");
    auto& auto_ = trigger.addComponent<AutoLevelComp>();
    sky::Object& stray = s.world.createObject("Loose");
    stray.tag = "Player";  // tagged itself but its root is not the plane: the root counts here
    sky::Object& part = s.world.createObject("Part", &stray);
    // Part itself is not tagged as the player, so acceptance can come only from the tag on its
    // root.
    part.tag = "Untagged";
    auto_.onTriggerEnter(part.addComponent<sky::BoxCollider>());
    EXPECT_TRUE(s.gm->spawnDummyPlaneForLanding);  // Loose is Part's root and tagged
    s.gm->spawnDummyPlaneForLanding = false;
    // An accepted contact switches the trigger object off, so it is switched on again for the next
    // try.
    trigger.setActive(true);
    sky::Object& other = s.world.createObject("Other");
    // Neither Wing nor its root Other is tagged Player, so this contact must be ignored.
    auto_.onTriggerEnter(s.world.createObject("Wing", &other).addComponent<sky::BoxCollider>());
    EXPECT_FALSE(s.gm->spawnDummyPlaneForLanding);
    auto_.onTriggerEnter(planeCollider(s));
    EXPECT_TRUE(s.gm->spawnDummyPlaneForLanding);
    EXPECT_FALSE(trigger.activeSelf());
}

TEST(CarDisCheck, ArmsTheCarStrictlyWithinSevenUnits) {
    skytest::ObjectivesWorld s;
    sky::Object& car = s.world.createObject("Car");
    auto& check = car.addComponent<CarDisCheck>();
    sky::Object& seat0 = s.world.createObject("Seat0", &car);
    sky::Object& wheel0 = s.world.createObject("Wheel0", &car);
    sky::Object& wheel1 = s.world.createObject("Wheel1", &car);
    // Rows are picked by charIndex. Both share a seat, but each has its own wheel, which shows
    // which row was used.
    check.characters = {{&seat0, &wheel0}, {&seat0, &wheel1}};
    check.wayPoints = s.world.createObject("Walk", &car);
    s.gm->charIndex = 1;
    // Exactly 7 units does not arm the car, 6.9 does.
    s.gm->Player->transform().setPosition({7, 0, 0});
    s.frame();
    EXPECT_FALSE(s.gm->ActiveCar);
    s.gm->Player->transform().setPosition({6.9f, 0, 0});
    s.frame();
    EXPECT_EQ(s.gm->ActiveCar.get(), &car);
    EXPECT_EQ(s.gm->ActiveCarWayPoints.get(), check.wayPoints.get());
    // Arming with charIndex 1 shows the wheel of row 1 and hides that of row 0.
    EXPECT_FALSE(wheel0.activeSelf());
    EXPECT_TRUE(wheel1.activeSelf());

    // A character the car has no row for: logged once, nothing armed, no crash.
    s.gm->ActiveCar = nullptr;
    // The pilot first leaves the car's reach, so the next approach is a new one with the changed
    // charIndex.
    s.gm->Player->transform().setPosition({50, 0, 0});
    s.frame();
    s.gm->charIndex = 5;
    s.gm->Player->transform().setPosition({1, 0, 0});
    s.frame(3);
    EXPECT_FALSE(s.gm->ActiveCar);
    EXPECT_TRUE(s.log.contains("no row for charIndex 5"));
}

TEST(CheckDistancce, OffersTheParkedPlaneAtFifteenUnitsAndClosesOnTheWayOut) {
    skytest::ObjectivesWorld s;
    s.gm->canvasUI = s.world.createObject("canvasUI");
    s.gm->canvasUI->setActive(false);
    s.gm->freeFlightPanel = s.world.createObject("freeFlightPanel");
    s.gm->planesPanel = s.world.createObject("planesPanel");
    s.gm->planesPanel->setActive(false);
    s.gm->EnterExitBtn = s.world.createObject("EnterExitBtn");
    s.gm->EnterExitBtn->setActive(false);
    s.gm->planeNameText = s.world.createObject("PlaneName").addComponent<sky::Text>();
    sky::Object& parked = s.world.createObject("Parked");
    auto& check = parked.addComponent<CheckDistancce>("Pelican");
    check.planeNum = 2;
    // Exactly 15 counts as near, unlike the car's bound, which is strict.
    s.gm->Player->transform().setPosition({15, 0, 0});
    // The distance check gets 0.6 s to run before the panels are read.
    s.seconds(0.6f);
    EXPECT_TRUE(s.gm->canvasUI->activeSelf());
    EXPECT_EQ(s.gm->planeNameText->text, "Pelican");
    EXPECT_EQ(s.gm->planeNum, 2);
    EXPECT_EQ(s.gm->dummyObj.get(), &parked);
    s.gm->Player->transform().setPosition({40, 0, 0});
    s.seconds(0.6f);
    EXPECT_FALSE(s.gm->canvasUI->activeSelf());

    // Not while the car button shows.
    s.gm->EnterExitBtn->setActive(true);
    // planeNum is still 2 from the first offer. It is reset so that a second offer would be
    // noticed.
    s.gm->planeNum = 0;
    s.gm->Player->transform().setPosition({3, 0, 0});
    s.seconds(0.6f);
    EXPECT_FALSE(s.gm->canvasUI->activeSelf());
    EXPECT_EQ(s.gm->planeNum, 0);
}

// An index past the end and a negative one both give null, and the two misses together log one
// error.
TEST(PlaneLandingStats, AMissingRowIsAContentErrorSaidOnce) {
    skytest::ObjectivesWorld s;
    auto& stats = s.gm->object().addComponent<PlaneLandingStats>();
    stats.landingStats.push_back({5.0f, 30.0f, 150.0f});
    ASSERT_NE(stats.row(0), nullptr);
    // camPos2 is the third value of the row.
    EXPECT_FLOAT_EQ(stats.row(0)->camPos2, 150.0f);
    EXPECT_EQ(stats.row(4), nullptr);
    EXPECT_EQ(stats.row(-1), nullptr);
    EXPECT_EQ(s.log.count(sky::LogLevel::Error), 1);
}

}  // namespace
