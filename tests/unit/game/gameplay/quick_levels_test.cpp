// The quick level's finish: the result table and the reward of the formula (the time bonus shown
// up to 600 s and credited up to 1000 s, the checklist shown as a tier and credited per item),
// "SmallLevels" never lowered, a finish refused once the plane crashed or a racer was first, and
// the race lost as soon as a racer gets home first.
#include <gtest/gtest.h>

#include "engine/physics/rigid_body.h"
#include "game/aircraft/AeroplaneController.h"
#include "outcome_fixture.h"

namespace skytest {
namespace {

class QuickFinish : public Outcome {
protected:
    void SetUp() override {
        gm.isSmallLevelsMode = true;
        auto& quick = *gm.levelCompletePanel->child(1);
        gm.smallLevelStatsCountText = child(s.world, "Counts", quick).addComponent<sky::Text>();
        gm.smallLevelStatsRewardText = child(s.world, "Rewards", quick).addComponent<sky::Text>();
        gm.activeJet->addComponent<sky::RigidBody>().useGravity = false;
        gm.activeJet->addComponent<AeroplaneController>();
    }
    void flewAt(float speed) { gm.activeJet->getComponent<sky::RigidBody>()->setVelocity({0, 0, speed}); }
};

struct FinishCase {
    int level;
    float speed, seconds;
    int rings;
    bool doors, belt, lights;
    int storedProgress;
    const char* counts;
    const char* rewards;
    int reward;
    int progressAfter;
};

class QuickReward : public QuickFinish, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(QuickReward, RowsRewardAndProgress) {
    const FinishCase& c = GetParam();
    gm.levelNum = c.level;
    flewAt(c.speed);
    gm.smalllevelCompTime = c.seconds;
    gm.checkPointsCollectedSmallLevels = c.rings;
    gm.doorsClosed = c.doors;
    gm.fastenSeatBelt = c.belt;
    gm.lightsOn = c.lights;
    prefs().setInt("SmallLevels", c.storedProgress);
    prefs().setInt("TotalCoins", 100);
    gm.CalculateSmallLevelCompStats();
    EXPECT_EQ(gm.smallLevelStatsCountText->text, c.counts);
    EXPECT_EQ(gm.smallLevelStatsRewardText->text, c.rewards);
    EXPECT_EQ(gm.smallLevelReward, static_cast<float>(c.reward));
    EXPECT_EQ(prefs().getInt("TotalCoins"), 100 + c.reward);
    EXPECT_EQ(prefs().getInt("SmallLevels"), c.progressAfter);
    EXPECT_FALSE(menu.controlTower->activeSelf());
    EXPECT_FALSE(gm.activeJet->getComponent<sky::AudioSource>() && gm.activeJet->getComponent<sky::AudioSource>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Formula, QuickReward,
    ::testing::Values(
        // Every row, all three checklist items: 500 + 10 + 120 + 904 + 150.
        FinishCase{0, 10.7f, 95.6f, 6, true, true, true, 0, "1\n80 knts\n6\n95s\nCompleted", "500\n10\n120\n904\n150", 1684, 1},
        // 700 s: the row shows no time bonus, the reward has 300; the belt alone is "Beginner" and 50.
        FinishCase{3, 0.0f, 700.0f, 0, false, true, false, 3, "4\n0 knts\n0\n700s\nBeginner", "2000\n0\n0\n0\n50", 2350, 4},
        // Doors without the rest: "Partital", 100 shown, 50 credited. Past 1000 s no bonus at all.
        FinishCase{1, 20.0f, 1200.0f, 2, true, false, false, 0, "2\n160 knts\n2\n1200s\nPartital", "1000\n20\n40\n0\n100", 1110, 2},
        // A replay of level 4 with "SmallLevels" at 6 leaves it there.
        FinishCase{4, 0.0f, 10.0f, 1, false, false, false, 6, "5\n0 knts\n1\n10s\nBeginner", "2500\n0\n20\n990\n50", 3510, 6},
        // Level 5 entered with "SmallLevels" at 0 opens level 6, not just level 1.
        FinishCase{5, 0.0f, 10.0f, 1, false, false, false, 0, "6\n0 knts\n1\n10s\nBeginner", "3000\n0\n20\n990\n50", 4010, 6}));

// A script-set quick level index outside the table: the sums never overflow, "SmallLevels"
// stays within 0 to 10 and the balance within 0 to 2,147,483,647.
TEST_F(QuickFinish, ScriptSetLevelsSaveOnlyValuesInRange) {
    struct Case {
        int level;
        int coinsBefore, progressBefore;
        int coinsAfter, progressAfter;
    };
    const Case cases[] = {
        {2147483647, 100, 3, 2147483647, 10},
        {-7, 100, 3, 100, 3},
        {-7, -50, -2, -50, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        gm.levelNum = c.level;
        flewAt(0.0f);
        gm.smalllevelCompTime = 2000.0f;
        gm.checkPointsCollectedSmallLevels = 0;
        gm.doorsClosed = gm.fastenSeatBelt = gm.lightsOn = false;
        prefs().setInt("TotalCoins", c.coinsBefore);
        prefs().setInt("SmallLevels", c.progressBefore);
        gm.CalculateSmallLevelCompStats();
        EXPECT_EQ(prefs().getInt("TotalCoins"), c.coinsAfter);
        EXPECT_EQ(prefs().getInt("SmallLevels"), c.progressAfter);
    }
}

TEST_F(QuickFinish, ACrashOnTheFinishLineCompletesNothing) {
    for (auto crash : {&GameManager::jetDestroyed, &GameManager::LevelGotFailed}) {
        AdsWorld fresh{buildOutcomeScene};
        GameManager& g = *GameManager::instance;
        g.isSmallLevelsMode = true;
        g.*crash = true;
        g.LevelCompleteSmallLevelsMode();
        EXPECT_FALSE(g.levelFinished);
        EXPECT_FALSE(g.PrelevelComplete->activeSelf() && g.smallLevelReward > 0.0f);
        EXPECT_EQ(fresh.world.prefs().getInt("TotalCoins"), 0);
        EXPECT_EQ(fresh.world.prefs().getInt("SmallLevels"), 0);
        // The crash's own failure still gets through.
        g.LevelFailed("Your Plane Has Crashed");
        EXPECT_EQ(g.levelFailedReasonText->text, "Your Plane Has Crashed");
    }
}

TEST_F(QuickFinish, ARacerFirstLosesTheRaceTwoSecondsLater) {
    gm.levelNum = 2;
    gm.opponentReached = true;
    gm.LevelCompleteSmallLevelsMode();
    EXPECT_EQ(prefs().getInt("TotalCoins"), 0);
    EXPECT_EQ(gm.levelFailedReasonText->text, "Opponent Has Won The Race! Try Again");
    s.run(1.9f);
    EXPECT_FALSE(failedUp());
    s.run(0.3f);
    EXPECT_TRUE(failedUp());
}

// The first racer home decides the race even while the player is still on the way (a player who
// never gets to the finish would otherwise be in a race without end); the player crossing later
// gets nothing. A racer home after the player already won changes nothing.
TEST_F(QuickFinish, ARacerHomeFirstLosesTheRaceThereAndThen) {
    gm.levelNum = 4;
    gm.OpponentReachedFinish();
    EXPECT_TRUE(gm.opponentReached);
    EXPECT_EQ(gm.levelFailedReasonText->text, "Opponent Has Won The Race! Try Again");
    s.run(2.2f);
    EXPECT_TRUE(failedUp());
    gm.LevelCompleteSmallLevelsMode();
    EXPECT_EQ(prefs().getInt("TotalCoins"), 0);
    EXPECT_EQ(prefs().getInt("SmallLevels"), 0);
}

TEST_F(QuickFinish, ARacerHomeAfterThePlayerChangesNothing) {
    gm.levelNum = 4;
    flewAt(30.0f);
    gm.LevelCompleteSmallLevelsMode();
    const int paid = prefs().getInt("TotalCoins");
    EXPECT_GT(paid, 0);
    gm.OpponentReachedFinish();
    s.run(5.0f);
    EXPECT_FALSE(failedUp());
    EXPECT_EQ(prefs().getInt("TotalCoins"), paid);
}

}  // namespace
}  // namespace skytest
