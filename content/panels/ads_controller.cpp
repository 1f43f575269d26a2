#include "content/panels/ads_controller.h"

#include "content/panels/ui_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/canvas.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/AnalyticsInitializer.h"
#include "platform/ads/local_ad_network.h"
#include "platform/analytics/analytics_log.h"

namespace content {

namespace {
using namespace content::ui;
using sky::BannerPosition;
using sky::BannerSize;

// The four banner slots: 0 on panels with AdEventManager, 1 the menu, 2 and 3 together on
// full-screen panels (clear of the centred cards).
struct BannerRow {
    const char* androidUnitId;
    const char* iosUnitId;
    BannerPosition position;
    BannerSize size;
    const char* caption;
};
constexpr BannerRow kBannerSlots[] = {
    {"house-banner-panel-android", "house-banner-panel-ios", BannerPosition::Bottom, BannerSize::Banner,
     "Skyport - ten story missions"},
    {"house-banner-menu-android", "house-banner-menu-ios", BannerPosition::Top, BannerSize::Banner,
     "Skyport - race the quick levels"},
    {"house-banner-top-android", "house-banner-top-ios", BannerPosition::Top, BannerSize::Banner,
     "Skyport - fly by night"},
    {"house-banner-bottom-android", "house-banner-bottom-ios", BannerPosition::Bottom, BannerSize::Banner,
     "Skyport - new planes in the hangar"},
};

// Full-screen placements: the game uses placement 0 of each kind.
constexpr const char* kInterstitial[2] = {"house-interstitial-android", "house-interstitial-ios"};
constexpr const char* kRewardedInterstitial[2] = {"house-rewarded-android", "house-rewarded-ios"};
constexpr const char* kAppOpen[2] = {"house-app-open-android", "house-app-open-ios"};

// How the local network and the countdown behave.
struct AdTuning {
    float loadSeconds;    // a house ad is ready this long after it is asked for
    float adSeconds;      // a full-screen house ad runs this long (a rewarded one pays then)
    bool lowMemoryCheck;  // no ads at all on small devices
    float minimumMemoryGB;
    int countdownSeconds;  // the loading-ad countdown
    bool showWhenLoaded;
    bool showBackground;
    bool pauseTimeScale;
    float rewardNoticeSeconds;  // how long "no ad to watch" stays up
};
constexpr AdTuning kAdTuning{0.5f, 5.0f, false, 1.0f, 5, false, true, true, 2.5f};

const sky::Color kStrip{0.96f, 0.96f, 0.92f, 1.0f};
const sky::Color kStripText{0.1f, 0.15f, 0.25f, 1.0f};
const sky::Color kHouseAd{0.05f, 0.16f, 0.32f, 1.0f};

}  // namespace

sky::Object& placeAdsController(sky::World& world) {
    sky::installAnalyticsLog(world).enabled = kWriteAnalyticsLog;

    sky::Object& root = world.createObject("AdsController");
    root.addComponent<sky::AudioSource>();  // the house ad's close button clicks through it
    auto& net = root.addComponent<sky::LocalAdNetwork>();
    auto& ads = root.addComponent<AdsController>();
    root.addComponent<AnalyticsInitializer>();

    sky::Object& canvas = world.createObject("AdsCanvas", &root);
    auto& adsCanvas = canvas.addComponent<sky::Canvas>();
    adsCanvas.sortOrder = kAdsCanvasOrder;
    adsCanvas.fitReference = true;  // scaled as the pages are, so a banner keeps clear of their words upright too

    // Banner strips, laid out by the network from each slot's position and size; they and the
    // full-screen placements exist only while the tester's switch has house ads on.
    const bool houseAds = world.prefs().getInt(kHouseAdsKey, 0) == 1;
    for (std::size_t i = 0; houseAds && i < std::size(kBannerSlots); ++i) {
        const BannerRow& row = kBannerSlots[i];
        sky::Object& strip = canvas.world().createObject("BannerSlot" + std::to_string(i), &canvas);
        strip.addComponent<sky::RectTransform>().place({0.5f, 0.0f}, {480, 75}, {0, 0}, {0.5f, 0.0f});
        image(strip, kStrip);
        label(filled(strip, "Text", 6.0f), row.caption, 24.0f, sky::TextAnchor::MiddleCenter, kStripText);
        strip.setActive(false);
        net.banners.push_back({row.androidUnitId, row.iosUnitId, row.position, row.size, sky::Ref<sky::Object>(strip)});
    }
    if (houseAds) {
        net.interstitials.push_back({kInterstitial[0], kInterstitial[1]});
        net.rewardedInterstitials.push_back({kRewardedInterstitial[0], kRewardedInterstitial[1]});
        net.appOpenAds.push_back({kAppOpen[0], kAppOpen[1]});
    }
    net.loadSeconds = kAdTuning.loadSeconds;
    net.adSeconds = kAdTuning.adSeconds;
    net.lowMemoryCheck = kAdTuning.lowMemoryCheck;
    net.minimumMemoryGB = kAdTuning.minimumMemoryGB;

    // The loading-ad countdown.
    sky::Object& timer = filled(canvas, "_Timer_Panel");
    sky::Object& back = filled(timer, "_BackGround");
    image(back, {0.0f, 0.0f, 0.0f, 0.85f});
    sky::Object& box = node(timer, "Box", {0.5f, 0.5f}, {420, 260});
    image(box, kCard);
    label(node(box, "Caption", {0.5f, 1.0f}, {400, 60}, {0, -45}), "Advertisement", 36.0f);
    auto& count = label(node(box, "_CountdownDisplay", {0.5f, 0.5f}, {200, 130}, {0, -25}), "5", 96.0f,
                        sky::TextAnchor::MiddleCenter, kGold);
    ads._LoadingAdStuff._Timer_Panel = timer;
    ads._LoadingAdStuff._BackGround = back;
    ads._LoadingAdStuff._CountdownDisplay = count;
    ads._LoadingAdStuff._CountdownTime = kAdTuning.countdownSeconds;
    ads._LoadingAdStuff.ShowWhenLoaded = kAdTuning.showWhenLoaded;
    ads._LoadingAdStuff.ShowBackground = kAdTuning.showBackground;
    ads._LoadingAdStuff.PauseTimeScale = kAdTuning.pauseTimeScale;

    // Said when a reward comes without an ad: a strip low on the screen, clear of the panels' cards.
    sky::Object& notice = node(canvas, "RewardNotice", {0.5f, 0.0f}, {760, 72}, {0, 90});
    image(notice, kCard);
    label(filled(notice, "Text", 6.0f), "Reward unlocked - no ad to watch", 30.0f, sky::TextAnchor::MiddleCenter, kGold);
    notice.setActive(false);
    ads.rewardNotice = notice;
    ads.rewardNoticeSeconds = kAdTuning.rewardNoticeSeconds;

    // The full-screen house ad, last so it covers everything.
    sky::Object& house = filled(canvas, "HouseAd");
    image(house, kHouseAd);
    label(node(house, "Kind", {0.0f, 1.0f}, {300, 40}, {170, -30}), "House ad", 24.0f, sky::TextAnchor::MiddleLeft);
    label(node(house, "Title", {0.5f, 0.5f}, {900, 120}, {0, 120}), "Skyport", 96.0f, sky::TextAnchor::MiddleCenter, kGold);
    net.houseAdMessage = label(node(house, "Message", {0.5f, 0.5f}, {900, 120}, {0, -20}), "", 36.0f);
    net.houseAdTimer = label(node(house, "Timer", {0.5f, 0.5f}, {600, 60}, {0, -140}), "", 30.0f);
    net.interstitialMessage = "Ten story missions, quick races and night skies are waiting.";
    net.rewardedMessage = "Watch to the end to earn your reward.";
    sky::Button& close = button(node(house, "CloseBtn", {1.0f, 1.0f}, {160, 64}, {-100, -52}), "Close");
    close.onClick.bind(net, "CloseAd");
    close.isBack = true;
    house.setActive(false);
    net.houseAdPanel = house;
    return root;
}

}  // namespace content
