#pragma once
// A world with the ad facade on its own root object (the local network, four banner strips, one
// interstitial and one rewarded-interstitial placement, the countdown panel), the audio system on
// a null device and the analytics log in a scratch data directory.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/monetisation/AdsController.h"
#include "platform/ads/local_ad_network.h"
#include "platform/analytics/analytics_log.h"
#include "support/scratch_dir.h"

namespace skytest {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kAdsScene = 1;

/// Builds /AdsController as the tests' scenes hold it.
inline void buildAdsRoot(sky::World& w) {
    sky::installAnalyticsLog(w);
    auto& root = w.createObject("AdsController");
    auto& net = root.addComponent<sky::LocalAdNetwork>();
    for (int i = 0; i < 4; ++i) {
        auto& strip = w.createObject("Banner" + std::to_string(i), &root);
        strip.addComponent<sky::RectTransform>();
        net.banners.push_back({"android-banner-" + std::to_string(i), "ios-banner-" + std::to_string(i),
                               sky::BannerPosition::Bottom, sky::BannerSize::Banner, sky::Ref<sky::Object>(strip)});
    }
    net.interstitials.push_back({"android-interstitial", "ios-interstitial"});
    net.rewardedInterstitials.push_back({"android-rewarded", "ios-rewarded"});
    net.loadSeconds = 0.0f;
    auto& house = w.createObject("HouseAd", &root);
    net.houseAdPanel = house;
    auto& ads = root.addComponent<AdsController>();
    auto& panel = w.createObject("_Timer_Panel", &root);
    auto& back = w.createObject("_BackGround", &panel);
    auto& count = w.createObject("_CountdownDisplay", &panel);
    ads._LoadingAdStuff._Timer_Panel = panel;
    ads._LoadingAdStuff._BackGround = back;
    ads._LoadingAdStuff._CountdownDisplay = count.addComponent<sky::Text>();
}

class AdsWorld {
public:
    /// `extra` adds the rest of the test's scene after the facade.
    explicit AdsWorld(std::function<void(sky::World&)> extra = {}) : world(sky::WorldConfig{dir.path()}) {
        world.addSystem(std::make_unique<sky::AudioSystem>(world));
        world.registerScene(kAdsScene, "test", [extra](sky::World& w) {
            buildAdsRoot(w);
            if (extra) extra(w);
        });
        world.loadSceneNow(kAdsScene);
        frame();  // first frame: starts run, placements begin loading
        frame();  // loads of 0 s complete
    }

    AdsController& ads() { return *AdsController::Instance; }
    sky::LocalAdNetwork& net() { return *world.find("/AdsController")->getComponent<sky::LocalAdNetwork>(); }
    sky::Object& timerPanel() { return *ads()._LoadingAdStuff._Timer_Panel; }
    std::string countdownText() { return ads()._LoadingAdStuff._CountdownDisplay->text; }
    sky::AnalyticsLog& analytics() { return *sky::findAnalyticsLog(world); }
    sky::NullAudioDevice& audio() { return *world.system<sky::AudioSystem>()->nullDevice(); }

    void frame() { world.frame(kFrame); }
    /// Runs whole frames covering `seconds` of real time.
    void run(float seconds) {
        const int n = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < n; ++i) frame();
    }
    /// Runs frames until `done()` holds or `limit` seconds pass; the real seconds it took.
    template <class F>
    float runUntil(F done, float limit = 30.0f) {
        float t = 0.0f;
        while (!done() && t < limit) {
            frame();
            t += kFrame;
        }
        return t;
    }
    int count(const std::vector<std::string>& v, const std::string& name) const {
        return static_cast<int>(std::count(v.begin(), v.end(), name));
    }
    int eventCount(const std::string& name) { return count(analytics().events(), name); }
    /// One-shots of a clip heard so far.
    int oneShots(const std::string& clip) {
        return static_cast<int>(audio().eventsOf(sky::AudioEventKind::PlayOneShot, clip).size());
    }

    ScratchDir dir;
    sky::World world;
};

}  // namespace skytest
