// The movers: the walk around a car, the walk-off along waypoints, the straight walk of a departing
// passenger, and the AI plane on its path with the escort's acceleration.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/math/math.h"
#include "game/objectives/EditorPath.h"
#include "game/objectives/MoveOnPoints.h"
#include "game/objectives/MovePathScript.h"
#include "game/objectives/PathFollower.h"
#include "game/objectives/TranslateObject.h"
#include "objectives_fixture.h"

namespace {

// Points stand at x = 0 to 70 in steps of 10. From x = 31 the nearest is point 3, three steps from
// index 0 and four from index 7, so the walk goes down to 0. From x = 41 it is point 4, which is
// closer to index 7, so it goes up. From x = 1 the nearest point is already an end and is the
// whole list.
TEST(MoveOnPoints, WalksTowardTheNearerEndOfThePointsThenToTheDestination) {
    struct Case {
        int nearest;
        std::vector<int> order;
    };
    for (const Case& c : {Case{3, {3, 2, 1, 0}}, Case{4, {4, 5, 6, 7}}, Case{0, {0}}}) {
        skytest::ObjectivesWorld s;
        sky::Object& walk = s.world.createObject("CarWalk");
        auto& m = walk.addComponent<MoveOnPoints>();
        for (int i = 0; i < 8; ++i) {
            sky::Object& p = s.world.createObject("P" + std::to_string(i), &walk);
            p.transform().setPosition({10.0f * i, 0.0f, 5.0f});
            m.points.emplace_back(p);
        }
        sky::Object& door = s.world.createObject("Door", &walk);
        door.transform().setPosition({35.0f, 0.0f, 8.0f});
        m.destination = door;
        m.target = s.gm->Player;
        m.speed = 20.0f;
        // The walker stands 2 above the points: heights never matter.
        s.gm->Player->transform().setPosition({10.0f * c.nearest + 1.0f, 2.0f, 4.0f});
        // move() builds shortestPathNodes within the call, so the order can be checked before a
        // frame has run.
        m.move();
        // This must be an ASSERT, because the loop below indexes shortestPathNodes by the expected
        // size.
        ASSERT_EQ(m.shortestPathNodes.size(), c.order.size()) << c.nearest;
        for (std::size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(m.shortestPathNodes[i].get(), m.points[static_cast<std::size_t>(c.order[i])].get()) << c.nearest;
        // The longest route is about 66 units, from 31 down to 0 and back to 35, so ten seconds at
        // speed 20 leave ample time to arrive.
        s.seconds(10.0f);
        EXPECT_FALSE(m.startMoving) << c.nearest;
        const glm::vec3 at = s.gm->Player->transform().position();
        EXPECT_NEAR(at.x, 35.0f, 1e-4f);
        EXPECT_NEAR(at.z, 8.0f, 1e-4f);
        // The points and the door are at height 0, yet the walker keeps its own height of 2.
        EXPECT_FLOAT_EQ(at.y, 2.0f);
        // Both counters are back at zero after arrival, ready for another walk.
        EXPECT_EQ(m.index, 0);
        EXPECT_EQ(m.listIndex, 0);
    }
}

// The target is set but there are no points and no destination. The walk is refused both times,
// and two calls leave one error in the log.
TEST(MoveOnPoints, AWalkWithMissingPointsIsAContentError) {
    skytest::ObjectivesWorld s;
    auto& m = s.world.createObject("CarWalk").addComponent<MoveOnPoints>();
    m.target = s.gm->Player;
    m.move();
    m.move();
    EXPECT_FALSE(m.startMoving);
    EXPECT_EQ(s.log.count(sky::LogLevel::Error), 1);
}

// Five waypoints lie 4 units apart on z, from 0 to 16. The mover sits on the group while the
// animators sit on its two children, so stopping the walk has to reach down to the members.
struct WalkOff : ::testing::Test {
    skytest::ObjectivesWorld s;
    EditorPath* path = nullptr;
    MovePathScript* walker = nullptr;
    std::vector<sky::Animator*> animators;
    WalkOff() {
        sky::Object& points = s.world.createObject("Waypoints");
        for (int i = 0; i < 5; ++i)
            s.world.createObject("W" + std::to_string(i), &points).transform().setPosition({0.0f, 0.0f, 4.0f * i});
        path = &points.addComponent<EditorPath>();
        // The points are created before this call, since it gathers the children that exist at
        // that moment.
        path->collectPoints();
        // A group: the animators that were told to walk are on the members.
        sky::Object& group = s.world.createObject("Family");
        auto c = std::make_shared<sky::AnimatorController>();
        c->boolParameter("Walk");
        c->layer("Base").state("Idle");
        for (int i = 0; i < 2; ++i) {
            auto& a = s.world.createObject("Member", &group).addComponent<sky::Animator>(c);
            // Walk starts true, so finding it false later proves that the mover switched it off.
            a.setBool("Walk", true);
            animators.push_back(&a);
        }
        walker = &group.addComponent<MovePathScript>();
        walker->speed = 3.0f;
    }
};

TEST_F(WalkOff, WalksEveryWaypointAndStopsWalkingAtTheLast) {
    walker->PathFollow = path;
    walker->startMoving = true;
    s.seconds(10.0f);
    // The five waypoints have indices 0 to 4, so 5 means one past the last.
    EXPECT_EQ(walker->currentWayPointID, 5);
    EXPECT_FALSE(walker->startMoving);
    // The group may rest up to one unit short of the last waypoint at z = 16.
    EXPECT_LT(glm::distance(walker->transform().position(), glm::vec3(0, 0, 16)), 1.0f + 1e-4f);
    for (auto* a : animators) EXPECT_FALSE(a->getBool("Walk"));
}

// Three unusable paths are tried in turn: none set, one with no points, and an index beyond the
// points. Each must end the walk by clearing startMoving and not stay stuck in it.
TEST_F(WalkOff, AnEmptyOrUnsetPathReadsNothingAndEndsTheWalk) {
    walker->startMoving = true;  // no path at all
    s.frame(3);
    EXPECT_FALSE(walker->startMoving);
    for (auto* a : animators) EXPECT_FALSE(a->getBool("Walk"));
    path->path_objs.clear();
    walker->PathFollow = path;
    walker->startMoving = true;
    s.frame();
    EXPECT_FALSE(walker->startMoving);
    EXPECT_EQ(walker->transform().position(), glm::vec3(0.0f));
    walker->currentWayPointID = 9;  // past the end of a real path
    // The five points are gathered again, so this time the index alone is out of range.
    path->collectPoints();
    walker->startMoving = true;
    s.frame();
    EXPECT_FALSE(walker->startMoving);
}

TEST(TranslateObject, HidesThePassengerWithinATenthOfAUnit) {
    skytest::ObjectivesWorld s;
    sky::Object& passenger = s.world.createObject("Passenger");
    auto& t = passenger.addComponent<TranslateObject>(2.0f);
    sky::Object& door = s.world.createObject("Door");
    door.transform().setPosition({0, 0, 1.0f});
    t.target = door;
    // With translate still false nothing moves. Ten frames of walking would cover 0.4, and the 22
    // frames below would then already have hidden the passenger.
    s.frame(10);
    EXPECT_TRUE(passenger.activeSelf());
    t.translate = true;
    // Speed 2 and a frame of 0.02 s give 0.04 units a frame, and the door is 1 unit away.
    s.frame(22);  // 0.88 walked: 0.12 to go
    EXPECT_TRUE(passenger.activeSelf());
    s.frame(1);   // 0.92: within 0.1
    EXPECT_FALSE(passenger.activeSelf());
}

// The path is a straight line along z from 0 to 100 at height 50, so the distance travelled equals
// z. The follower gets its path in each test that needs one.
struct OnPath : ::testing::Test {
    skytest::ObjectivesWorld s;
    sky::Spline* spline = nullptr;
    PathFollower* follower = nullptr;
    sky::Object* ai = nullptr;
    OnPath() {
        sky::Object& path = s.world.createObject("Path");
        for (int i = 0; i < 2; ++i) s.world.createObject("P", &path).transform().setPosition({0, 50, 100.0f * i});
        spline = &path.addComponent<sky::Spline>();
        ai = &s.world.createObject("AiPlane");
        follower = &ai->addComponent<PathFollower>();
    }
};

TEST_F(OnPath, FliesAtItsSpeedHeadingAlongThePathWithTheRollHeld) {
    follower->pathSource = spline;
    follower->speed = 10.0f;
    follower->endBehaviour = sky::PathEnd::Stop;
    s.seconds(2.0f);
    // Two seconds at speed 10 make 20 units. The slack is a little more than one frame's step of
    // 0.2.
    EXPECT_NEAR(ai->transform().position().z, 20.0f, 0.25f);
    const glm::vec3 e = ai->transform().eulerAngles();
    EXPECT_NEAR(e.z, 270.0f, 1e-2f);
    // deltaAngle compares across the wrap, so a heading of 359.99 still counts as close to 0.
    EXPECT_NEAR(sky::math::deltaAngle(e.y, 0.0f), 0.0f, 1e-2f);
    // Without the stop, 22 seconds in all would carry the plane to 220.
    s.seconds(20.0f);
    EXPECT_NEAR(ai->transform().position().z, 100.0f, 1e-3f);  // rests at the end
}

TEST_F(OnPath, WithACircleRadiusItFliesOnRoundALevelCirclePastTheEnd) {
    // The path runs north from z = 0 to 100 at height 50; the circle turns right from its end.
    follower->pathSource = spline;
    follower->speed = 10.0f;
    follower->endBehaviour = sky::PathEnd::Stop;
    follower->circleRadius = 40.0f;
    // The path heads north, so a right turn puts the centre one radius east of its end.
    const glm::vec3 centre{40.0f, 50.0f, 100.0f};
    // A quarter of the circle is pi * 40 / 2 units long, which at speed 10 takes pi * 40 / 20
    // seconds, about 6.3.
    s.seconds(10.0f + glm::pi<float>() * 40.0f / 20.0f);  // the path, then a quarter of the circle
    EXPECT_NEAR(ai->transform().position().x, 40.0f, 1.0f);
    EXPECT_NEAR(ai->transform().position().z, 140.0f, 1.0f);
    EXPECT_NEAR(sky::math::deltaAngle(ai->transform().eulerAngles().y, 90.0f), 0.0f, 2.0f) << "heading east";
    // Each 7 s step covers 70 of the circle's 251 units, so the four samples fall at different
    // places and span more than a full lap.
    for (int i = 0; i < 4; ++i) {
        s.seconds(7.0f);
        const glm::vec3 at = ai->transform().position();
        EXPECT_NEAR(glm::distance(at, centre), 40.0f, 0.5f) << "on the circle, at the path's end height";
        EXPECT_NEAR(ai->transform().eulerAngles().z, 270.0f, 1e-2f);
    }
}

TEST_F(OnPath, AnEditedPathKeepsThePlaneWhereItIs) {
    follower->pathSource = spline;
    follower->speed = 10.0f;
    s.seconds(3.0f);
    const float z = ai->transform().position().z;
    // Moving the first point from z = 0 to -100 makes the path 100 units longer behind the plane.
    spline->object().child(0)->transform().setPosition({0, 50, -100});
    spline->Refresh();
    // The same place now lies 100 + z along the path. Had the old distance of about 30 been kept,
    // the plane would jump back to z = -70.
    EXPECT_NEAR(sky::findField(*follower, "distanceTravelled").read().get<float>(), 100.0f + z, 0.3f);
    s.frame();
    EXPECT_NEAR(ai->transform().position().z, z, 0.5f);
}

TEST_F(OnPath, TheEscortAcceleratesBy2Every10thOfASecondUpTo56) {
    struct Case {
        float start;
        bool isF16, fly;
        float after;
    };
    // From 12 to 56 takes 22 steps of 2, or 2.2 s, well inside the 4 s run. Starting at 54 or 56
    // shows that the limit is not passed, and the last two cases show that both isF16 and fly are
    // needed.
    for (const Case& c : {Case{12, true, true, 56}, Case{54, true, true, 56}, Case{56, true, true, 56},
                          Case{12, true, false, 12}, Case{12, false, true, 12}}) {
        // The same follower serves each case, so all three inputs are set again.
        follower->speed = c.start;
        follower->isF16 = c.isF16;
        follower->fly = c.fly;
        s.seconds(4.0f);
        EXPECT_FLOAT_EQ(follower->speed, c.after) << c.start << " " << c.isF16 << c.fly;
    }
}

// A spline without child points gives nothing to follow. The plane keeps its place, and a second
// of frames logs a single error.
TEST_F(OnPath, AnEmptyPathMovesNothingAndIsSaidOnce) {
    sky::Object& empty = s.world.createObject("EmptyPath");
    follower->pathSource = &empty.addComponent<sky::Spline>();
    ai->transform().setPosition({1, 2, 3});
    s.seconds(1.0f);
    EXPECT_EQ(ai->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(s.log.count(sky::LogLevel::Error), 1);
}

}  // namespace
