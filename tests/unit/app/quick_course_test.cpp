// Every quick level, entered as `--start quick N` enters it and flown by the built-in pilot's
// course mode through the HUD alone: the level completes (the race won, the timer beaten, every
// ring and the finish flown), the result table follows the reward formula row by row, the coins
// credited are that reward, and "SmallLevels" opens the next level.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/game_app.h"
#include "engine/core/world.h"
#include "engine/core/number_format.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/QuickLevelRules.h"
#include "support/scratch_dir.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class EveryQuickLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryQuickLevel, CourseAutopilotCompletesItAndIsPaidByTheFormula) {
    const int L = GetParam();
    skytest::ScratchDir dir;
    app::Options o;
    o.headless = true;
    o.dataDir = dir.path();
    o.start = "quick " + std::to_string(L);
    auto world = app::makeGameWorld(o);
    ASSERT_EQ(app::startGame(*world, o), "");
    GameManager& gm = *GameManager::instance;
    auto& prefs = world->prefs();
    const int coinsBefore = prefs.getInt("TotalCoins", 0);
    auto& pilot = world->addSystem(std::make_unique<app::Autopilot>(*world));
    ASSERT_EQ(pilot.engage("course", nullptr), "");
    const std::size_t rings = gm.currentCourse()->find("Rings")->childCount();
    const quick::LevelRules& rules = quick::rules(L);
    if (rules.racerSpeed > 0.0f) EXPECT_GE(gm.opponentPlane.size(), 2u);

    const double start = world->time().time;
    while (!gm.levelCompletePanel->activeSelf() && !gm.levelFailedPanel->activeSelf() && world->time().time - start < 300.0)
        world->frame(kFrame);
    ASSERT_TRUE(gm.levelCompletePanel->activeSelf()) << "failed: " << gm.levelFailedReasonText->text;
    EXPECT_FALSE(gm.opponentReached);
    EXPECT_FALSE(gm.jetDestroyed);

    const auto counts = lines(gm.smallLevelStatsCountText->text);
    const auto rewards = lines(gm.smallLevelStatsRewardText->text);
    ASSERT_EQ(counts.size(), 5u);
    ASSERT_EQ(rewards.size(), 5u);
    EXPECT_EQ(counts[0], std::to_string(L + 1));
    EXPECT_EQ(std::stoi(rewards[0]), (L + 1) * 500);
    const int v = std::stoi(rewards[1]);
    EXPECT_GT(v, 0);
    EXPECT_EQ(counts[1], std::to_string(v * 8) + " knts");
    EXPECT_EQ(counts[2], std::to_string(rings + 1)) << "every ring and the finish";
    EXPECT_EQ(std::stoi(rewards[2]), static_cast<int>(rings + 1) * 20);
    const int t = std::stoi(counts[3]);  // whole seconds, then "s"
    EXPECT_EQ(counts[3], std::to_string(t) + "s");
    EXPECT_GT(t, 5);
    const int timeBonus = std::stoi(rewards[3]);  // trunc(1000 - t) with t in [count, count + 1)
    EXPECT_TRUE(timeBonus == 1000 - t || timeBonus == 999 - t) << timeBonus << " for " << t << " s";
    // The pilot flies no checklist.
    EXPECT_EQ(counts[4], "Beginner");
    EXPECT_EQ(rewards[4], "50");
    const int R = (L + 1) * 500 + v + static_cast<int>(rings + 1) * 20 + timeBonus;
    EXPECT_EQ(gm.smallLevelReward, static_cast<float>(R));
    EXPECT_EQ(prefs.getInt("TotalCoins", 0) - coinsBefore, R);
    EXPECT_EQ(prefs.getInt("SmallLevels", 0), L + 1);

    // The counter ends on the exact reward.
    for (int i = 0; i < 60 * 20; ++i) world->frame(kFrame);
    EXPECT_EQ(gm.smallLevelRewardText->text, "x" + sky::formatN0(R));
}

INSTANTIATE_TEST_SUITE_P(Quick, EveryQuickLevel, ::testing::Range(0, 10));

}  // namespace
