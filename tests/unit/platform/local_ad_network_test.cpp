// The local house-ad network: loads, no fill, one full-screen ad at a time, the house ad's own
// timing and close button, the low-memory switch, banner strips laid out by their settings, and
// the analytics log underneath.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/ads/local_ad_network.h"
#include "platform/analytics/analytics_log.h"
#include "support/scratch_dir.h"

namespace {
// Drives the ad network frame by frame at 60 frames a second and checks what it reports, what it
// shows and which open and close events it sends. The shared fixture registers one placement for
// each of three full-screen kinds and a panel with a timer text, and records the events in order.
// A test changes settings before the first frame where they must affect the first loads, runs past
// the load time, then shows or closes ads. The analytics tests write to scratch folders instead
// and check files, kept names and logged messages.
constexpr float kFrame = 1.0f / 60.0f;
using sky::FullScreenKind;

// The members are built in order, so make() runs before opened is constructed. Its listener may
// only be stored there: an ad opening inside make() would push into a vector that does not exist
// yet. No plain Rewarded placement is registered, and one test relies on that.
struct Network : ::testing::Test {
    sky::World world;
    sky::Object& root = world.createObject("Ads");
    sky::LocalAdNetwork& net = make();
    std::vector<bool> opened;

    sky::LocalAdNetwork& make() {
        auto& n = root.addComponent<sky::LocalAdNetwork>();
        n.interstitials.push_back({"ai", "ii"});
        n.rewardedInterstitials.push_back({"ar", "ir"});
        n.appOpenAds.push_back({"ao", "io"});
        auto& panel = world.createObject("HouseAd", &root);
        n.houseAdPanel = panel;
        n.houseAdTimer = world.createObject("Timer", &panel).addComponent<sky::Text>();
        n.listenFullScreen([this](bool o) { opened.push_back(o); });
        return n;
    }
    void run(float seconds) {
        // Rounds to whole frames: 0.45 s is 27 frames and 0.1 s is 6.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.frame(kFrame);
    }
};

TEST_F(Network, PlacementsLoadAtStartAfterTheLoadTime) {
    // The two runs bracket the load time: not ready at 0.45 s, ready at 0.55 s.
    run(0.45f);
    EXPECT_FALSE(net.houseAdPanel->activeSelf()) << "hidden before the first frame";
    EXPECT_FALSE(net.isLoaded(FullScreenKind::Interstitial, 0));
    run(0.1f);
    EXPECT_TRUE(net.isLoaded(FullScreenKind::Interstitial, 0));
    EXPECT_TRUE(net.isLoaded(FullScreenKind::RewardedInterstitial, 0));
    EXPECT_TRUE(net.canShow(FullScreenKind::Interstitial, 0));
}

TEST_F(Network, NoFillIsNeverReady) {
    // Set before the first frame, because loading begins at start.
    net.noFill = true;
    run(2.0f);
    EXPECT_FALSE(net.isLoaded(FullScreenKind::Interstitial, 0));
    EXPECT_FALSE(net.show(FullScreenKind::Interstitial, 0));
    // A refused show must not send an open event.
    EXPECT_TRUE(opened.empty());
}

TEST_F(Network, OneFullScreenAdAtATime) {
    run(1.0f);
    ASSERT_TRUE(net.show(FullScreenKind::Interstitial, 0));
    EXPECT_TRUE(net.houseAdPanel->activeSelf());
    // This placement has loaded too; it is refused only because another ad is up.
    EXPECT_FALSE(net.canShow(FullScreenKind::RewardedInterstitial, 0));
    int rewards = 0;
    EXPECT_FALSE(net.show(FullScreenKind::RewardedInterstitial, 0, [&] { ++rewards; }));
    EXPECT_FALSE(net.show(FullScreenKind::Interstitial, 0)) << "shown once; the next needs a fresh load";
    EXPECT_EQ(opened, std::vector<bool>{true});
    // Nobody closes the ad: it runs out by itself after 5 s, and the extra 0.1 s covers the last
    // frames.
    run(5.1f);
    EXPECT_FALSE(net.fullScreenShowing());
    EXPECT_FALSE(net.houseAdPanel->activeSelf());
    EXPECT_EQ(opened, (std::vector<bool>{true, false}));
    // The refused call's callback must not be kept and paid out when the other ad closes.
    EXPECT_EQ(rewards, 0);
    // A little over the load time, counted from the close.
    run(0.6f);
    EXPECT_TRUE(net.isLoaded(FullScreenKind::Interstitial, 0)) << "reloaded after closing";
}

TEST_F(Network, HouseAdCountsDownAndCanBeClosed) {
    net.setTestMode(true);
    run(1.0f);
    int rewards = 0;
    ASSERT_TRUE(net.show(FullScreenKind::RewardedInterstitial, 0, [&] { ++rewards; }));
    // Read before any further frame, so show() itself has to fill in the text.
    EXPECT_EQ(net.houseAdTimer->text, "Test ad - Reward in 5");
    run(2.0f);
    EXPECT_EQ(net.houseAdTimer->text, "Test ad - Reward in 3");
    net.CloseAd();
    EXPECT_FALSE(net.fullScreenShowing());
    // Closing with 3 s left forfeits the reward, though the close event is still sent.
    EXPECT_EQ(rewards, 0);
    net.CloseAd();  // nothing up: nothing happens
    // The second close must not add another false.
    EXPECT_EQ(opened, (std::vector<bool>{true, false}));
}

TEST_F(Network, BadPlacementsAndSlotsAreLoggedAndRefused) {
    sky::LogCapture log;
    // Slot 0 is out of range here, since the fixture has no Rewarded placements.
    EXPECT_FALSE(net.show(FullScreenKind::Rewarded, 0));
    net.showBanner(7);
    net.load(FullScreenKind::Interstitial, -1);
    EXPECT_FALSE(net.bannerShowing(7));
    // One error each from show, showBanner and load. The bannerShowing query answers false without
    // logging, or the count would be 4.
    EXPECT_EQ(log.count(sky::LogLevel::Error), 3);
}

struct MemoryCase {
    bool check;
    long long deviceMB;
    float minimumGB;
    bool ads;
};
// Network already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
struct LowMemory : Network, ::testing::WithParamInterface<MemoryCase> {};

TEST_P(LowMemory, SwitchKeepsEveryAdOffBelowTheMinimum) {
    const auto& c = GetParam();
    net.lowMemoryCheck = c.check;
    net.deviceMemoryMB = c.deviceMB;
    net.minimumMemoryGB = c.minimumGB;
    auto& strip = world.createObject("Strip", &root);
    net.banners.push_back({"ab", "ib", sky::BannerPosition::Bottom, sky::BannerSize::Banner, sky::Ref<sky::Object>(strip)});
    // Asked for before anything has loaded: the request is remembered, and the strip appears once
    // its load is done, if ads are allowed.
    net.showBanner(0);
    run(1.0f);
    EXPECT_EQ(net.adsAllowed(), c.ads);
    EXPECT_EQ(net.isLoaded(FullScreenKind::Interstitial, 0), c.ads);
    EXPECT_EQ(net.bannerShowing(0), c.ads);
    EXPECT_EQ(strip.activeSelf(), c.ads);
}

// A gigabyte counts as 1024 MB and the minimum itself passes: 1024 is enough for 1.0 and 1023 is
// not. 3000 MB falls short of 3.0, which is 3072. With the check off, 512 MB is no obstacle.
INSTANTIATE_TEST_SUITE_P(Table, LowMemory,
                         ::testing::Values(MemoryCase{false, 512, 1.0f, true}, MemoryCase{true, 512, 1.0f, false},
                                           MemoryCase{true, 1024, 1.0f, true}, MemoryCase{true, 1023, 1.0f, false},
                                           MemoryCase{true, 3000, 3.0f, false}));

TEST_F(Network, AppOpenAdOnlyWhenFreshAndNothingElseIsUp) {
    run(1.0f);
    ASSERT_TRUE(net.show(FullScreenKind::Interstitial, 0));
    net.AppForeground();
    EXPECT_EQ(opened.size(), 1u) << "another ad is up";
    net.CloseAd();
    // Nothing else is up now, and the app-open ad loaded during the first second is still fresh,
    // so it opens.
    net.AppForeground();
    EXPECT_EQ(opened, (std::vector<bool>{true, false, true}));
    net.CloseAd();
    run(1.0f);
    // Shortened only now, after the first app-open ad has been shown and its replacement has had a
    // second to load. Set at the beginning, it would make the first one too old as well.
    net.appOpenMaxAgeHours = 0.0001f;  // 0.36 s
    run(1.0f);
    net.AppForeground();
    EXPECT_FALSE(net.fullScreenShowing()) << "too old: fetched afresh instead";
}

// The expected rectangle is the lower left corner followed by the size, with y growing upward: the
// Top case ends at 585 + 135 = 720.
struct LayoutCase {
    sky::BannerPosition position;
    sky::BannerSize size;
    sky::Rect rect;  // canvas units on the 1280x720 canvas
};
struct BannerLayout : ::testing::TestWithParam<LayoutCase> {};

TEST_P(BannerLayout, StripSitsWhereItsSlotSays) {
    sky::World world;
    // Set before the canvas is created, so that canvas units match the expected numbers.
    world.input().screenSize = {1280.0f, 720.0f};
    auto& canvas = world.createObject("AdsCanvas");
    canvas.addComponent<sky::Canvas>();
    auto& strip = world.createObject("Strip", &canvas);
    strip.addComponent<sky::RectTransform>();
    auto& net = canvas.addComponent<sky::LocalAdNetwork>();
    // With no load time, one frame is enough to load the banner and lay it out.
    net.loadSeconds = 0.0f;
    net.banners.push_back({"a", "i", GetParam().position, GetParam().size, sky::Ref<sky::Object>(strip)});
    net.showBanner(0);
    world.frame(kFrame);
    ASSERT_TRUE(strip.activeSelf());
    const sky::Rect r = strip.getComponent<sky::RectTransform>()->rect();
    EXPECT_NEAR(r.min.x, GetParam().rect.min.x, 0.01f);
    EXPECT_NEAR(r.min.y, GetParam().rect.min.y, 0.01f);
    EXPECT_NEAR(r.size.x, GetParam().rect.size.x, 0.01f);
    EXPECT_NEAR(r.size.y, GetParam().rect.size.y, 0.01f);
}

// The common 320 by 50 banner comes out 1.5 times larger, at 480 by 75, and is centred at (1280 -
// 480) / 2 = 400. The right-hand case starts at 1280 - 450 = 830, and the centred one at (720 -
// 75) / 2 = 322.5. The adaptive strip takes the full width.
INSTANTIATE_TEST_SUITE_P(
    Table, BannerLayout,
    ::testing::Values(LayoutCase{sky::BannerPosition::Bottom, sky::BannerSize::Banner, {{400, 0}, {480, 75}}},
                      LayoutCase{sky::BannerPosition::Top, sky::BannerSize::Leaderboard, {{94, 585}, {1092, 135}}},
                      LayoutCase{sky::BannerPosition::TopLeft, sky::BannerSize::IABBanner, {{0, 630}, {702, 90}}},
                      LayoutCase{sky::BannerPosition::BottomRight, sky::BannerSize::MediumRectangle, {{830, 0}, {450, 375}}},
                      LayoutCase{sky::BannerPosition::Center, sky::BannerSize::adaptiveCustomSize_500, {{265, 322.5f}, {750, 75}}},
                      LayoutCase{sky::BannerPosition::Bottom, sky::BannerSize::adaptiveSize, {{0, 0}, {1280, 75}}}));

// ---- the analytics log ------------------------------------------------------------------------

TEST(AnalyticsLog, AppendsOneLinePerEventAcrossRuns) {
    skytest::ScratchDir dir;
    for (int run = 0; run < 2; ++run) {
        // Each pass destroys its world before the next opens the same folder, as two runs of the
        // game would.
        sky::World world(sky::WorldConfig{dir.path()});
        sky::installAnalyticsLog(world).send("UserEnteredGamePlay");
        EXPECT_EQ(&sky::installAnalyticsLog(world), sky::findAnalyticsLog(world)) << "installed once";
    }
    const std::string text = skytest::readBytes(dir / "analytics.jsonl");
    // Two lines mean the second run added to the file instead of replacing it.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST(AnalyticsLog, UnwritableFileWarnsOnceAndKeepsGoing) {
    skytest::ScratchDir dir;
    skytest::writeBytes(dir / "blocker", "x");  // a file where the folder should be
    sky::World world;
    // The path goes through a regular file, so the log cannot be opened for writing.
    sky::AnalyticsLog log(world, dir / "blocker" / "analytics.jsonl");
    sky::LogCapture capture;
    log.send("UserClickedPause");
    log.send("UserClickedResume");
    log.send("");
    // The count at Warning takes in the error as well, so a second warning about the file would
    // make it 3.
    EXPECT_EQ(capture.count(sky::LogLevel::Warning), 2) << "one warning for the file, one error for the empty name";
    // Names are kept even when the file fails, but the empty one is rejected.
    EXPECT_EQ(log.events(), (std::vector<std::string>{"UserClickedPause", "UserClickedResume"}));
}

TEST(AnalyticsLog, FifoOrFolderInPlaceOfTheFileNeitherHangsNorFloods) {
    skytest::ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);  // no reader: a blocking open waits for ever
    std::filesystem::create_directory(dir / "folder");
    for (const char* name : {"fifo", "folder"}) {
        // A new log for each path, so that the warning already given for the first does not hide
        // the one due for the second.
        sky::World world;
        sky::AnalyticsLog log(world, dir / name);
        sky::LogCapture capture;
        // Repeated sends must return promptly and stay quiet after the first warning.
        for (int i = 0; i < 5; ++i) log.send("UserClickedPause");
        EXPECT_EQ(capture.count(sky::LogLevel::Warning), 1) << name;
    }
}

// Hundreds of scene loads once grew the file without end: it is rotated to one older file, and
// the names kept in memory are bounded too.
TEST(AnalyticsLog, FileIsRotatedToOneOlderFileAndTheNamesAreBounded) {
    skytest::ScratchDir dir;
    sky::World world(sky::WorldConfig{dir.path()});
    auto& log = sky::installAnalyticsLog(world);
    const std::string pad(500, 'p');
    // The padding alone comes to about three full files, and names and JSON add more, so the older
    // file has to be replaced along the way.
    const int sends = 3 * static_cast<int>(sky::kMaxAnalyticsLogBytes / pad.size());
    for (int i = 0; i < sends; ++i) log.send("E" + std::to_string(i), {{"pad", pad}});
    const auto file = dir / "analytics.jsonl", older = dir / "analytics.jsonl.1";
    EXPECT_LE(std::filesystem::file_size(file), sky::kMaxAnalyticsLogBytes);
    EXPECT_LE(std::filesystem::file_size(older), sky::kMaxAnalyticsLogBytes);
    // Rotation should wait until the file is nearly full; an early one would leave the older file
    // short.
    EXPECT_GT(std::filesystem::file_size(older), sky::kMaxAnalyticsLogBytes * 9 / 10);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // the two logs, nothing more
    const std::string text = skytest::readBytes(file);
    // The newest event must be in the current file, not lost in a rotation.
    EXPECT_NE(text.find("\"event\":\"E" + std::to_string(sends - 1) + "\""), std::string::npos);
    // Names may run up to a quarter over the limit before old ones are dropped, and dropping never
    // goes below the limit itself.
    EXPECT_LE(log.events().size(), sky::kMaxKeptEventNames + sky::kMaxKeptEventNames / 4);
    EXPECT_GE(log.events().size(), sky::kMaxKeptEventNames);
    EXPECT_EQ(log.events().back(), "E" + std::to_string(sends - 1));
}

// A second game on a folder another game holds plays without saving, and writes no events either.
TEST(AnalyticsLog, GameWithoutTheFolderLockWritesNothing) {
    skytest::ScratchDir dir;
    sky::WorldConfig locked{dir.path()};
    locked.lockDataDir = true;
    // Has to outlive the second world, since it holds the folder's lock.
    sky::World first(locked);
    sky::LogCapture capture;
    sky::World second(locked);
    ASSERT_FALSE(second.canSave());
    auto& log = sky::installAnalyticsLog(second);
    log.send("UserEnteredGamePlay");
    // The event still counts in memory; only the file is left out.
    EXPECT_EQ(log.events(), (std::vector<std::string>{"UserEnteredGamePlay"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
}

}  // namespace
