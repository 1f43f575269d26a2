// The menus as a player meets them, in the real scenes: the splash into the menu, the quick-level
// locks, buying a character, the pause, the three reloads and what survives them, the loading
// screen during a reload, and the content the menu code indexes.
#include <gtest/gtest.h>
#include <limits>

#include <climits>
#include <functional>

#include "content/menus/character_table.h"
#include "content/menus/menus.h"
#include "content/scenes.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/number_format.h"
#include "engine/physics/physics_world.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/LoadingScreen.h"
#include "game/menus/MenuScript.h"
#include "game/menus/ProfileManager.h"
#include "game/monetisation/AdsController.h"
#include "game/progress/DataPersistance.h"
#include "platform/analytics/analytics_log.h"
#include "platform/browser/system_browser.h"
#include "support/scratch_dir.h"

namespace {

// The step handed to world.frame, in seconds. At 60 steps a second, a wait of 0.5 s is about 30
// frames.
constexpr float kFrame = 1.0f / 60.0f;

// Each test gets a world of its own over a scratch directory, so preferences seeded by one test do
// not reach the next. MenuScript also keeps static values (levelNum, modeNum, shouldRestart,
// replayStoryLevel) that belong to no world. A test whose result depends on one of them at the
// start has to set it first.
struct Menus : ::testing::Test {
    // Declared before the world because members are built in declaration order and the world takes
    // this path. Destruction runs the other way round, so the directory outlives the world.
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};

    Menus() {
        // The same size as the canvas the menus are laid out on, so the centre of a button's rect
        // can serve directly as a pointer position in the tap test.
        world.input().screenSize = {1280.0f, 720.0f};
        content::setUpGameWorld(world);
    }
    /// The game scene as met after the profile pages (confirmed earlier in the run).
    void openGameScene() {
        world.loadSceneNow(content::kGameScene);
        // Cleared between the load and the first frame, so that frame already sees a run that did
        // not come from the splash. Without this the profile pages would stand in front of the
        // main menu.
        AdsController::Instance->IsFromSplash = false;
        world.frame(kFrame);
    }
    /// Frames until `done` or `seconds` of real time; false on time out.
    bool until(double seconds, const std::function<bool()>& done) {
        // The deadline is on unscaled time because a pause sets timeScale to 0. Measured in game
        // time, a wait during a pause would never reach its end.
        const double end = world.time().unscaledTime + seconds;
        // The condition is tested before the deadline and before a frame is run. A condition that
        // already holds costs no frame, and one that comes true on the last frame still counts as
        // success.
        while (!done()) {
            if (world.time().unscaledTime > end) return false;
            world.frame(kFrame);
        }
        return true;
    }
    // The condition never holds, so this runs until unscaled time has passed the deadline; the
    // false that comes back is expected and dropped.
    void run(double seconds) { until(seconds, [] { return false; }); }
    MenuScript& ms() { return *MenuScript::instance; }
    GameManager& gm() { return *GameManager::instance; }
    sky::PreferenceStore& prefs() { return world.prefs(); }
    // The instance is tested first because it can be empty in the middle of a reload, when ms()
    // must not be dereferenced. A level counts as entered only when the menu is hidden and the
    // pause button is up.
    bool inLevel() { return MenuScript::instance && !ms().menuPanel->activeSelf() && ms().pauseBtn->activeSelf(); }
    int events(const std::string& name) {
        // The log belongs to the world and keeps counting across scene reloads, so a test that
        // reloads compares with a count taken earlier.
        const auto& all = sky::findAnalyticsLog(world)->events();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
    /// Scene 1 again after a reload was asked for; the scene's MenuScript is a new one.
    // The old controller is gone (its handle reads empty; a new one may sit at the same address)
    // and a new one is up.
    bool reloaded(const sky::Ref<MenuScript>& old) {
        // Both conditions are needed: just after the button press the old controller is still the
        // instance, and testing the instance alone would succeed at once. The comma expression
        // then gives the new controller one frame before its state is checked. On a time out, &&
        // skips that frame and the result is false.
        return until(5.0, [&] { return MenuScript::instance && !old; }) && (world.frame(kFrame), true);
    }
    /// No countdown and no overlay covers the menu: a tap would reach it.
    bool menuFree() {
        return AdsController::Instance->countdownsRunning() == 0 && !ms().fakeLoading->activeSelf();
    }
    /// Into quick level `n` through the player's operations, each once the screen lets it through.
    void enterQuickLevel(int n) {
        // The order is play, mode, level, weather, with a wait after each because the next click
        // is meant for a free screen. Mode 0 is the quick levels, mode 1 the story. `n` counts
        // from 0 and must already be open, so 0 works on a fresh store while 1 needs SmallLevels
        // of at least 1.
        ms().OnUiBtnClick("MenuPlay");
        ASSERT_TRUE(until(10.0, [&] { return menuFree(); }));
        ms().ModeClick(0);
        ASSERT_TRUE(until(10.0, [&] { return menuFree(); }));
        ms().LevelClick(n);
        ASSERT_TRUE(until(10.0, [&] { return menuFree(); }));
        ms().WheatherClick(0);
        ASSERT_TRUE(until(20.0, [&] { return inLevel(); }));
    }
};

TEST_F(Menus, SplashCountsToTheMenuAndTheAdFacadeSurvives) {
    world.loadSceneNow(content::kSplashScene);
    world.frame(kFrame);
    const AdsController* facade = AdsController::Instance.get();
    ASSERT_NE(facade, nullptr);
    auto* splash = world.find("/SplashCanvas/LoadingScreen")->getComponent<LoadingScreen>();
    EXPECT_EQ(splash->countText->text, "1 %") << "1 % shows at once";
    // Together with the next wait this brackets the scene change: it must come after 6 s but
    // within about 9 s.
    run(6.0);
    EXPECT_EQ(world.activeSceneIndex(), content::kSplashScene) << "the count takes about 7 s";
    ASSERT_TRUE(until(3.0, [&] { return world.activeSceneIndex() == content::kGameScene; }));
    world.frame(kFrame);
    EXPECT_EQ(AdsController::Instance, facade) << "the splash's facade is the one that lives on";
    EXPECT_TRUE(ms().menuPanel->activeSelf());
    // The profile pages come first, then the main menu.
    EXPECT_TRUE(world.find("/ProfileManager/ProfilePanel")->activeSelf());
    EXPECT_FALSE(ms().charSelectionPanel->find("mainMenu")->activeSelf());
    auto* profile = world.find("/ProfileManager")->getComponent<ProfileManager>();
    // The avatar is saved before the logo. The logo page is the last one, and only after it are
    // the main menu and the cleared IsFromSplash expected.
    profile->ProfileAvatarSave();
    profile->LogoSave();
    EXPECT_TRUE(ms().charSelectionPanel->find("mainMenu")->activeSelf());
    EXPECT_FALSE(AdsController::Instance->IsFromSplash);
    EXPECT_EQ(prefs().getString("Char0"), "Unlocked");
    EXPECT_EQ(prefs().getString("Jet0"), "Unlocked");
    EXPECT_EQ(prefs().getInt("FromSplash"), 0) << "the menu took the splash's note and showed its interstitial";
    // No level has been started yet, so this event marks the arrival in the game scene. That is
    // why the retry test expects exactly one more after a reload.
    EXPECT_EQ(events("UserEnteredGamePlay"), 1);
    EXPECT_FALSE(gm().Player->activeSelf()) << "the pilot waits for the character";
    EXPECT_EQ(gm().totalStarsCollectedText1->text, "0/" + std::to_string(gm().totalStars));
    EXPECT_EQ(ms().totalCoinsText1->text, "0");
}

TEST_F(Menus, QuickLevelButtonsOpenUpToTheStoredLevelAndNoFurther) {
    // `open` is how many buttons, counted from the first, can be pressed. It is the stored level
    // plus one, held between 1 and 10: 3 gives 4, -7 gives 1, and INT_MAX gives 10, so adding one
    // must not overflow. With `seed` false the key is left unwritten.
    struct Case {
        bool seed;
        int smallLevels;
        int open;
    };
    // The case without a stored value has to stay first. All cases share one world, so once a
    // later case writes SmallLevels the missing key can no longer be tested.
    for (const Case c : {Case{false, 0, 1}, Case{true, 3, 4}, Case{true, 9, 10}, Case{true, INT_MAX, 10},
                         Case{true, -7, 1}}) {
        SCOPED_TRACE(c.smallLevels);
        if (c.seed) prefs().setInt("SmallLevels", c.smallLevels);
        // Loaded again for each case, after the preference is written, so the buttons are set up
        // from the new value.
        openGameScene();
        ASSERT_EQ(ms().levels.size(), static_cast<std::size_t>(content::kQuickLevelCount));
        for (int i = 0; i < content::kQuickLevelCount; ++i) {
            const sky::Object& b = *ms().levels[i];
            // With 3 stored, buttons 0 to 3 respond and button 4 is the first locked one. The lock
            // icon at child 1 must always show the opposite of the button's state.
            EXPECT_EQ(b.getComponent<sky::Button>()->interactable, i < c.open) << i;
            EXPECT_EQ(b.child(1)->activeSelf(), i >= c.open) << "lock icon of " << i;
        }
    }
}

TEST_F(Menus, BuyingACharacterNeedsItsPriceInCoins) {
    openGameScene();
    const int price = content::kCharacters[1].price;
    ASSERT_GT(price, 0);
    // One coin short, the closest balance that must still be refused. The purchase further down
    // uses exactly the price and must leave 0, which pins the comparison from both sides.
    prefs().setInt("TotalCoins", price - 1);
    // Selecting a locked character only shows it with its price; the lock button takes the place
    // of the play button and no coins move.
    ms().CharacterSelection(1);
    EXPECT_TRUE(ms().charLockBtn->activeSelf());
    EXPECT_FALSE(ms().menuPlayBtn->activeSelf());
    EXPECT_EQ(ms().charLockPriceText->text, sky::formatN0(price));
    ms().characterUnlock();
    EXPECT_TRUE(ms().notEnoughCoinsPanel->activeSelf());
    EXPECT_EQ(prefs().getInt("TotalCoins"), price - 1);
    EXPECT_EQ(prefs().getString("Char1"), "");

    prefs().setInt("TotalCoins", price);
    // Character 1 is not selected again: the refused purchase leaves the selection as it was, so
    // the same call now buys it.
    ms().characterUnlock();
    EXPECT_EQ(prefs().getInt("TotalCoins"), 0);
    EXPECT_EQ(prefs().getString("Char1"), "Unlocked");
    EXPECT_TRUE(ms().menuPlayBtn->activeSelf());
    EXPECT_FALSE(ms().characterBtns[1]->child(1)->activeSelf()) << "the lock icon goes";
    EXPECT_EQ(ms().totalCoinsText1->text, "0");

    // On the next start the bought character shows unlocked.
    openGameScene();
    // The objects are new after the load, so the missing lock can only come from the stored Char1.
    // Character 2 is checked as well, to show that one purchase does not open the others.
    EXPECT_FALSE(ms().characterBtns[1]->child(1)->activeSelf());
    EXPECT_TRUE(ms().characterBtns[2]->child(1)->activeSelf());
}

TEST_F(Menus, PauseFreezesGameTimeAndSoundAndResumesExactly) {
    openGameScene();
    enterQuickLevel(0);
    auto* audio = world.system<sky::AudioSystem>();
    ms().OnUiBtnClick("Pause");
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(audio->paused());
    EXPECT_TRUE(ms().music->activeSelf());
    // Time and sound stop at the press itself, while the panel follows once the ad countdown has
    // ended. The countdown therefore has to run on unscaled time.
    ASSERT_TRUE(until(8.0, [&] { return ms().pausePanel->activeSelf(); })) << "after the pause's ad";
    const double frozen = world.time().time;
    run(2.0);
    // An exact comparison of doubles is right here, since a time scale of 0 adds nothing to game
    // time from frame to frame.
    EXPECT_EQ(world.time().time, frozen) << "game time stands still on the pause panel";
    EXPECT_EQ(world.time().timeScale, 0.0f);
    // The press must neither start another countdown nor be logged; the count of 1 for
    // UserClickedPause below covers the second part.
    ms().OnUiBtnClick("Pause");  // a second press while paused adds nothing
    EXPECT_EQ(AdsController::Instance->countdownsRunning(), 0);
    ms().OnUiBtnClick("Resume");
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(audio->paused());
    EXPECT_FALSE(ms().music->activeSelf());
    EXPECT_FALSE(ms().pausePanel->activeSelf());
    run(0.5);
    EXPECT_GT(world.time().time, frozen);
    EXPECT_EQ(events("UserClickedPause"), 1);
    EXPECT_EQ(events("UserClickedResume"), 1);

    // Sound switched off on the pause panel stays off after "Resume".
    ms().OnUiBtnClick("Pause");
    ms().OnUiBtnClick("Sound");
    // A stored 1 means the sound is off. Resume has to consult it, or ending the pause would
    // switch the audio back on.
    EXPECT_EQ(prefs().getInt("Sound"), 1);
    ASSERT_TRUE(until(8.0, [&] { return ms().pausePanel->activeSelf(); }));
    ms().OnUiBtnClick("Resume");
    EXPECT_TRUE(audio->paused());
}

TEST_F(Menus, LosingFocusPausesOnlyAPlayedLevelAndOnlyOnce) {
    openGameScene();
    ms().PauseOnFocusLoss();
    EXPECT_EQ(world.time().timeScale, 1.0f) << "the menu does not pause";
    enterQuickLevel(0);
    ms().PauseOnFocusLoss();
    // No frame runs between the two calls, so the second must recognise the pause from state the
    // first one set immediately. The single logged event shows that it did.
    ms().PauseOnFocusLoss();
    // No ad placements by default: the pause panel comes at once, once.
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_EQ(AdsController::Instance->countdownsRunning(), 0);
    EXPECT_TRUE(ms().pausePanel->activeSelf());
    EXPECT_EQ(events("UserClickedPause"), 1);
    run(1.0);
    EXPECT_TRUE(ms().pausePanel->activeSelf()) << "only the player resumes";
}

TEST_F(Menus, RetryReplaysTheQuickLevelAndRestartGoesOnWhenTheNextIsOpen) {
    // A stored 2 opens levels 0, 1 and 2. Play starts at 1, the first Restart may therefore go on
    // to 2, and the second finds 3 locked.
    prefs().setInt("SmallLevels", 2);
    openGameScene();
    enterQuickLevel(1);
    const int entered = events("UserEnteredGamePlay");
    // Taken before the button is pressed, since reloaded() recognises the reload by this handle
    // turning empty.
    sky::Ref<MenuScript> old(ms());
    ms().OnUiBtnClick("Retry");
    EXPECT_TRUE(ms().loadingScreen->activeSelf());
    ASSERT_TRUE(reloaded(old));
    // shouldRestart and levelNum are static, which is how the request crosses the reload. The new
    // controller clears the flag once it has acted on it, so a later load does not restart again.
    EXPECT_FALSE(MenuScript::shouldRestart);
    EXPECT_EQ(MenuScript::levelNum, 1);
    EXPECT_TRUE(gm().isSmallLevelsMode);
    EXPECT_EQ(gm().levelNum, 1);
    EXPECT_FALSE(ms().fakeLoading->activeSelf()) << "the restart path skips the fake loading";
    ASSERT_TRUE(until(20.0, [&] { return inLevel(); }));
    EXPECT_EQ(events("UserEnteredGamePlay"), entered + 1);
    int stores = 0;
    // Each comparison adds 0 or 1, so the expected 2 stands for one DataPersistance and one
    // AdsController root.
    for (const sky::Object* r : world.roots()) stores += r->name == "DataPersistance" || r->name == "AdsController";
    EXPECT_EQ(stores, 2) << "the survivors of a reload do not pile up";

    // The handle must be pointed at the present controller. Left as it was it is already empty,
    // and reloaded() would return true before the new reload had happened.
    old = ms();
    ms().OnUiBtnClick("Restart");
    ASSERT_TRUE(reloaded(old));
    EXPECT_EQ(MenuScript::levelNum, 2);
    ASSERT_TRUE(until(20.0, [&] { return inLevel(); }));

    // Quick level 3 is still locked: "Restart" shows the mode selection instead.
    old = ms();
    ms().OnUiBtnClick("Restart");
    ASSERT_TRUE(reloaded(old));
    // A refused step leaves the level number alone: it stays 2 and does not move to the locked 3.
    EXPECT_EQ(MenuScript::levelNum, 2);
    EXPECT_TRUE(ms().modeSelectionPanel->activeSelf());
    EXPECT_TRUE(ms().menuPanel->activeSelf());
    EXPECT_FALSE(gm().isSmallLevelsMode);
}

TEST_F(Menus, TheFakeLoadingOverlayKeepsTapsOffTheModes) {
    openGameScene();
    ms().OnUiBtnClick("MenuPlay");
    world.frame(kFrame);  // the layout of the panels just shown
    sky::Object& story = *ms().modeSelectionPanel->find("StoryModeBtn");
    const glm::vec2 at = story.getComponent<sky::RectTransform>()->rect().center();
    auto tap = [&] {
        // The tap goes in as pointer input because only that route passes the overlay. Calling
        // ModeClick directly would change the mode whatever covers the button.
        world.input().pointers().push_back(sky::Pointer{1, at, false, true, true});
        world.frame(kFrame);
    };
    // A static that an earlier test may have left at 1. Starting from 0 means a 1 can only come
    // from the tap.
    MenuScript::modeNum = 0;
    tap();
    EXPECT_EQ(MenuScript::modeNum, 0) << "the overlay took the tap";
    ASSERT_TRUE(until(10.0, [&] { return menuFree(); }));
    tap();
    EXPECT_EQ(MenuScript::modeNum, 1) << "the same tap reaches the button once the overlay is gone";
}

TEST_F(Menus, RestartAfterTheLastQuickLevelShowsTheModes) {
    // Far more than the last level needs, so a lock cannot be the reason for ending at the mode
    // selection; the only reason left is that no next level exists.
    prefs().setInt("SmallLevels", 99);
    // This and the flag below are what a Restart press hands to the next scene. Setting them
    // before the load tests the new controller's side alone, with levelNum on the last valid
    // index.
    MenuScript::levelNum = content::kQuickLevelCount - 1;
    MenuScript::shouldRestart = true;
    openGameScene();
    EXPECT_TRUE(ms().modeSelectionPanel->activeSelf());
    EXPECT_TRUE(ms().fakeLoading->activeSelf());
}

TEST_F(Menus, StoryRetryReplaysTheSameLevelWithoutLoweringProgress) {
    prefs().setInt("OnGoingLevel", 4);
    openGameScene();
    ms().OnUiBtnClick("MenuPlay");
    ASSERT_TRUE(until(10.0, [&] { return menuFree(); }));
    // Story mode skips the level and weather choices, so the mode click alone leads into the
    // level.
    ms().ModeClick(1);
    ASSERT_TRUE(until(20.0, [&] { return inLevel(); }));
    EXPECT_TRUE(gm().Player->activeSelf());
    EXPECT_EQ(gm().onGoingLevel, 4);
    sky::Ref<MenuScript> old(ms());
    ms().OnUiBtnClick("Retry");
    ASSERT_TRUE(reloaded(old));
    EXPECT_EQ(prefs().getInt("OnGoingLevel"), 4) << "a retry costs no saved progress";
    EXPECT_EQ(gm().onGoingLevel, 4);
    // -1 means that no story replay is pending. The level to replay crosses the reload in this
    // static and is reset after use, so a later story start is not taken for a retry.
    EXPECT_EQ(MenuScript::replayStoryLevel, -1);
    EXPECT_EQ(MenuScript::modeNum, 1);
    ASSERT_TRUE(until(20.0, [&] { return inLevel(); })) << "story mode goes straight back to the airport";
}

TEST_F(Menus, MenuReloadsIntoTheMenuAndItsLoadingScreenNeverStartsALevel) {
    openGameScene();
    enterQuickLevel(0);
    // A loading screen that finishes long before the reload is asked for.
    ms().loadingScreen->getComponent<LoadingScreen>()->delayForText = 0.001f;
    // With the count finishing almost at once and the reload due after 3 s, the check at 2.5 s
    // falls in the gap between them. Both values must be set before the press that starts the two
    // timers.
    ms().menuReloadDelay = 3.0f;
    sky::Ref<MenuScript> old(ms());
    ms().OnUiBtnClick("Menu");
    EXPECT_TRUE(ms().loadingScreen->activeSelf());
    run(2.5);
    // The controller from before the press is still in place, so the reload has not happened and
    // what follows describes the waiting loading screen.
    EXPECT_EQ(&ms(), old);
    EXPECT_EQ(ms().loadingScreen->getComponent<LoadingScreen>()->count, 100);
    EXPECT_TRUE(ms().loadingScreen->activeSelf()) << "the count ended; it waits for the reload";
    // The one event comes from enterQuickLevel. A loading screen that started a level at the end
    // of its count would make it 2.
    EXPECT_EQ(events("UserClickedPlay"), 1) << "no second level start";
    ASSERT_TRUE(reloaded(old));
    EXPECT_FALSE(MenuScript::shouldRestart);
    EXPECT_TRUE(ms().menuPanel->activeSelf());
    EXPECT_TRUE(ms().charSelectionPanel->find("mainMenu")->activeSelf());
    EXPECT_FALSE(ms().loadingScreen->activeSelf());
    EXPECT_EQ(events("UserClickedMenu"), 1);
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(Menus, FreeFlightRewardShowsRoundedAndCreditsRoundedUp) {
    openGameScene();
    // The two roundings differ: a reward of 12.3 is displayed as 12 but credited as 13, so 12500
    // becomes 12513. The distance 1.23 is cut to one decimal.
    prefs().setInt("TotalCoins", 12500);
    ms().showFreeFlightReward(12.3f, 1.23f);
    EXPECT_EQ(ms().freeFlightReward->text, "x12");
    EXPECT_EQ(ms().freeFlightDis->text, "[ 1.2 km ]");
    EXPECT_EQ(prefs().getInt("TotalCoins"), 12513);
    EXPECT_EQ(ms().totalCoinsText1->text, "12,513");
    EXPECT_TRUE(ms().flightRewardUI->activeSelf());
}

// A reward past what a balance holds (a distance of 1e20 once showed "x9999999980506447872" and
// credited 0 through an undefined cast) is shown and credited clamped; none takes coins away.
TEST_F(Menus, FreeFlightRewardIsClampedToWhatABalanceHolds) {
    // `before` is the stored balance, `shown` the reward text and `after` the balance once the
    // reward is credited.
    struct Case {
        float reward;
        int before;
        const char* shown;
        int after;
    };
    // The reward is clamped before it is shown, and the sum is clamped again: 2.2e9 becomes
    // 2147483647, and adding the 5 already held must not overflow. Negative, NaN and infinite
    // rewards count as 0, unlike the finite 1e20. In the last case -40 + 10 is -30, which is
    // stored as 0; raising the balance to 0 first would have given 10.
    const Case cases[] = {
        {1e20f, 12500, "x2147483647", 2147483647},
        {1e20f, 0, "x2147483647", 2147483647},
        {2.2e9f, 5, "x2147483647", 2147483647},
        {-50.0f, 12500, "x0", 12500},
        {std::numeric_limits<float>::quiet_NaN(), 12500, "x0", 12500},
        {std::numeric_limits<float>::infinity(), 12500, "x0", 12500},
        {10.0f, -40, "x10", 0},
    };
    openGameScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        // Written anew for each case because the scene is shared, so no balance carries over from
        // the case before.
        prefs().setInt("TotalCoins", c.before);
        ms().showFreeFlightReward(c.reward, 1.0f);
        EXPECT_EQ(ms().freeFlightReward->text, c.shown);
        EXPECT_EQ(prefs().getInt("TotalCoins"), c.after);
    }
}

TEST_F(Menus, UnknownButtonNamesAndCharactersChangeNothing) {
    openGameScene();
    // Button names are matched with their case: "Pause" is a real button, while this one must
    // leave the time scale at 1.
    ms().OnUiBtnClick("pause");
    ms().OnUiBtnClick("");
    // The first index past the end; the -1 below covers the other side of the range.
    ms().CharacterSelection(content::kCharacterCount);
    ms().CharacterSelection(-1);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(ms().charNum, 0);
    EXPECT_TRUE(ms().charSelectionPanel->find("mainMenu")->activeSelf());
}

TEST_F(Menus, OpenUrlOpensOnlyWebAddresses) {
    openGameScene();
    auto& browser = sky::systemBrowser(world);
    std::vector<std::string> handed;
    // Takes the place of the call that would open a browser, records what arrives and reports
    // success. The vector is captured by reference, so it must outlive the calls below.
    browser.opener = [&](const std::string& u) {
        handed.push_back(u);
        return true;
    };
    // The entries cover other schemes, a missing host, a space or line break inside the address,
    // no scheme at all and a leading quote. Each must be turned down before the opener is reached.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "http:///x", "https://a b",
                            "https://x\n", "ftp://x", "", "skyport.example", "\"https://x\""})
        ms().openURL(bad);
    EXPECT_TRUE(handed.empty());
    ms().openURL("https://skyport.example/privacy");
    // The scheme is accepted in any case, and the text is handed on exactly as given, without
    // being lowered.
    ms().openURL("HTTP://skyport.example");
    EXPECT_EQ(handed, (std::vector<std::string>{"https://skyport.example/privacy", "HTTP://skyport.example"}));
}

TEST_F(Menus, ContentSetsEveryReferenceAndTheParallelArraysMatch) {
    openGameScene();
    const MenuScript& m = ms();
    // Pointers to the fields, so the loop tests the controller's own references. The list works
    // because these fields share one type; the text fields have others and are checked separately.
    for (const auto* r : {&m.menuPanel, &m.menuCam, &m.charSelectionPanel, &m.modeSelectionPanel,
                          &m.levelSelectionPanel, &m.WheatherSlectionPanel, &m.fakeLoading, &m.loadingScreen,
                          &m.menuPlayBtn, &m.charLockBtn, &m.notEnoughCoinsPanel, &m.pauseBtn, &m.pausePanel,
                          &m.music, &m.flightRewardUI})
        EXPECT_TRUE(*r);
    EXPECT_TRUE(m.charLockPriceText && m.totalCoinsText1 && m.totalCoinsText2 && m.freeFlightReward && m.freeFlightDis);
    // Each panel object is named after the field that holds it.
    for (const auto& [ref, name] : std::vector<std::pair<sky::Ref<sky::Object>, std::string>>{
             {m.menuPanel, "menuPanel"}, {m.charSelectionPanel, "charSelectionPanel"},
             {m.modeSelectionPanel, "modeSelectionPanel"}, {m.levelSelectionPanel, "levelSelectionPanel"},
             {m.fakeLoading, "fakeLoading"}, {m.loadingScreen, "loadingScreen"}, {m.menuCam, "menuCam"},
             {m.menuPlayBtn, "menuPlayBtn"}, {m.charLockBtn, "charLockBtn"}, {m.pauseBtn, "pauseBtn"},
             {m.music, "music"}, {m.flightRewardUI, "flightRewardUI"}})
        EXPECT_EQ(ref->name, name);
    EXPECT_EQ(m.pausePanel->name, "pausePanel");
    EXPECT_EQ(m.WheatherSlectionPanel->name, "WheatherSlectionPanel");
    EXPECT_EQ(m.notEnoughCoinsPanel->name, "notEnoughCoinsPanel");

    // Arrays indexed together.
    EXPECT_EQ(m.soundOnImg.size(), m.soundOffImg.size());
    EXPECT_GE(m.soundOnImg.size(), 2u) << "the menu's switch and the pause panel's";
    EXPECT_EQ(m.characterBtns.size(), m.charactersReal.size());
    EXPECT_EQ(m.charPrices.size(), m.characterBtns.size());
    EXPECT_GE(m.characterBtns.size(), 3u);
    EXPECT_EQ(gm().characters.size(), m.characterBtns.size()) << "a pilot model for every menu character";
    // The first character costs nothing, in line with Char0 being unlocked at the first start.
    EXPECT_EQ(m.charPrices[0], 0);
    // Other checks read the lock icon as child(1), so a button with fewer than two children would
    // break them.
    for (const auto& b : m.characterBtns) EXPECT_GE(b->childCount(), 2u) << "highlight and lock icon";
    for (const auto& b : m.levels) EXPECT_EQ(b->child(1)->name, "Lock");

    // Touch targets of at least 48 units on the 1280x720 canvas.
    std::vector<sky::Object*> roots{world.find("/canvasMenu"), world.find("/canvasPause"), world.find("/canvasInGame"),
                                    world.find("/canvasPopups")};
    for (sky::Object* root : roots) {
        ASSERT_NE(root, nullptr);
        for (auto* b : root->getComponentsInChildren<sky::Button>(true)) {
            // The shorter side decides: a button 200 wide and 40 high would fail.
            const sky::Rect r = b->object().getComponent<sky::RectTransform>()->rect();
            EXPECT_GE(std::min(r.size.x, r.size.y), 48.0f) << b->object().path();
        }
    }

    // The level-end panels leave through the menu's named buttons; their stars draw as stars.
    auto boundTo = [&](const char* path, const char* name) {
        // The size is tested first, so binds[0] is not read when nothing is bound. Exactly one
        // binding is required, since a second would make one press do two things.
        const auto& binds = world.find(path)->getComponent<sky::Button>()->onClick.bindings();
        return binds.size() == 1 && binds[0].op == "OnUiBtnClick" && sky::valueText(binds[0].arg) == name;
    };
    EXPECT_TRUE(boundTo("/canvasOutcome/LevelCompletePanel/ButtonsArea/Buttons/MenuBtn", "Menu"));
    EXPECT_TRUE(boundTo("/canvasOutcome/LevelCompletePanel/ButtonsArea/Buttons/RestartBtn", "Restart"));
    EXPECT_TRUE(boundTo("/canvasOutcome/LevelFailedPanel/Card/Buttons/MenuBtn", "Menu"));
    EXPECT_TRUE(boundTo("/canvasOutcome/LevelFailedPanel/Card/Buttons/RetryBtn", "Retry"));
    // Checks the sprite of each child, so a star added to the panel later is covered without
    // changing the test.
    for (const auto& star : gm().levelCompStars->children())
        EXPECT_EQ(star->getComponent<sky::Image>()->sprite, "icon/star");
}

}  // namespace
