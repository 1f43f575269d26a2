// The quick-level courses as scene 1 holds them: one per level, each with what its rules need
// (start, rings with only the first shown, finish, racers' starts and paths, landing path and
// shot), rings facing the bisector of their turns, no two courses opening with the same ring,
// cut-scenes for the first levels, and every race's racers coming in through its finish.
#include <cmath>

#include <gtest/gtest.h>

#include "content/quick/quick_courses.h"
#include "content/scenes.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/QuickLevelRules.h"
#include "game/objectives/PlaneLandingStats.h"
#include "platform/cutscene/cutscene_player.h"
#include "platform/path/spline.h"
#include "support/scratch_dir.h"

namespace {

// The course at index i is checked against the rules at index i, so the order of the courses in
// the scene matters as much as their number. Each course is switched on for its checks and off
// again after them, and its first ring's position is kept for the comparison of all the courses
// after the loop.
TEST(QuickCourses, EveryLevelHasTheCourseItsRulesNeed) {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    // The capture is in place before the scenes are registered and loaded, so an error logged
    // while the courses are being built also fails the zero-error check at the end of the test.
    sky::LogCapture log;
    content::registerScenes(world);
    world.loadSceneNow(content::kGameScene);
    world.frame(1.0f / 60.0f);
    GameManager& gm = *GameManager::instance;
    // This has to stop the test: the loop below takes a child for every entry of the rules table,
    // and a shorter list of courses would leave it without one.
    ASSERT_EQ(gm.smallLevelsParent->childCount(), quick::kLevels.size());
    std::vector<glm::vec3> firstRings;
    for (int i = 0; i < static_cast<int>(quick::kLevels.size()); ++i) {
        SCOPED_TRACE("quick level " + std::to_string(i));
        const quick::LevelRules& rules = quick::kLevels[static_cast<std::size_t>(i)];
        sky::Object& course = *gm.smallLevelsParent->child(static_cast<std::size_t>(i));
        EXPECT_FALSE(course.activeSelf()) << "a course shows only while it is flown";
        course.setActive(true);
        ASSERT_NE(course.find("JetPos"), nullptr);
        sky::Object* rings = course.find("Rings");
        ASSERT_NE(rings, nullptr);
        ASSERT_GE(rings->childCount(), 4u);
        for (std::size_t r = 0; r < rings->childCount(); ++r) {
            // The expected state depends on the index: ring 0 is on and every later one off, even
            // though the course itself has just been switched on.
            EXPECT_EQ(rings->child(r)->activeSelf(), r == 0);
            EXPECT_TRUE(rings->child(r)->compareTag(rules.timer ? "TimeCheck" : "CheckPoint"));
        }
        sky::Object* finish = course.find("Finish");
        ASSERT_NE(finish, nullptr);
        EXPECT_TRUE(finish->compareTag("FinishPoint"));
        // Each ring faces the bisector of its turn: met as squarely as it is left.
        for (std::size_t r = 0; r < rings->childCount(); ++r) {
            const glm::vec3 at = rings->child(r)->transform().position();
            // The first ring has no ring before it, so its approach is measured from the plane's
            // start, and the last ring is left towards the finish. With four rings, ring 0 lies
            // between JetPos and ring 1, and ring 3 between ring 2 and Finish.
            const glm::vec3 from = r == 0 ? course.find("JetPos")->transform().position() : rings->child(r - 1)->transform().position();
            const glm::vec3 to = r + 1 < rings->childCount() ? rings->child(r + 1)->transform().position() : finish->transform().position();
            // A ring's forward is its local +Z turned into world space. It keeps unit length, so
            // its dot product with a normalized leg is the cosine of the angle between them.
            const glm::vec3 facing = rings->child(r)->transform().rotation() * glm::vec3(0, 0, 1);
            // On a 90 degree turn, a ring on the bisector gives 45 in and 45 out. One facing
            // straight along the incoming leg gives 0 and 90 and fails. Equal angles alone would
            // also accept a ring turned back to front, at 135 and 135, which the 60 degree limit
            // rules out.
            const float in = glm::degrees(std::acos(glm::dot(facing, glm::normalize(at - from))));
            const float out = glm::degrees(std::acos(glm::dot(facing, glm::normalize(to - at))));
            EXPECT_NEAR(in, out, 1.0f) << "ring " << r;
            EXPECT_LT(in, 60.0f) << "ring " << r << " is met nearly edge-on";
        }
        firstRings.push_back(rings->child(0)->transform().position());

        sky::Object* starts = course.find("OpponentPos");
        sky::Object* paths = course.find("RacePath");
        // Checked in both directions: racers' starts without a racer speed fail just as a racer
        // speed without starts does.
        EXPECT_EQ(starts != nullptr, rules.racerSpeed > 0.0f);
        if (starts) {
            ASSERT_NE(paths, nullptr);
            // Each start needs a path of its own, so a missing or spare path ends the test here.
            ASSERT_EQ(paths->childCount(), starts->childCount());
            for (std::size_t j = 0; j < paths->childCount(); ++j) {
                const auto* path = paths->child(j)->getComponent<sky::Spline>();
                ASSERT_NE(path, nullptr);
                const auto& curve = path->curve();
                ASSERT_FALSE(curve.empty());
                // The racer's line crosses the finish's trigger (11 m from its centre to its edge).
                const float d = curve.closestDistanceAlongPath(finish->transform().position());
                // The distance along the curve nearest to the finish is turned back into a point,
                // and the gap from there to the finish's centre is measured. The 9 m limit leaves
                // 2 m to spare inside the trigger's 11 m.
                EXPECT_LT(glm::distance(curve.pointAtDistance(d, sky::PathEnd::Stop), finish->transform().position()), 9.0f);
            }
        }
        sky::Object* landing = course.find("LandingPath");
        EXPECT_EQ(landing != nullptr, rules.landing);
        if (landing) {
            ASSERT_NE(landing->getComponent<sky::Spline>(), nullptr);
            auto* shot = landing->getComponent<PlaneLandingStats>();
            ASSERT_NE(shot, nullptr);
            EXPECT_NE(shot->row(0), nullptr);
        }
        course.setActive(false);

        sky::Object* scenes = gm.smallLevelCutScenes->child(0);
        const bool hasScene = i < static_cast<int>(scenes->childCount());
        // The scenes sit in level order under the first child, so having one is a matter of index.
        // If cutScenes were 3, levels 0 to 2 would need a scene and level 3 would have to be
        // without.
        EXPECT_EQ(hasScene, i < content::kQuickLooks.cutScenes);
        if (hasScene) {
            const auto* player = scenes->child(static_cast<std::size_t>(i))->getComponent<sky::CutScenePlayer>();
            ASSERT_NE(player, nullptr);
            EXPECT_TRUE(player->camera);
            EXPECT_GT(player->length(), 3.0f);
        }
    }
    // Starting b at a + 1 compares each pair once and never a course with itself: three courses
    // give 0-1, 0-2 and 1-2.
    for (std::size_t a = 0; a < firstRings.size(); ++a)
        for (std::size_t b = a + 1; b < firstRings.size(); ++b)
            EXPECT_GT(glm::distance(firstRings[a], firstRings[b]), 100.0f) << "levels " << a << " and " << b << " open alike";
    EXPECT_TRUE(gm.tutorialHand);
    EXPECT_TRUE(gm.smallLevelText);
    EXPECT_FALSE(gm.stuffToHideForSmallLevelsMode.empty());
    EXPECT_EQ(log.count(sky::LogLevel::Error), 0);
}

}  // namespace

namespace {

// A level past the courses, and a race whose paths are gone: one line each, no crash, no racer.
TEST(QuickCourses, MissingCourseOrRacePathIsOneContentError) {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    content::registerScenes(world);
    world.loadSceneNow(content::kGameScene);
    world.frame(1.0f / 60.0f);
    GameManager& gm = *GameManager::instance;
    // Both blocks below share this world and mode, so the second also shows that a level can start
    // after an earlier start has failed. Each block opens its own capture to count only its own
    // errors.
    gm.isSmallLevelsMode = true;
    {
        sky::LogCapture log;
        gm.levelNum = 12;
        gm.ActivePlaneForSmallLevel();
        EXPECT_EQ(log.count(sky::LogLevel::Error), 1);
        EXPECT_FALSE(gm.isEnteredInPlane);
    }
    {
        sky::LogCapture log;
        gm.levelNum = 9;
        // The level number is set before the current course is asked for, and a frame runs after
        // the removal so that the start meets a course already without its paths.
        world.destroy(*gm.currentCourse()->find("RacePath"));
        world.frame(1.0f / 60.0f);
        gm.ActivePlaneForSmallLevel();
        // The captured lines are joined so that a wrong error count prints what was logged, not
        // just the number.
        std::string said;
        for (const auto& l : log.lines()) said += l.text + "\n";
        EXPECT_EQ(log.count(sky::LogLevel::Error), 1) << said;
        EXPECT_TRUE(gm.opponentPlane.empty());
        EXPECT_TRUE(gm.activeJet && gm.activeJet->activeSelf()) << "the level itself still starts";
    }
}

}  // namespace
