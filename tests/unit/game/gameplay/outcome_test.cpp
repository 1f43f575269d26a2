// How a level ends: the first outcome wins, stars and coins of story levels, best stars that only
// grow, the next level, the fail reasons, and the quick-level reward counter.
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "game/monetisation/AnalyticsEvents.h"
#include "game/progress/ProgressKeys.h"
#include "outcome_fixture.h"
#include <limits>

namespace {
using skytest::Outcome;

// One finished story level: the state before it, then everything that should be shown and saved.
// The expected coins follow 1,500 x (level + 1) x stars, so index 6 with two stars pays 1,500 x 7
// x 2 = 21,000.
struct StoryCase {
    const char* name;
    // Zero-based index, so the ten levels run from 0 to 9.
    int level;
    bool checklist;
    bool starTaken;
    // 0 means that nothing is saved beforehand, not that a zero is stored.
    int storedBest;
    int stars;
    const char* coinsText;
    int coins;
    // The larger of storedBest and stars; the map icons must agree with it.
    int bestAfter;
    // The index after the completed one, held at 9 for the last level.
    int onGoingAfter;
    // Shows the stars of this run, which can be fewer than bestAfter.
    std::vector<bool> images;
};

// Outcome already derives from the test base, so only the parameter interface is added. Each case
// gets a newly constructed fixture and therefore its own world.
class StoryCompletion : public Outcome, public ::testing::WithParamInterface<StoryCase> {};

TEST_P(StoryCompletion, StarsCoinsBestStarsAndNextLevel) {
    const StoryCase& c = GetParam();
    // A balance other than zero tells adding the reward apart from overwriting the balance with
    // it.
    prefs().setInt(ProgressKeys::TotalCoins, 1000);
    if (c.storedBest > 0) best().SaveData(c.level, c.storedBest);
    gm.levelNum = c.level;
    // The three checklist flags move together here; a partly done checklist has its own test
    // below.
    gm.doorsClosed = c.checklist;
    gm.fastenSeatBelt = c.checklist;
    gm.lightsOn = c.checklist;
    if (c.starTaken) gm.starCollectedText->text = "1/1";

    gm.LevelComplete();
    EXPECT_TRUE(gm.levelFinished);
    EXPECT_FALSE(panelUp());
    EXPECT_EQ(prefs().getInt(ProgressKeys::TotalCoins), 1000) << "nothing is credited before the interstitial";
    // LevelComplete only marks the level as finished and starts the ad sequence. Stars, coins and
    // progress are settled by the time the panel is up, so the checks below must wait for it.
    untilCompletePanel();

    EXPECT_EQ(gm.levelCompStarsEarned, c.stars);
    EXPECT_EQ(gm.levelCompCheckListText->text, c.checklist ? "Yes" : "No");
    EXPECT_EQ(gm.levelCompGetStarText->text, c.starTaken ? "Yes" : "No");
    EXPECT_EQ(starImages(), c.images);
    EXPECT_EQ(gm.levelCompCoinsText->text, c.coinsText);
    EXPECT_EQ(prefs().getInt(ProgressKeys::TotalCoins), 1000 + c.coins);
    EXPECT_EQ(menu.totalCoinsText1->text, sky::formatN0(1000 + c.coins));
    EXPECT_EQ(best().Load(c.level), c.bestAfter);
    // The icons show the saved best, not this run: with three stars stored and two earned, the
    // panel lights two images while the map keeps three.
    EXPECT_EQ(mapStarsShown(c.level), c.bestAfter);
    EXPECT_EQ(prefs().getInt(ProgressKeys::OnGoingLevel), c.onGoingAfter);
    EXPECT_FALSE(menu.controlTower->activeSelf());
    EXPECT_FALSE(gm.tutorialHand->activeSelf());
    EXPECT_FALSE(gm.activeJet->activeSelf());
    EXPECT_EQ(s.oneShots("win"), 1);
    EXPECT_EQ(s.eventCount("UserCompletedLevel"), 1);
}

// Covers one, two and three stars, a stored best above and below the result, and both ends of the
// level range. The names become part of the test names, so they must be unique and use only
// characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Table, StoryCompletion,
    ::testing::Values(
        StoryCase{"FirstLevelEverything", 0, true, true, 0, 3, "x4,500", 4500, 3, 1, {true, true, true}},
        StoryCase{"FifthLevelNothingElse", 4, false, false, 0, 1, "x7,500", 7500, 1, 5, {true, false, false}},
        StoryCase{"ThirdLevelThreeStars", 2, true, true, 0, 3, "x13,500", 13500, 3, 3, {true, true, true}},
        StoryCase{"BestThreeKeptWithTwo", 6, false, true, 3, 2, "x21,000", 21000, 3, 7, {true, true, false}},
        StoryCase{"ChecklistStarOnly", 1, true, false, 1, 2, "x6,000", 6000, 2, 2, {true, true, false}},
        StoryCase{"LastLevelStaysLast", 9, false, false, 0, 1, "x15,000", 15000, 1, 9, {true, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Outcome, ChecklistCountsOnlyWhenAllThreeAreDone) {
    gm.doorsClosed = true;
    gm.fastenSeatBelt = true;
    gm.lightsOn = false;
    // "1/10" begins with "1/1", so a prefix or substring comparison would wrongly award the star
    // here.
    gm.starCollectedText->text = "1/10";  // only exactly "1/1" is the level's star
    // Called directly, the calculation does its work at once, with no countdown or panel to wait
    // for. Finishing is worth one star by itself, which is all that remains here.
    gm.CalculateLevelCompStats();
    EXPECT_EQ(gm.levelCompStarsEarned, 1);
    EXPECT_EQ(gm.levelCompCheckListText->text, "No");
    EXPECT_EQ(gm.levelCompGetStarText->text, "No");
}

TEST_F(Outcome, QuickLevelsModeCreditsCoinsButStoresNoStoryProgress) {
    gm.isSmallLevelsMode = true;
    gm.levelNum = 3;
    prefs().setInt(ProgressKeys::OnGoingLevel, 2);
    // One star at index 3 pays 1,500 x 4 = 6,000 coins as in story mode. Story progress would move
    // from 2 to 4, so the unchanged 2 shows that the mode skips that part.
    gm.CalculateLevelCompStats();
    EXPECT_EQ(prefs().getInt(ProgressKeys::TotalCoins), 6000);
    EXPECT_EQ(prefs().getInt(ProgressKeys::OnGoingLevel), 2);
    EXPECT_EQ(best().Load(3), 0);
}

TEST_F(Outcome, CoinsNeverWrapPastTheLargestBalance) {
    // Only 3,647 below the largest int, while one star on the last level pays 15,000, so a plain
    // int addition would overflow.
    prefs().setInt(ProgressKeys::TotalCoins, 2147480000);
    gm.levelNum = 9;
    gm.CalculateLevelCompStats();
    EXPECT_EQ(prefs().getInt(ProgressKeys::TotalCoins), 2147483647);
}

// A reward too large for any int (a huge coins-per-star, the largest level index) is clamped
// before it becomes an integer: never the wrapped -2147483648, never undefined behaviour.
TEST_F(Outcome, HugeRewardsAreClampedBeforeTheyBecomeIntegers) {
    struct Case {
        int levelNum;
        float coinsPerStar;
        int coinsBefore;
        int coinsAfter;
    };
    // The rows reach the limit in different ways: through the price of a star, through the level
    // factor, and through a value that is not a number. NaN fails every ordered comparison, so a
    // clamp made of simple less-than tests would not catch it.
    const Case cases[] = {
        {9, 1e30f, 0, 2147483647},
        {2147483647, 1500.0f, 5, 2147483647},
        {0, std::numeric_limits<float>::quiet_NaN(), 100, 100},  // no number: no coins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelNum);
        prefs().setInt(ProgressKeys::TotalCoins, c.coinsBefore);
        gm.levelNum = c.levelNum;
        gm.levelCompCoinsPerStar = c.coinsPerStar;
        gm.CalculateLevelCompStats();
        EXPECT_EQ(prefs().getInt(ProgressKeys::TotalCoins), c.coinsAfter);
    }
}

// A script-set level index outside the table once saved "TotalCoins" -9000 and an "OnGoingLevel"
// of 2147483647: what a completion computes is clamped to its range before it is saved, and a
// stored value the completion does not move is not rewritten.
TEST_F(Outcome, ScriptSetLevelsSaveOnlyValuesInRange) {
    struct Case {
        int levelNum;
        int starsBefore;  // levelCompStarsEarned as a script left it
        int coinsBefore, onGoingBefore;
        int coinsAfter, onGoingAfter;
    };
    // An index past the table still pays, up to the cap, but leaves the next level at 4. A
    // negative index gives no positive reward, so the balance of 5 stays 5.
    const Case cases[] = {
        {2147483647, 0, 5, 4, 2147483647, 4},
        {-7, 0, 5, 4, 5, 4},
        {-7, 0, -100, -3, -100, -3},  // out-of-range stored values the completion does not move stay
        {3, 0, -10000, 2, 0, 4},      // a real reward on a balance below 0 ends in range
    };
    sky::LogCapture log;  // SaveData refuses the slots outside the table in a line each
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelNum);
        prefs().setInt(ProgressKeys::TotalCoins, c.coinsBefore);
        prefs().setInt(ProgressKeys::OnGoingLevel, c.onGoingBefore);
        gm.levelNum = c.levelNum;
        // Set again for each row because the calculation builds on the count it finds, and the
        // same controller serves all the rows.
        gm.levelCompStarsEarned = c.starsBefore;
        gm.doorsClosed = gm.fastenSeatBelt = gm.lightsOn = true;
        gm.CalculateLevelCompStats();
        EXPECT_EQ(prefs().getInt(ProgressKeys::TotalCoins), c.coinsAfter);
        EXPECT_EQ(prefs().getInt(ProgressKeys::OnGoingLevel), c.onGoingAfter);
    }
    // Stars a script pushed past three are saved as three.
    gm.levelNum = 2;
    // The earned count may run past three, but the saved best may not, since a level has just
    // three star slots on the map.
    gm.levelCompStarsEarned = 7;
    gm.CalculateLevelCompStats();
    EXPECT_EQ(best().Load(2), 3);
}

TEST_F(Outcome, CrashThenLandingCompletionIsRefusedAndTheCrashPanelFollows) {
    // This flag alone has to block both ways of completing, the immediate and the delayed one. It
    // must not block LevelFailed, which still has to bring up the crash panel afterwards.
    gm.LevelGotFailed = true;  // set at the explosion
    gm.LevelComplete();
    gm.LevelCompleteWithDelay(5.0f);
    EXPECT_FALSE(gm.levelFinished);
    EXPECT_EQ(s.ads().countdownsRunning(), 0);
    s.run(3.0f);
    gm.LevelFailed("Your Plane Has Crashed");
    EXPECT_TRUE(failedUp());
    EXPECT_EQ(gm.levelFailedReasonText->text, "Your Plane Has Crashed");
    // Together with the 3 s above this makes 11 s, longer than the 5 s delay plus the roughly 5.15
    // s of the ad sequence, so a completion that had slipped through would have shown by now.
    s.run(8.0f);
    EXPECT_FALSE(panelUp());
    EXPECT_EQ(prefs().getInt(ProgressKeys::TotalCoins), 0);
    EXPECT_EQ(s.eventCount("UserCompletedLevel"), 0);
    EXPECT_EQ(s.eventCount("UserFailedTheLevel"), 1);
}

TEST_F(Outcome, TwoDelayedFailuresKeepTheFirstText) {
    gm.LevelFailedWithDelay("You Have Missed the checkpoint", 2.5f);
    // The shorter delay is deliberate: if the second call replaced the first or ran beside it, the
    // panel would appear after 0.1 s instead of 2.5 s.
    gm.LevelFailedWithDelay("You took too much time", 0.1f);
    EXPECT_EQ(gm.levelFailedReasonText->text, "You Have Missed the checkpoint");
    EXPECT_FALSE(menu.controlTower->activeSelf());
    // Stops just short of 2.5 s, and the next run crosses it. The text is already set and the
    // control tower already hidden, while the panel and the jet's shutdown wait for the delay to
    // end.
    s.run(2.4f);
    EXPECT_FALSE(failedUp());
    EXPECT_TRUE(gm.activeJet->activeSelf()) << "the world keeps running until the panel shows";
    s.run(0.2f);
    EXPECT_TRUE(failedUp());
    EXPECT_FALSE(gm.activeJet->activeSelf());
    EXPECT_EQ(gm.levelFailedReasonText->text, "You Have Missed the checkpoint");
    s.run(10.0f);
    EXPECT_EQ(s.eventCount("UserFailedTheLevel"), 1);
}

TEST_F(Outcome, FailureAfterADelayedCompletionIsRefused) {
    // Unlike LevelComplete, the delayed form credits the coins straight away: 1,500 for one star
    // on level 0. The later panel must therefore not credit them again.
    gm.LevelCompleteWithDelay(5.0f);
    EXPECT_EQ(prefs().getInt(ProgressKeys::TotalCoins), 1500) << "credited before the panel";
    // The completion has already claimed the outcome, although its panel is still seconds away, so
    // neither the immediate nor the delayed failure may take effect.
    gm.LevelFailed("You have missed the target");
    gm.LevelFailedWithDelay("You Ran Out Of Time", 0.1f);
    EXPECT_FALSE(failedUp());
    s.run(4.9f);
    EXPECT_FALSE(panelUp());
    EXPECT_EQ(s.ads().countdownsRunning(), 0);
    s.run(0.2f);
    EXPECT_EQ(s.ads().countdownsRunning(), 1) << "DelayForComp starts the loading ad after 5 s";
    untilCompletePanel();
    EXPECT_FALSE(menu.insText->object().parent()->activeSelf()) << "the instruction box goes";
    EXPECT_FALSE(failedUp());
    EXPECT_EQ(s.oneShots("win"), 1);
    EXPECT_EQ(prefs().getInt(ProgressKeys::TotalCoins), 1500) << "credited once";
    EXPECT_EQ(s.eventCount("UserCompletedLevel"), 1);
}

TEST_F(Outcome, DelayedCompletionWaitsInGameTime) {
    gm.LevelCompleteWithDelay(1.0f);
    s.world.time().timeScale = 0.0f;  // paused
    // Three real seconds pass against a delay of 1 s. A wait measured in real time would have
    // started the countdown by now; in game time none of the delay has been used.
    s.run(3.0f);
    EXPECT_EQ(s.ads().countdownsRunning(), 0);
    s.world.time().timeScale = 1.0f;
    s.run(1.1f);
    EXPECT_EQ(s.ads().countdownsRunning(), 1);
}

struct MusicCase {
    // The stored key is inverted: 0 means sound on and 1 means sound off.
    int soundKey;
    bool musicOn;
};
class FailMusic : public Outcome, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(FailMusic, EndMusicPlaysOnlyWithSoundOn) {
    prefs().setInt(ProgressKeys::Sound, GetParam().soundKey);
    gm.LevelFailed("You Have Drowned in water");
    EXPECT_TRUE(failedUp()) << "LevelFailed shows its panel at once";
    EXPECT_EQ(menu.music->activeSelf(), GetParam().musicOn);
    // Follows the music in both cases: the flag is set when the music is started and stays clear
    // when sound is off.
    EXPECT_EQ(menu.music->getComponent<sky::AudioSource>()->ignoreListenerPause, GetParam().musicOn);
    EXPECT_EQ(s.eventCount("UserFailedTheLevel"), 1);
    // The panel is up at once, but its banners are held back until the countdown and the
    // full-screen ad are over.
    EXPECT_FALSE(s.net().bannerShowing(2));
    s.run(5.2f);  // countdown and its continuation: the panel's banners
    EXPECT_TRUE(s.net().fullScreenShowing()) << "the interstitial follows the countdown";
    // The banners are checked only after the full-screen ad has closed, plus a few frames for
    // loading.
    s.runUntil([&] { return !s.net().fullScreenShowing(); });
    s.run(0.05f);  // the banners load when first asked for
    EXPECT_TRUE(s.net().bannerShowing(2));
    EXPECT_TRUE(s.net().bannerShowing(3));
}

INSTANTIATE_TEST_SUITE_P(Sound, FailMusic, ::testing::Values(MusicCase{0, true}, MusicCase{1, false}));

TEST_F(Outcome, CompletePanelWithoutAFacadeStillShows) {
    s.world.destroy(*s.world.find("/AdsController"));
    s.frame();
    // An assertion that ends the test, because with a facade still present LevelComplete would
    // take the countdown route and the checks below would prove nothing.
    ASSERT_EQ(AdsController::Instance, nullptr);
    sky::LogCapture log;
    gm.LevelComplete();
    // With no facade there is no countdown to continue from, so the panel has to come up inside
    // the call itself, and a log line records why.
    EXPECT_TRUE(panelUp());
    EXPECT_TRUE(log.contains("no AdsController"));
}

TEST_F(Outcome, ReloadDuringTheCountdownCallsNothingOnTheOldController) {
    gm.LevelComplete();
    s.run(1.0f);
    // The load replaces the controller to which the fixture's gm was bound, so from here on the
    // test goes through GameManager::instance and no longer touches gm or menu.
    s.world.loadScene(skytest::kAdsScene);
    s.run(6.0f);  // the surviving facade finishes its countdown; the old controller is gone
    EXPECT_EQ(s.eventCount("UserCompletedLevel"), 0);
    EXPECT_FALSE(GameManager::instance->levelCompletePanel->activeSelf());
    EXPECT_EQ(s.world.time().timeScale, 1.0f);
}

// ---- quick-level panel --------------------------------------------------------------------------

struct CounterCase {
    float reward;
    const char* finalText;
    // The bounds on the seconds taken to reach finalText. Both are zero for rewards up to 10,
    // which must be shown in full at once.
    float minSeconds;
    float maxSeconds;
};
class RewardCounter : public Outcome, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(RewardCounter, CountsInRealTimeAndStopsTheCoinSound) {
    const CounterCase& c = GetParam();
    gm.smallLevelReward = c.reward;
    s.world.time().timeScale = 0.0f;  // real time: it counts even while the game is frozen
    // Called directly to skip the loading ad. The call selects the quick layout itself;
    // isSmallLevelsMode is not set here.
    gm.ActiveCompletePanelLaterAction();
    EXPECT_TRUE(panelUp());
    EXPECT_FALSE(gm.levelCompletePanel->child(0)->activeSelf());
    EXPECT_TRUE(gm.levelCompletePanel->child(1)->activeSelf());
    const float took = s.runUntil([&] { return gm.smallLevelRewardText->text == c.finalText; });
    EXPECT_EQ(gm.smallLevelRewardText->text, c.finalText);
    EXPECT_GE(took, c.minSeconds);
    EXPECT_LE(took, c.maxSeconds);
    // Taken the moment the final text appears. A sound loop that outlived the counter would add
    // several more in the following second.
    const int coins = s.oneShots("coins");
    s.run(1.0f);
    EXPECT_EQ(s.oneShots("coins"), coins) << "the coin sound stops with the counter";
    EXPECT_EQ(gm.smallLevelRewardText->text, c.finalText);
    // Small rewards never start the counter and so make no sound. Otherwise one coin plays about
    // every 0.15 s: a count of 5.3 s gives about 35, with 2 either way for frame timing.
    if (c.reward <= 10.0f) EXPECT_EQ(coins, 0);
    else EXPECT_NEAR(coins, took / 0.15f, 2.0f);
}

// The pace is not steady: 316 coins less save only about 0.2 s, because the counter slows down as
// it nears the reward.
INSTANTIATE_TEST_SUITE_P(Table, RewardCounter,
                         ::testing::Values(CounterCase{8.0f, "x8", 0.0f, 0.0f},
                                           CounterCase{10.0f, "x10", 0.0f, 0.0f},
                                           CounterCase{2000.0f, "x2,000", 5.0f, 5.6f},
                                           CounterCase{1684.0f, "x1,684", 4.8f, 5.4f}));

TEST_F(Outcome, RewardCounterClimbsWithSeparators) {
    gm.smallLevelReward = 2000.0f;
    gm.ActiveCompletePanelLaterAction();
    s.run(1.0f);
    const std::string& t = gm.smallLevelRewardText->text;
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix "x".
    ASSERT_EQ(t.rfind("x", 0), 0u);
    EXPECT_NE(t.find(','), std::string::npos) << t;  // about 1,270 after one second
    // A comparison of text, not of numbers. It is meaningful because the comma puts the value at
    // 1,000 or more, and four-digit values in the same format sort in numeric order.
    EXPECT_LT(t, "x2,000");
}

TEST_F(Outcome, QuickLevelPanelComesAfterTheLoadingAd) {
    gm.smallLevelReward = 500.0f;
    gm.ActiveCompletePanelLater();
    EXPECT_FALSE(gm.PrelevelComplete->activeSelf());
    EXPECT_FALSE(panelUp());
    const float t = untilCompletePanel();
    // About five seconds of countdown and a short remainder before the panel. The narrow tolerance
    // also catches a panel that skips the ad.
    EXPECT_NEAR(t, 5.15f, 0.05f);
    EXPECT_TRUE(gm.levelCompletePanel->child(1)->activeSelf());
    EXPECT_EQ(s.eventCount("UserCompletedLevel"), 1);
    EXPECT_FALSE(gm.activeJet->activeSelf());
}

TEST_F(Outcome, NamedOperationsRunByDelayedCall) {
    // Delayed calls find their method by its text name, so renaming one without its registration
    // still compiles and fails only at run time. This list guards those names.
    for (const char* op : {"LevelComplete", "LevelCompleteWithDelay", "LevelFailed", "CalculateLevelCompStats",
                           "ShowCompletePanel", "DelayForComp", "DelayForComAction", "Delay2", "showLevelFinishAds",
                           "ActivePanelBanners", "ActiveCompletePanelLater", "ActiveCompletePanelLaterAction",
                           "secondWinSound"})
        EXPECT_NE(sky::findOp(gm, op), nullptr) << op;
    // Goes the whole way from name to sound: silent at 0.9 s, played once by 1.1 s.
    gm.invoke("secondWinSound", 1.0f);
    s.run(0.9f);
    EXPECT_EQ(s.oneShots("win-2"), 0);
    s.run(0.2f);
    EXPECT_EQ(s.oneShots("win-2"), 1);
}

}  // namespace

// Completing index 2 proposes 3 as the next level, which must not replace the saved 6. Completing
// index 6 then proposes 7, showing that progress still moves forward.
TEST_F(Outcome, ReplayingAnEarlierLevelNeverLowersTheSavedNextLevel) {
    prefs().setInt(ProgressKeys::OnGoingLevel, 6);
    gm.levelNum = 2;
    gm.CalculateLevelCompStats();
    EXPECT_EQ(prefs().getInt(ProgressKeys::OnGoingLevel), 6);
    gm.levelNum = 6;
    gm.CalculateLevelCompStats();
    EXPECT_EQ(prefs().getInt(ProgressKeys::OnGoingLevel), 7);
}
