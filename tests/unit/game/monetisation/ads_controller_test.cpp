// The ad facade as the game uses it: the loading-ad countdown and its continuation, rewarded
// interstitials, banners around full-screen ads, the one facade of a run and the panel components.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/monetisation/AdEventManager.h"
#include "game/monetisation/AnalyticsEvents.h"
#include "game/monetisation/AnalyticsInitializer.h"
#include "game/monetisation/FailCompletePanelADs.h"
#include "game/monetisation/RewardedButtonGuard.h"
#include "support/ads_world.h"

namespace {
using skytest::AdsWorld;

// Counts what the facade calls back.
class Caller : public sky::Component {
    SKY_COMPONENT(Caller)
public:
    int continued = 0;
    int rewarded = 0;
    // Stays negative until the first continuation.
    double continuedAt = -1.0;
    void Continue() {
        ++continued;
        // Unscaled time, because the countdown may hold timeScale at 0 and game time would then
        // stand still.
        continuedAt = world().time().unscaledTime;
    }
    void Reward() { ++rewarded; }
};

// One world whose scene holds a single Caller. The parameterised fixtures below derive from it and
// reuse its helpers.
struct Countdown : ::testing::Test {
    AdsWorld s{[](sky::World& w) { w.createObject("Caller").addComponent<Caller>(); }};
    // Bound once, after `s` has been built, so it must stay declared below it. It dangles as soon
    // as a test destroys the caller's object.
    Caller& caller = *s.world.find("/Caller")->getComponent<Caller>();

    void start() { s.ads().ShowInterstitialAd_Loading(adCallback(caller, &Caller::Continue)); }
    // Runs until the continuation, noting each text the countdown shows and when it first did.
    std::vector<std::pair<std::string, double>> watch() {
        std::vector<std::pair<std::string, double>> seen;
        s.runUntil([&] {
            // The text is sampled before the end condition is tested, so the one showing when the
            // continuation runs is noted too. Only changes are added, which makes each entry's
            // time the moment that text first appeared.
            const std::string t = s.countdownText();
            if (seen.empty() || seen.back().first != t) seen.emplace_back(t, s.world.time().unscaledTime);
            return caller.continued > 0;
        });
        return seen;
    }
    // Uses up the loaded ad of a placement and keeps the network from filling it again.
    void emptyPlacement(sky::FullScreenKind kind) {
        // Must come before the ad is closed, since closing makes the network fetch the next one.
        // The ASSERTs here leave only this helper; the calling test goes on after a failure.
        s.net().noFill = true;
        ASSERT_TRUE(s.net().show(kind, 0));
        s.net().CloseAd();
        s.run(0.1f);
        ASSERT_FALSE(s.net().isLoaded(kind, 0));
    }
};

TEST_F(Countdown, NoAdLoadedCountsFiveToOneThenZeroAndContinues) {
    emptyPlacement(sky::FullScreenKind::Interstitial);
    const double start = s.world.time().unscaledTime;
    // The local `start` hides the method of the same name, hence `this->`.
    this->start();
    EXPECT_TRUE(s.timerPanel().activeSelf());
    EXPECT_EQ(s.world.time().timeScale, 0.0f);
    const auto seen = watch();
    std::vector<std::string> texts;
    for (const auto& [t, at] : seen) texts.push_back(t);
    EXPECT_EQ(texts, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    // Text i appears i seconds after the start: "5" at 0 s, "4" at 1 s and so on to "0" at 5 s.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NEAR(seen[i].second - start, double(i), 0.02) << texts[i];
    // The "0" stays up for another 0.15 s before the continuation runs.
    EXPECT_NEAR(caller.continuedAt - start, 5.15, 0.02);
    EXPECT_FALSE(s.net().fullScreenShowing());
    EXPECT_FALSE(s.timerPanel().activeSelf());
    EXPECT_EQ(s.world.time().timeScale, 1.0f);
    // One more second, to show that the continuation does not run twice.
    s.run(1.0f);
    EXPECT_EQ(caller.continued, 1);
}

TEST_F(Countdown, ShowWhenLoadedEndsAfterOneSecondWithTheAd) {
    s.ads()._LoadingAdStuff.ShowWhenLoaded = true;
    ASSERT_TRUE(s.net().isLoaded(sky::FullScreenKind::Interstitial, 0));
    const double start = s.world.time().unscaledTime;
    this->start();
    const auto seen = watch();
    // The count jumps from "5" straight to "0" after one second; with the same 0.15 s on top, the
    // continuation comes at 1.15 s.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.front().first, "5");
    EXPECT_EQ(seen.back().first, "0");
    EXPECT_TRUE(s.net().fullScreenShowing()) << "the ad is up when the continuation runs";
    EXPECT_NEAR(caller.continuedAt - start, 1.15, 0.02);
}

// Two settings of the countdown and the time scale expected while it runs.
struct ModeCase {
    bool pauseTimeScale;
    bool showBackground;
    float scaleDuring;
};
struct CountdownModes : Countdown, ::testing::WithParamInterface<ModeCase> {};

TEST_P(CountdownModes, TimeScaleAndBackdropFollowTheSettings) {
    auto& st = s.ads()._LoadingAdStuff;
    st.PauseTimeScale = GetParam().pauseTimeScale;
    st.ShowBackground = GetParam().showBackground;
    start();
    // Two seconds in, the count is still running, so these checks see its state before anything is
    // restored.
    s.run(2.0f);
    EXPECT_EQ(s.world.time().timeScale, GetParam().scaleDuring);
    EXPECT_EQ(st._BackGround->activeSelf(), GetParam().showBackground);
    watch();
    EXPECT_EQ(s.world.time().timeScale, 1.0f);
    EXPECT_EQ(st._BackGround->activeSelf(), GetParam().showBackground) << "the backdrop is left as it was";
}

// The last row pauses the game without a backdrop and the second does the opposite, which shows
// that the two settings do not depend on each other.
INSTANTIATE_TEST_SUITE_P(Table, CountdownModes,
                         ::testing::Values(ModeCase{true, true, 0.0f}, ModeCase{false, true, 1.0f},
                                           ModeCase{true, false, 0.0f}));

TEST_F(Countdown, WithoutContinuationThePanelGoesWithTheAd) {
    s.ads().ShowInterstitialAd_Loading();
    // Just before the ad is due at 5 s. The next run ends at 5.05 s, ahead of the 5.15 s at which
    // a continuation would come, so the panel must already be gone by then.
    s.run(4.9f);
    EXPECT_TRUE(s.timerPanel().activeSelf());
    s.run(0.15f);
    EXPECT_FALSE(s.timerPanel().activeSelf());
    EXPECT_TRUE(s.net().fullScreenShowing());
    EXPECT_EQ(s.world.time().timeScale, 1.0f);
}

TEST_F(Countdown, NoPlacementRunsTheContinuationAtOnce) {
    s.net().interstitials.clear();
    // The continuation must run in both modes; only the log line depends on DebugMode. The capture
    // is created anew in each round, so a line from one cannot satisfy the other.
    for (bool debug : {false, true}) {
        s.ads().DebugMode = debug;
        sky::LogCapture log;
        start();
        s.ads().ShowInterstitialAd();
        EXPECT_EQ(log.contains("_InterstitialAdUnit is Null"), debug);
    }
    // One per round, and no frame was run in between: the continuation comes from inside the call.
    EXPECT_EQ(caller.continued, 2);
    EXPECT_FALSE(s.timerPanel().activeSelf());
    EXPECT_EQ(s.ads().countdownsRunning(), 0);
}

TEST_F(Countdown, ContinuationOfADestroyedCallerDoesNothing) {
    start();
    s.run(1.0f);
    // Destroyed one second into the count. The countdown must still finish and take its panel
    // down, only without calling anyone.
    s.world.destroy(caller.object());
    s.run(5.0f);  // under asan: nothing may touch the freed component
    EXPECT_EQ(s.ads().countdownsRunning(), 0);
    EXPECT_FALSE(s.timerPanel().activeSelf());
}

TEST_F(Countdown, InterstitialAtOnceShowsOrAsksForALoad) {
    s.ads().ShowInterstitialAd();
    EXPECT_TRUE(s.net().fullScreenShowing());
    // Set before the close, because closing is what starts the next load.
    s.net().loadSeconds = 1.0f;
    s.net().CloseAd();  // the network fetches the next ad, which takes a second
    s.run(0.1f);
    ASSERT_FALSE(s.net().isLoaded(sky::FullScreenKind::Interstitial, 0));
    s.ads().ShowInterstitialAd();
    EXPECT_FALSE(s.net().fullScreenShowing());
    // 1.1 s after the close in total, enough for a load of one second.
    s.run(1.0f);
    EXPECT_TRUE(s.net().isLoaded(sky::FullScreenKind::Interstitial, 0));
}

// ---- rewarded interstitials -------------------------------------------------------------------

enum class Play { RunToEnd, CloseEarly, NotLoaded, OtherAdUp, Withheld };
// `rewards` is the number of grants expected after the first request; the name becomes part of the
// test's name.
struct RewardCase {
    const char* name;
    Play play;
    int rewards;
};
struct Rewarded : Countdown, ::testing::WithParamInterface<RewardCase> {};

TEST_P(Rewarded, RewardRunsOnlyWhenEarned) {
    auto& net = s.net();
    const auto kind = sky::FullScreenKind::RewardedInterstitial;
    switch (GetParam().play) {
        case Play::NotLoaded:
            emptyPlacement(kind);
            // Loads work again but take two seconds, so the request below is still refused, while
            // the load it asks for arrives during the six-second run.
            net.noFill = false;
            net.loadSeconds = 2.0f;
            break;
        // The interstitial is already up, so the rewarded ad cannot show and must not be made up
        // for later.
        case Play::OtherAdUp: s.ads().ShowInterstitialAd(); break;
        // The ad plays to its end, but the network reports no reward.
        case Play::Withheld: net.grantRewards = false; break;
        default: break;
    }
    s.ads().ShowRewardedInterstitialAd(adCallback(caller, &Caller::Reward));
    if (GetParam().play == Play::CloseEarly) {
        // Four seconds is before the ad's own end, so this close comes too early to earn the
        // reward.
        s.run(4.0f);
        net.CloseAd();
    }
    // Long enough for either kind of ad to finish by itself.
    s.run(6.0f);
    EXPECT_EQ(caller.rewarded, GetParam().rewards);
    EXPECT_FALSE(net.fullScreenShowing());
    if (GetParam().play == Play::NotLoaded) {
        EXPECT_TRUE(net.isLoaded(kind, 0)) << "the refused show asked for a load; the player can try again";
        // The first request was not queued: the reward comes only from this second one, for a
        // total of 1.
        s.ads().ShowRewardedInterstitialAd(adCallback(caller, &Caller::Reward));
        s.run(6.0f);
        EXPECT_EQ(caller.rewarded, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Rewarded,
                         ::testing::Values(RewardCase{"RunToEnd", Play::RunToEnd, 1}, RewardCase{"CloseEarly", Play::CloseEarly, 0},
                                           RewardCase{"NotLoaded", Play::NotLoaded, 0},
                                           RewardCase{"OtherAdUp", Play::OtherAdUp, 0},
                                           RewardCase{"Withheld", Play::Withheld, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A build without a rewarded placement locks nothing behind an ad: the reward comes at once
// (once per press) and the notice says so for a while.
TEST_F(Countdown, RewardedWithoutPlacementGrantsAtOnceAndSaysSo) {
    s.net().rewardedInterstitials.clear();
    auto& notice = s.world.createObject("RewardNotice");
    notice.setActive(false);
    s.ads().rewardNotice = notice;
    // The first press would keep the notice up until 2 s. The second comes at 1 s and moves the
    // end to 3 s, so the notice is still up at 2.5 s and gone at 3.5 s.
    s.ads().rewardNoticeSeconds = 2.0f;
    s.ads().DebugMode = true;
    sky::LogCapture log;
    s.ads().ShowRewardedInterstitialAd(adCallback(caller, &Caller::Reward));
    EXPECT_TRUE(log.contains("_RewardedInterstitialAdUnit is Null"));
    // Granted inside the call, before any frame has run.
    EXPECT_EQ(caller.rewarded, 1);
    s.run(1.0f);
    EXPECT_TRUE(notice.activeSelf());
    s.ads().ShowRewardedInterstitialAd(adCallback(caller, &Caller::Reward));
    s.run(1.5f);
    EXPECT_TRUE(notice.activeSelf()) << "the second press keeps it up for its own time";
    s.run(1.0f);
    EXPECT_FALSE(notice.activeSelf());
    EXPECT_EQ(caller.rewarded, 2);
    EXPECT_FALSE(s.net().fullScreenShowing());
}

// ---- banners ------------------------------------------------------------------------------------

TEST_F(Countdown, FullScreenAdHidesShowingBannersAndRestoresThem) {
    auto& ads = s.ads();
    auto& net = s.net();
    ads.ShowBannerAd(1);
    ads.ShowBannerAd(2);
    // Banners appear on a later frame, not within ShowBannerAd, whereas the full-screen ad hides
    // them at once.
    s.frame();
    ASSERT_TRUE(net.bannerShowing(1));
    ads.ShowInterstitialAd();
    EXPECT_FALSE(net.bannerShowing(1));
    EXPECT_FALSE(net.bannerShowing(2));
    ads.ShowBannerAd(3);  // asked for while the ad is up: shows with the others afterwards
    ads.HideBannerAd(2);  // hidden meanwhile: stays hidden
    EXPECT_FALSE(net.bannerShowing(3));
    // Long enough for the interstitial to end by itself, which is what brings the banners back.
    s.run(5.1f);
    EXPECT_FALSE(net.fullScreenShowing());
    EXPECT_TRUE(net.bannerShowing(1));
    EXPECT_FALSE(net.bannerShowing(2));
    EXPECT_TRUE(net.bannerShowing(3));
    ads.HideAllBanners();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(net.bannerShowing(i));
}

TEST_F(Countdown, HideAllBannersWithNoSlotsDoesNothing) {
    s.net().banners.clear();
    sky::LogCapture log;
    s.ads().HideAllBanners();
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Countdown, PanelComponentsDriveTheirBanners) {
    auto& net = s.net();
    auto& menuPanel = s.world.createObject("MenuPanel");
    menuPanel.setActive(false);
    // The components are added while their panels are inactive, so the activation further down is
    // what triggers them.
    menuPanel.addComponent<AdEventManager>();
    auto& endPanel = s.world.createObject("EndPanel");
    endPanel.setActive(false);
    endPanel.addComponent<FailCompletePanelADs>();
    s.ads().ShowBannerAd(1);
    menuPanel.setActive(true);
    s.frame();
    // This component touches slot 0 alone: banner 1, asked for by the test, stays up both when the
    // panel opens and when it closes.
    EXPECT_TRUE(net.bannerShowing(0));
    EXPECT_TRUE(net.bannerShowing(1));
    menuPanel.setActive(false);
    EXPECT_FALSE(net.bannerShowing(0));
    EXPECT_TRUE(net.bannerShowing(1));
    endPanel.setActive(true);
    s.frame();
    // The end panel does clear the other banners. It puts up 2 and 3, and closing it hides those
    // without bringing banner 1 back.
    EXPECT_FALSE(net.bannerShowing(1));
    EXPECT_TRUE(net.bannerShowing(2));
    EXPECT_TRUE(net.bannerShowing(3));
    endPanel.setActive(false);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(net.bannerShowing(i));
}

// ---- one facade per run -------------------------------------------------------------------------

TEST_F(Countdown, FirstFacadeSurvivesReloadsAndDuplicatesGo) {
    // Raw pointers on purpose: the test is about the very same objects surviving, not equal ones.
    AdsController* first = &s.ads();
    sky::Object* panel = &s.timerPanel();
    first->DebugMode = true;
    for (int i = 0; i < 2; ++i) {
        s.world.loadScene(skytest::kAdsScene);
        // Two frames per reload, so the duplicate built with the scene has time to remove itself.
        s.frame();
        s.frame();
    }
    EXPECT_EQ(AdsController::Instance, first);
    EXPECT_TRUE(first->DebugMode);
    EXPECT_EQ(&s.timerPanel(), panel);
    EXPECT_FALSE(panel->activeSelf());
    int roots = 0;
    // Adds 1 for each root of that name, so a leftover duplicate would make it 2.
    for (auto* r : s.world.roots()) roots += r->name == "AdsController";
    EXPECT_EQ(roots, 1);
    // The survivor still serves ads and hears its network.
    first->ShowBannerAd(1);
    s.frame();
    ASSERT_TRUE(s.net().bannerShowing(1));
    first->ShowInterstitialAd();
    // The banner can only disappear if the surviving facade still reacts to the full-screen ad.
    EXPECT_FALSE(s.net().bannerShowing(1));
}

TEST_F(Countdown, TestModeReachesTheNetwork) { EXPECT_TRUE(s.net().testMode()); }

// ---- rewarded-button guard and analytics ----------------------------------------------------------

TEST(RewardedButtonGuard, UsableOnlyWhenARewardedAdIsReady) {
    for (bool ready : {true, false}) {
        AdsWorld s;
        if (!ready) {
            // Uses up the loaded ad and blocks the refill, before the guard exists to look.
            s.net().noFill = true;
            s.net().show(sky::FullScreenKind::RewardedInterstitial, 0);
            s.net().CloseAd();
            s.run(0.1f);
        }
        auto& o = s.world.createObject("UnlockNight");
        auto& b = o.addComponent<sky::Button>();
        o.addComponent<RewardedButtonGuard>();
        s.frame();
        EXPECT_EQ(b.interactable, ready);
        // An ad becomes available now, yet in the second round the button must stay unusable,
        // because the guard has already made its one check.
        s.net().noFill = false;
        s.net().load(sky::FullScreenKind::RewardedInterstitial, 0);
        s.run(1.0f);
        EXPECT_EQ(b.interactable, ready) << "checked once";
    }
}

TEST(RewardedButtonGuard, UsableWithoutARewardedPlacement) {
    AdsWorld s;
    // Cleared before the guard is added, since a later change would not be noticed.
    s.net().rewardedInterstitials.clear();
    auto& o = s.world.createObject("UnlockNight");
    auto& b = o.addComponent<sky::Button>();
    o.addComponent<RewardedButtonGuard>();
    s.frame();
    EXPECT_TRUE(b.interactable) << "the reward comes without an ad, so the button works";
}

TEST(Analytics, EventsAndAdImpressionsAreLoggedAsJsonLines) {
    AdsWorld s;  // this scene has no AnalyticsInitializer: ad reporting has not started
    s.ads().ShowBannerAd(0);
    s.frame();
    // Sent before the initializer exists and still logged: only ad impressions wait for it. That
    // is why banner 0 leaves no event and banner 1 does.
    AnalyticsEvents::SendEvent(s.world, AnalyticsEvents::UserClickedPlay);
    auto& init = s.world.createObject("Init").addComponent<AnalyticsInitializer>();
    s.frame();
    EXPECT_TRUE(init.initialized());
    s.ads().ShowBannerAd(1);
    s.frame();
    EXPECT_EQ(s.analytics().events(), (std::vector<std::string>{"UserClickedPlay", "AdImpression"}));
    const std::string file = skytest::readBytes(s.dir / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    std::size_t from = 0;
    // Takes only text that ends in a newline; an unfinished last line would be left out and the
    // size check below would fail.
    for (std::size_t nl; (nl = file.find('\n', from)) != std::string::npos; from = nl + 1)
        lines.push_back(nlohmann::json::parse(file.substr(from, nl - from)));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "UserClickedPlay");
    EXPECT_TRUE(lines[0]["time"].is_number());
    EXPECT_EQ(lines[1]["adType"], "banner");
    EXPECT_EQ(lines[1]["placement"], "android-banner-1");
}

TEST(Analytics, SwitchedOffOrAbsentDropsEvents) {
    AdsWorld s;
    s.analytics().enabled = false;
    AnalyticsEvents::SendEvent(s.world, AnalyticsEvents::UserClickedMenu);
    EXPECT_TRUE(s.analytics().events().empty());
    // Switched off means that not even an empty file is created.
    EXPECT_FALSE(std::filesystem::exists(s.dir / "analytics.jsonl"));
    // A plain world without the services that AdsWorld sets up.
    sky::World bare;
    sky::LogCapture log;
    AnalyticsEvents::SendEvent(bare, AnalyticsEvents::UserClickedMenu);  // no service: dropped
    EXPECT_EQ(log.count(sky::LogLevel::Warning), 0);
}

}  // namespace
