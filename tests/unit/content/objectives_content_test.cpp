// The objective pieces as scene 1 holds them: the planes' crash rules, the AI models' bodies, the
// effect templates, the landing camera rows and the airport's test course, and the pieces working
// under real physics (a ring counted once by a many-box plane, a landing copy seen by a ring).
#include <gtest/gtest.h>

#include "content/objectives/objective_templates.h"
#include "content/planes/plane_models.h"
#include "content/planes/plane_table.h"
#include "content/progress_stores.h"
#include "content/scenes.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_system.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/gameplay/GameManager.h"
#include "game/objectives/CheckPoint.h"
#include "game/objectives/Collission.h"
#include "game/objectives/CollisionForGround.h"
#include "game/objectives/CollisionWithWaterDummyPlane.h"
#include "game/objectives/DestorySplashWater.h"
#include "game/objectives/DistanceChecker.h"
#include "game/objectives/EditorPath.h"
#include "game/objectives/MovePathScript.h"
#include "game/objectives/PathFollower.h"
#include "game/objectives/PlaneLandingStats.h"
#include "game/objectives/StarCollect.h"
#include "support/game_scene.h"

namespace {

// Length of one simulated frame in seconds, used by both helpers of the fixture, so their
// distances and times follow from it: a body at 40 units per second moves about 0.67 units between
// two frames.
constexpr float kFrame = 1.0f / 60.0f;

struct Objectives : ::testing::Test, skytest::GameScene {
    // Runs whole frames only. The quotient is cut to an int, so 7 seconds give about 420 frames,
    // or one fewer when float rounding lands just under the whole number.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame); ++i) world.frame(kFrame);
    }
    // Flies plane `i` (activated, kinematic so nothing else moves it) straight along +z through `at`.
    sky::Object& flyThrough(int i, glm::vec3 at, float speed = 40.0f) {
        sky::Object& p = *gm().Planes[static_cast<std::size_t>(i)];
        p.setActive(true);
        auto* rb = p.getComponent<sky::RigidBody>();
        rb->isKinematic = true;
        // With the controller off, the positions set by hand below are not mixed with its own
        // flying.
        p.getComponent<AeroplaneController>()->setEnabled(false);
        // Starts 30 units before `at` and ends about 30 units past it, running the world after
        // every placement so physics meets the plane at each position. At the default speed that
        // is some 90 placements, close enough together not to jump over a ring.
        for (float z = -30.0f; z <= 30.0f; z += speed * kFrame) {
            p.transform().setPositionAndRotation(at + glm::vec3(0, 0, z), glm::quat(1, 0, 0, 0));
            world.frame(kFrame);
        }
        return p;
    }
};

TEST_F(Objectives, PlanesAreThePlayersAndCarryTheCrashRules) {
    // The index ties three tables together: the flyable plane, its `planesDummy` template and
    // `content::planeModel(i)`. They have to stay in the same order, or the box count below
    // compares two different planes.
    for (std::size_t i = 0; i < gm().Planes.size(); ++i) {
        sky::Object& p = *gm().Planes[i];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.tag, "Player");
        auto* crash = p.getComponent<Collission>();
        ASSERT_NE(crash, nullptr);
        // The take-off speed is held by both components, and a change to one alone fails here.
        EXPECT_EQ(crash->takeOffSpeed, p.getComponent<AeroplaneController>()->takeOffSpeed);
        EXPECT_NE(p.getComponent<CollisionForGround>(), nullptr);

        // The AI / display model: a kinematic body, the plane's boxes and one per wheel (the
        // flyable plane rolls on wheel colliders instead), and the splash rule.
        sky::Object& ai = world.instantiate(gm().planesDummy[i]);
        auto* body = ai.getComponent<sky::RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);
        ASSERT_NE(ai.find("Colliders"), nullptr);
        EXPECT_EQ(ai.find("Colliders")->getComponents<sky::BoxCollider>().size(),
                  p.find("Colliders")->getComponents<sky::BoxCollider>().size() + content::planeModel(static_cast<int>(i)).wheels.size());
        EXPECT_NE(ai.getComponent<CollisionWithWaterDummyPlane>(), nullptr);
        // Each model goes before the next is made, so the copies do not pile up in the world.
        world.destroy(ai);
    }
    ASSERT_TRUE(gm().splashWater2);
    sky::Object& skim = world.instantiate(gm().splashWater2);
    EXPECT_EQ(skim.name, "WaterHitLoop(Clone)");
    EXPECT_NE(skim.getComponent<DestorySplashWater>(), nullptr);
    EXPECT_FALSE(gm().FireWorks.empty());
    auto* stats = gm().getComponent<PlaneLandingStats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->landingStats.size(), 10u);
}

TEST_F(Objectives, TheTestCourseHoldsEveryPiece) {
    // Any line captured so far at error level or above fails the test and prints its text, so a
    // scene that loads with complaints is caught before its pieces are looked at.
    for (const auto& line : log.lines()) EXPECT_LT(line.level, sky::LogLevel::Error) << line.text;
    sky::Object* rings = world.find("/TestCourse/Rings");
    ASSERT_NE(rings, nullptr);
    // Two rings are the least that show both sides of the rule below: one that is not the last and
    // one that is.
    ASSERT_GE(rings->childCount(), 2u);
    for (std::size_t i = 0; i < rings->childCount(); ++i) {
        auto* ring = rings->child(i)->getComponent<CheckPoint>();
        ASSERT_NE(ring, nullptr);
        // The flag belongs to the final child alone, so child order is the course order. With
        // three rings the expected values are false, false, true; a ring appended without moving
        // the flag fails.
        EXPECT_EQ(sky::findField(*ring, "lastCheckPoint").read().get<bool>(), i + 1 == rings->childCount());
        EXPECT_TRUE(rings->child(i)->getComponent<sky::BoxCollider>()->isTrigger);
    }
    ASSERT_TRUE(gm().StarsInEnv);
    EXPECT_GT(gm().StarsInEnv->childCount(), 0u);
    EXPECT_LE(gm().StarsInEnv->childCount(), static_cast<std::size_t>(content::kEnvironmentStarSlots));
    for (const auto& star : gm().StarsInEnv->children()) EXPECT_NE(star->getComponent<StarCollect>(), nullptr);
    // The manager's total has to equal the stars really placed, so adding or removing a star must
    // reach both.
    EXPECT_EQ(gm().totalStars, static_cast<int>(gm().StarsInEnv->childCount()));

    sky::Object* jet = world.find("/TestCourse/EscortJet");
    ASSERT_NE(jet, nullptr);
    auto* follower = jet->getComponent<PathFollower>();
    // Stops the test here when either pointer is missing, since the lines below read through both.
    ASSERT_TRUE(follower && follower->pathSource);
    EXPECT_GT(follower->pathSource->curve().length(), 1000.0f);
    EXPECT_TRUE(follower->isF16);
    EXPECT_EQ(follower->endBehaviour, sky::PathEnd::Stop);
    EXPECT_NE(jet->getComponent<DistanceChecker>(), nullptr);

    sky::Object* passenger = world.find("/TestCourse/Passenger");
    ASSERT_NE(passenger, nullptr);
    auto* walk = passenger->getComponent<MovePathScript>();
    ASSERT_TRUE(walk && walk->PathFollow);
    EXPECT_EQ(walk->PathFollow->path_objs.size(), 5u);
}

TEST_F(Objectives, AManyBoxPlaneThroughARingCountsItOnce) {
    sky::Object& ring0 = *world.find("/TestCourse/Rings/Ring0");
    // With a single box the test would pass without proving anything, so the plane must have
    // several that can touch the ring.
    ASSERT_GT(gm().Planes[2]->find("Colliders")->getComponents<sky::BoxCollider>().size(), 1u);
    flyThrough(2, ring0.transform().position());
    // Each box can enter the trigger on its own, yet the pass counts as one. The ring is also
    // switched off, and flying through it does not fail the level.
    EXPECT_EQ(gm().checkPointsCollected, 1);
    EXPECT_FALSE(ring0.activeSelf());
    EXPECT_FALSE(gm().LevelGotFailed);
}

TEST_F(Objectives, ALandingCopyOnItsPathIsSeenByARingAsThePlayer) {
    sky::Object& ring0 = *world.find("/TestCourse/Rings/Ring0");
    const glm::vec3 c = ring0.transform().position();
    // A straight route of 400 units with the ring at its middle, so the copy starts and ends well
    // clear of it.
    const glm::vec3 path[] = {c - glm::vec3(0, 0, 200), c + glm::vec3(0, 0, 200)};
    sky::Object& route = content::buildPath(world, nullptr, "CopyPath", path);
    sky::Object& copy = world.instantiate(content::landingCopyTemplate(3));
    EXPECT_EQ(copy.tag, "Player");
    auto* follower = copy.getComponent<PathFollower>();
    ASSERT_NE(follower, nullptr);
    follower->pathSource = route.getComponent<sky::Spline>();
    // Taken as units per second, 60 brings the copy to the ring after about 3.3 seconds, and the 7
    // seconds run below cover 420 units, more than the whole route.
    follower->speed = 60.0f;
    seconds(7.0f);
    EXPECT_EQ(gm().checkPointsCollected, 1);
    EXPECT_FALSE(ring0.activeSelf());
    // Level: the roll the follower holds is undone by the children.
    EXPECT_NEAR(copy.find("Model")->transform().up().y, 1.0f, 1e-3f);
}

}  // namespace
