/*
 * Stands between the game and the ad network for banners, interstitials and rewarded ads. One
 * instance outlives scene loads, and a copy from a reloaded scene destroys itself. While active,
 * it listens for full-screen ads: the banners showing are hidden when one opens and shown again
 * when it closes, through a restore list that the banner calls also edit. When there is no network
 * or placement, continuations and rewards run at once, so the game is not held up by a missing ad.
 */
#include "game/monetisation/AdsController.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "platform/ads/ad_network.h"

namespace {
constexpr int kPlacement = 0;  // the game always uses the first interstitial and rewarded placement
}

void AdsController::onCreate() {
    if (Instance && Instance != this) {
        // The facade of an earlier scene load stays; this copy from the reloaded scene goes.
        world().destroy(object());
        return;
    }
    Instance = this;
    world().keepOnLoad(object());
    if (!network) network = getComponent<sky::AdNetwork>();
    if (network) network->setTestMode(TestMode);
    else sky::logWarning("AdsController on {}: no ad network adapter; no ad will ever be ready", object().path());
}

void AdsController::onActivate() {
    // The handle doubles as the "already listening" flag, so a repeated activation does not
    // register twice, and a surplus copy never listens.
    if (!isInstance() || !network || fullScreenListener_) return;
    fullScreenListener_ = network->listenFullScreen([this](bool opened) { onFullScreen(opened); });
}

void AdsController::onDeactivate() {
    if (fullScreenListener_ && network) network->unlistenFullScreen(fullScreenListener_);
    // Zeroing the handle makes a second call harmless, which matters because onDestroy calls this
    // too.
    fullScreenListener_ = 0;
}

void AdsController::onStart() {
    if (!isInstance()) return;
    if (_LoadingAdStuff._Timer_Panel) _LoadingAdStuff._Timer_Panel->setActive(false);
}

void AdsController::onDestroy() {
    onDeactivate();
    // A surplus copy being destroyed must leave the pointer to the surviving instance alone.
    if (Instance == this) Instance = nullptr;
}

void AdsController::status(std::string_view message) const {
    if (DebugMode) sky::logInfo("{}", message);
}

// ---- banners --------------------------------------------------------------------------------------

void AdsController::ShowBannerAd(int slot) {
    if (!network) return status("AdsController: no ad network; banner not shown");
    // A build without banner placements has nothing to show there (not a fault of the caller).
    if (slot < 0 || slot >= network->bannerSlotCount()) return status("AdsController: no banner slot configured");
    if (network->fullScreenShowing()) {
        // Banners stay off while a full-screen ad covers the screen; this one comes with the rest.
        if (std::find(restoreAfterFullScreen_.begin(), restoreAfterFullScreen_.end(), slot) == restoreAfterFullScreen_.end())
            restoreAfterFullScreen_.push_back(slot);
        return;
    }
    network->showBanner(slot);
}

void AdsController::HideBannerAd(int slot) {
    // Taken off the restore list first, so a banner hidden while an ad covers the screen does not
    // come back when the ad closes.
    std::erase(restoreAfterFullScreen_, slot);
    if (network && slot >= 0 && slot < network->bannerSlotCount()) network->hideBanner(slot);
}

void AdsController::HideAllBanners() {
    if (!network) return;
    const int n = network->bannerSlotCount();
    // Going through HideBannerAd also cancels the pending restore of each slot.
    for (int i = 0; i < n; ++i) HideBannerAd(i);
}

void AdsController::onFullScreen(bool opened) {
    if (opened) {
        const int n = network->bannerSlotCount();
        for (int i = 0; i < n; ++i)
            if (network->bannerShowing(i)) {
                network->hideBanner(i);
                // ShowBannerAd may have queued this slot already; a second entry would show it
                // twice on closing.
                if (std::find(restoreAfterFullScreen_.begin(), restoreAfterFullScreen_.end(), i) == restoreAfterFullScreen_.end())
                    restoreAfterFullScreen_.push_back(i);
            }
        status("AdsController: full-screen ad opened; banners hidden");
    } else {
        // The list is emptied before the banners are shown, so the next ad starts from a fresh one
        // and a change made meanwhile cannot disturb this loop.
        const auto slots = std::exchange(restoreAfterFullScreen_, {});
        for (int slot : slots) network->showBanner(slot);
        status("AdsController: full-screen ad closed; banners restored");
    }
}

// ---- interstitials --------------------------------------------------------------------------------

void AdsController::ShowInterstitialAd() {
    if (!network || network->placementCount(sky::FullScreenKind::Interstitial) == 0)
        return status("_InterstitialAdUnit is Null");
    if (network->canShow(sky::FullScreenKind::Interstitial, kPlacement)) {
        network->show(sky::FullScreenKind::Interstitial, kPlacement);
        return status("AdsController: interstitial shown");
    }
    // The request is not queued: the load only prepares an ad for a later call.
    if (!network->isLoaded(sky::FullScreenKind::Interstitial, kPlacement)) network->load(sky::FullScreenKind::Interstitial, kPlacement);
    status("AdsController: interstitial not ready");
}

// Passes an empty continuation, which makes the countdown simply close its panel at the end.
void AdsController::ShowInterstitialAd_Loading() { ShowInterstitialAd_Loading(Callback{}); }

void AdsController::ShowInterstitialAd_Loading(Callback continuation) {
    if (!network || network->placementCount(sky::FullScreenKind::Interstitial) == 0) {
        status("_InterstitialAdUnit is Null");
        // Every caller moves on only through its continuation (level entry, pause, level end):
        // without a placement there is no countdown, so it runs now rather than never.
        if (continuation) continuation();
        return;
    }
    // An inactive object runs no countdown, but the continuation still has to run or the caller
    // would wait for good.
    if (!object().activeInHierarchy()) {
        status("AdsController: inactive; no countdown");
        if (continuation) continuation();
        return;
    }
    startSequence(loadingCountdown(std::move(continuation)));
}

sky::Sequence AdsController::loadingCountdown(Callback continuation) {
    struct Running {  // counts this countdown for as long as it lives, however it ends
        int& n;
        explicit Running(int& c) : n(c) { ++n; }
        ~Running() { --n; }
    } running(countdowns_);

    auto& s = _LoadingAdStuff;
    auto& clock = world().time();
    const auto kind = sky::FullScreenKind::Interstitial;
    auto display = [&s](const std::string& t) {
        if (s._CountdownDisplay) s._CountdownDisplay->text = t;
    };

    if (s._Timer_Panel) s._Timer_Panel->setActive(true);
    if (s._BackGround) s._BackGround->setActive(s.ShowBackground);
    // A scale of 0 freezes scaled game time; the countdown goes on because its waits use real
    // seconds.
    clock.timeScale = s.PauseTimeScale ? 0.0f : 1.0f;
    if (network && !network->isLoaded(kind, kPlacement)) network->load(kind, kPlacement);

    // With a count of 3 the display reads 3, 2, 1 for a second each, then 0. A count of 0 or less
    // skips the loop and tries the ad at once.
    int t = s._CountdownTime;
    while (t > 0) {
        display(std::to_string(t));
        co_await sky::waitRealSeconds(1.0f);
        // Tested after the wait, so even an ad that is already loaded leaves the first number up
        // for a full second.
        if (s.ShowWhenLoaded && network && network->isLoaded(kind, kPlacement)) t = 0;
        else t -= 1;
    }
    display("0");

    // The network is tested again because the object may have changed during the waits. `shown` is
    // true only if the network accepted the ad.
    const bool shown = network && network->canShow(kind, kPlacement) && network->show(kind, kPlacement);
    status(shown ? "AdsController: interstitial shown after the countdown" : "AdsController: no interstitial ready after the countdown");
    // Time runs again before the continuation, so a time scale that the continuation sets is not
    // overwritten here.
    clock.timeScale = 1.0f;
    if (!continuation) {
        if (s._Timer_Panel) s._Timer_Panel->setActive(false);
        co_return;
    }
    // The panel stays up through this delay and is hidden just before the continuation takes over.
    co_await sky::waitRealSeconds(continuationDelay);
    if (s._Timer_Panel) s._Timer_Panel->setActive(false);
    continuation();
}

// ---- rewarded -------------------------------------------------------------------------------------

bool AdsController::rewardsWithoutAds() const {
    return !network || network->placementCount(sky::FullScreenKind::RewardedInterstitial) == 0;
}

void AdsController::ShowRewardedInterstitialAd(Callback onReward) {
    const auto kind = sky::FullScreenKind::RewardedInterstitial;
    if (rewardsWithoutAds()) {
        // With no ad to watch, nothing an ad would unlock stays locked: the reward comes now.
        status("_RewardedInterstitialAdUnit is Null");
        // The notice is optional and needs an active object; the reward below depends on neither.
        if (rewardNotice && object().activeInHierarchy()) startSequence(showRewardNotice());
        if (onReward) onReward();
        return;
    }
    if (network->fullScreenShowing()) return status("AdsController: another full-screen ad is showing");
    // The callback is dropped here, so the player gets no reward from this request and has to ask
    // again once the ad is loaded.
    if (!network->isLoaded(kind, kPlacement)) {
        network->load(kind, kPlacement);
        return status("AdsController: rewarded interstitial not ready; loading");
    }
    // The callback is handed to the network and not run here; a refused show logs nothing.
    if (network->show(kind, kPlacement, std::move(onReward))) status("AdsController: rewarded interstitial shown");
}

sky::Sequence AdsController::showRewardNotice() {
    // Counts overlapping notices so that the last one to end hides the panel. With a 3 second
    // notice and a second reward 1 second later, the first ends with the count at 1 and the panel
    // stays until second 4.
    ++notices_;
    rewardNotice->setActive(true);
    co_await sky::waitRealSeconds(rewardNoticeSeconds);
    if (--notices_ == 0 && rewardNotice) rewardNotice->setActive(false);
}

void AdsController::describe(sky::Describer& d) {
    d.field("TestMode", TestMode);
    d.field("DebugMode", DebugMode);
    d.field("IsFromSplash", IsFromSplash);
    d.field("_LoadingAdStuff._Timer_Panel", _LoadingAdStuff._Timer_Panel);
    d.field("_LoadingAdStuff._BackGround", _LoadingAdStuff._BackGround);
    d.field("_LoadingAdStuff._CountdownDisplay", _LoadingAdStuff._CountdownDisplay);
    d.field("_LoadingAdStuff._CountdownTime", _LoadingAdStuff._CountdownTime);
    d.field("_LoadingAdStuff.ShowWhenLoaded", _LoadingAdStuff.ShowWhenLoaded);
    d.field("_LoadingAdStuff.ShowBackground", _LoadingAdStuff.ShowBackground);
    d.field("_LoadingAdStuff.PauseTimeScale", _LoadingAdStuff.PauseTimeScale);
    d.field("continuationDelay", continuationDelay);
    d.field("rewardNotice", rewardNotice);
    d.field("rewardNoticeSeconds", rewardNoticeSeconds);
    d.op("ShowBannerAd", &AdsController::ShowBannerAd);
    d.op("HideBannerAd", &AdsController::HideBannerAd);
    d.op("HideAllBanners", &AdsController::HideAllBanners);
    d.op("ShowInterstitialAd", &AdsController::ShowInterstitialAd);
    // The cast picks the overload without arguments; the bare name would be ambiguous.
    d.op("ShowInterstitialAd_Loading", static_cast<void (AdsController::*)()>(&AdsController::ShowInterstitialAd_Loading));
}
