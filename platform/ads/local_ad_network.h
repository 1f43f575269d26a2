#pragma once
// LocalAdNetwork: the ad network of this build. It serves the game's own "house ads" (a
// full-screen panel promoting the game, closable, and banner strips in the configured slots)
// and nothing else: no request leaves the device and no data is collected, so there is no
// consent form to show. It behaves as a network does where the game can tell: loads take a
// moment and can come back empty, only one full-screen ad shows at a time, rewards are granted
// only when a rewarded ad runs to its end, and a low-memory switch turns ads off.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "platform/ads/ad_network.h"

namespace sky {

class Object;
class Text;

/// One banner slot: unit ids, where it sits, how big it is, and the strip that draws it.
struct BannerSlot {
    /// Unit ids reported with each impression (Android's on every build but iOS).
    std::string androidUnitId;
    std::string iosUnitId;
    /// Where the strip sits and its size: the standard size in dp times canvasUnitsPerDp.
    BannerPosition position = BannerPosition::Bottom;
    BannerSize size = BannerSize::Banner;
    /// The house banner drawn for this slot (an object with a RectTransform on an ads canvas).
    Ref<Object> strip;
};

/// One full-screen placement: its unit ids.
struct FullScreenPlacement {
    /// Unit ids reported with each impression (Android's on every build but iOS).
    std::string androidUnitId;
    std::string iosUnitId;
};

class LocalAdNetwork : public AdNetwork {
    SKY_COMPONENT(LocalAdNetwork)
public:
    // ---- configuration (set in content) ------------------------------------------------------
    /// Banner slots by number; a slot outside the list logs and shows nothing.
    std::vector<BannerSlot> banners;
    /// Full-screen placements of each kind, by number.
    std::vector<FullScreenPlacement> appOpenAds;
    std::vector<FullScreenPlacement> interstitials;
    std::vector<FullScreenPlacement> rewardedAds;
    std::vector<FullScreenPlacement> rewardedInterstitials;
    /// Real seconds a load takes before the ad is ready.
    float loadSeconds = 0.5f;
    /// True: every load comes back empty, so nothing is ever ready ("no fill").
    bool noFill = false;
    /// Real seconds a full-screen house ad runs before it closes itself; a rewarded one grants its
    /// reward at that moment.
    float adSeconds = 5.0f;
    /// False: rewarded ads run to their end still grant nothing (the network withholds it).
    bool grantRewards = true;
    /// Low-memory switch: when set, devices below minimumMemoryGB (gigabytes, compared as
    /// megabytes against GB x 1024) get no ads at all.
    bool lowMemoryCheck = false;
    float minimumMemoryGB = 1.0f;
    /// Device memory in MB for the low-memory switch; below 0 reads the device.
    long long deviceMemoryMB = -1;
    /// An app-open ad older than this (hours since its load) is not shown on return to the app.
    float appOpenMaxAgeHours = 4.0f;
    /// Canvas units per density-independent pixel when sizing banner strips.
    float canvasUnitsPerDp = 1.5f;

    /// The full-screen house ad panel, its message line and its countdown line.
    Ref<Object> houseAdPanel;
    Ref<Text> houseAdMessage;
    Ref<Text> houseAdTimer;
    /// What the panel says for a plain and for a rewarded ad.
    std::string interstitialMessage;
    std::string rewardedMessage;

    // ---- AdNetwork ------------------------------------------------------------------------------
    /// The house ads carry a "Test ad" mark in test mode.
    void setTestMode(bool on) override { testMode_ = on; }
    int bannerSlotCount() const override { return static_cast<int>(banners.size()); }
    void showBanner(int slot) override;
    void hideBanner(int slot) override;
    bool bannerShowing(int slot) const override;
    int placementCount(FullScreenKind kind) const override;
    bool isLoaded(FullScreenKind kind, int placement) const override;
    bool canShow(FullScreenKind kind, int placement) const override;
    void load(FullScreenKind kind, int placement) override;
    bool show(FullScreenKind kind, int placement, std::function<void()> onReward = {}) override;
    bool fullScreenShowing() const override { return showing_.active; }

    // ---- operations (buttons, the app's lifecycle, scripts) ----------------------------------
    /// The house ad's close button: closes the full-screen ad now (a rewarded one grants nothing).
    void CloseAd();
    /// The app came back to the foreground: shows app-open placement 0 if it is loaded, younger
    /// than appOpenMaxAgeHours and no other full-screen ad is up.
    void AppForeground();

    /// Test ads requested by the game.
    bool testMode() const { return testMode_; }
    /// False when the low-memory switch keeps ads off on this device.
    bool adsAllowed() const;
    /// Real seconds left of the full-screen ad on screen (0 when none).
    float secondsLeft() const;
    /// The id a placement reports (the iOS unit id on iOS, the Android one elsewhere).
    static const std::string& unitId(const FullScreenPlacement& p);
    static const std::string& unitId(const BannerSlot& s);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void describe(Describer& d) override;

private:
    struct LoadState {
        bool loaded = false;
        bool loading = false;
        double readyAt = 0.0;   // real time the load completes
        double loadedAt = 0.0;  // real time it completed
    };
    struct BannerState {
        LoadState load;
        bool wanted = false;   // shown once loaded
        bool showing = false;
    };
    struct Showing {
        bool active = false;
        FullScreenKind kind = FullScreenKind::Interstitial;
        int placement = 0;
        double endsAt = 0.0;
        std::function<void()> onReward;
    };

    const std::vector<FullScreenPlacement>& placements(FullScreenKind kind) const;
    std::vector<LoadState>& states(FullScreenKind kind);
    const std::vector<LoadState>& states(FullScreenKind kind) const;
    bool validPlacement(FullScreenKind kind, int placement, const char* what) const;
    bool validSlot(int slot, const char* what) const;
    void startLoad(LoadState& s);
    bool finishLoad(LoadState& s);
    void putBannerUp(int slot);
    void layOutStrip(const BannerSlot& slot);
    void close(bool runToEnd);
    void updateTimerText();
    double now() const;
    void syncSizes();
    void hideIdle();

    bool testMode_ = false;
    std::vector<BannerState> bannerStates_;
    std::vector<LoadState> appOpenStates_, interstitialStates_, rewardedStates_, rewardedInterstitialStates_;
    Showing showing_;
    int lastTimerSecond_ = -1;
};

}  // namespace sky
