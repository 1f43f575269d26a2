#pragma once
// The ad facade: everything the game asks of ads goes through AdsController::Instance, which drives
// the ad network adapter (an sky::AdNetwork on the same scene object). One facade lives for the
// whole run: the first one created survives scene loads and later duplicates remove themselves.
#include <functional>
#include <vector>

#include "engine/core/object.h"

namespace sky {
class AdNetwork;
class Text;
}  // namespace sky

class AdsController : public sky::Component {
    SKY_COMPONENT(AdsController)
public:
    /// A continuation or reward callback: a method of the calling component (see adCallback).
    using Callback = std::function<void()>;

    /// The loading-ad countdown panel and how it behaves.
    struct _loadingAdStuff {
        sky::Ref<sky::Object> _Timer_Panel;
        sky::Ref<sky::Object> _BackGround;
        sky::Ref<sky::Text> _CountdownDisplay;
        int _CountdownTime = 5;
        bool ShowWhenLoaded = false;
        bool ShowBackground = true;
        bool PauseTimeScale = true;
    };

    static inline sky::Ref<AdsController> Instance;

    bool TestMode = true;
    bool DebugMode = false;
    bool IsFromSplash = true;
    _loadingAdStuff _LoadingAdStuff;
    /// Real seconds between the interstitial and the continuation (the panel stays up meanwhile).
    float continuationDelay = 0.15f;
    /// The ad network adapter; when unset, the AdNetwork on this object.
    sky::Ref<sky::AdNetwork> network;
    /// Shown for rewardNoticeSeconds (real time) when a reward is granted without an ad, because
    /// no rewarded placement is configured.
    sky::Ref<sky::Object> rewardNotice;
    float rewardNoticeSeconds = 2.5f;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;
    void onStart() override;
    void onDestroy() override;
    void describe(sky::Describer& d) override;

    /// Shows banner slot `slot` (loaded first if needed); while a full-screen ad is up it shows
    /// when the ad closes.
    void ShowBannerAd(int slot);
    /// Hides banner slot `slot`.
    void HideBannerAd(int slot);
    /// Hides every configured banner slot, in slot order.
    void HideAllBanners();
    /// Interstitial placement 0 at once if it is ready; otherwise asks for a load and shows nothing.
    void ShowInterstitialAd();
    /// The loading-ad countdown, then interstitial placement 0 if it is ready.
    void ShowInterstitialAd_Loading();
    /// As above, then `continuation`, which always runs: after the countdown whether or not an ad
    /// was shown, and at once when no interstitial placement is configured.
    void ShowInterstitialAd_Loading(Callback continuation);
    /// Rewarded-interstitial placement 0; `onReward` runs once if the player earns the reward.
    /// Not ready: asks for a load. Another full-screen ad up: nothing. No placement configured
    /// (a build without an ad partner): the reward at once, with rewardNotice saying so.
    void ShowRewardedInterstitialAd(Callback onReward);
    /// True when rewards come without an ad (no rewarded-interstitial placement is configured).
    bool rewardsWithoutAds() const;

    /// Number of loading-ad countdowns under way.
    int countdownsRunning() const { return countdowns_; }

private:
    sky::Sequence loadingCountdown(Callback continuation);
    sky::Sequence showRewardNotice();
    void onFullScreen(bool opened);
    void status(std::string_view message) const;
    bool isInstance() const { return Instance == this; }

    int fullScreenListener_ = 0;
    std::vector<int> restoreAfterFullScreen_;  // banner slots to show when the full-screen ad closes
    int countdowns_ = 0;
    int notices_ = 0;  // reward notices under way: the last one to end hides it
};

/// A callback for the facade that calls `method` on `target`, or does nothing once `target` has
/// been destroyed (a scene reload during a countdown must not call into a dead component).
template <class C>
AdsController::Callback adCallback(C& target, void (C::*method)()) {
    return [ref = sky::Ref<C>(target), method] {
        if (C* c = ref.get()) (c->*method)();
    };
}
