/*
 * Simulates an ad network with timers: a load is only a due time that onFrame() polls, and a
 * full-screen ad is a panel with an end time. Each configured banner or placement has a state at
 * the same index in a parallel list, and syncSizes() keeps the two lengths equal. A full-screen ad
 * goes from load() through finishLoad() to show(), then close() hands out the reward, tells the
 * listeners and starts the next load. Banners take the same loading steps but stay up until
 * hideBanner(), and their loaded ad is kept for the next show. The single showing_ record is what
 * limits full-screen ads to one at a time.
 */
#include "platform/ads/local_ad_network.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/analytics/analytics_log.h"
#include "platform/device.h"

namespace sky {

const char* kindName(FullScreenKind k) {
    switch (k) {
        case FullScreenKind::AppOpen: return "app-open";
        case FullScreenKind::Interstitial: return "interstitial";
        case FullScreenKind::Rewarded: return "rewarded";
        case FullScreenKind::RewardedInterstitial: return "rewarded-interstitial";
    }
    // Reached only by a value outside the enum; leaving out a default label lets compilers warn
    // when a new kind is not handled.
    return "?";
}

const char* positionName(BannerPosition p) {
    switch (p) {
        case BannerPosition::Top: return "Top";
        case BannerPosition::Bottom: return "Bottom";
        case BannerPosition::TopLeft: return "TopLeft";
        case BannerPosition::TopRight: return "TopRight";
        case BannerPosition::BottomLeft: return "BottomLeft";
        case BannerPosition::BottomRight: return "BottomRight";
        case BannerPosition::Center: return "Center";
    }
    return "?";
}

const char* sizeName(BannerSize s) {
    switch (s) {
        case BannerSize::Banner: return "Banner";
        case BannerSize::MediumRectangle: return "MediumRectangle";
        case BannerSize::IABBanner: return "IABBanner";
        case BannerSize::Leaderboard: return "Leaderboard";
        case BannerSize::adaptiveSize: return "adaptiveSize";
        case BannerSize::adaptiveCustomSize_500: return "adaptiveCustomSize_500";
        case BannerSize::collapsible: return "collapsible";
    }
    return "?";
}

namespace {

constexpr const char* kNetworkName = "house";

// Decides in show() whether the reward callback is kept and which message appears, and in
// updateTimerText() how the countdown is worded.
bool rewardedKind(FullScreenKind k) { return k == FullScreenKind::Rewarded || k == FullScreenKind::RewardedInterstitial; }

// Standard banner sizes in density-independent pixels; 0 width means the full screen width.
glm::vec2 bannerDp(BannerSize s) {
    switch (s) {
        case BannerSize::Banner: return {320, 50};
        case BannerSize::MediumRectangle: return {300, 250};
        case BannerSize::IABBanner: return {468, 60};
        case BannerSize::Leaderboard: return {728, 90};
        case BannerSize::adaptiveSize: return {0, 50};
        case BannerSize::adaptiveCustomSize_500: return {500, 50};
        case BannerSize::collapsible: return {0, 50};
    }
    return {320, 50};
}

// Anchor (and pivot) of a banner position on its canvas.
glm::vec2 bannerAnchor(BannerPosition p) {
    // x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. Using
    // the same point as pivot keeps the strip inside the canvas edge it is anchored to.
    switch (p) {
        case BannerPosition::Top: return {0.5f, 1.0f};
        case BannerPosition::Bottom: return {0.5f, 0.0f};
        case BannerPosition::TopLeft: return {0.0f, 1.0f};
        case BannerPosition::TopRight: return {1.0f, 1.0f};
        case BannerPosition::BottomLeft: return {0.0f, 0.0f};
        case BannerPosition::BottomRight: return {1.0f, 0.0f};
        case BannerPosition::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 0.0f};
}

}  // namespace

// ---- set-up ------------------------------------------------------------------------------------

void LocalAdNetwork::onCreate() { hideIdle(); }

void LocalAdNetwork::hideIdle() {
    // Whatever is not on screen starts hidden (an ad asked for before the first frame stays up).
    syncSizes();
    if (houseAdPanel && !showing_.active) houseAdPanel->setActive(false);
    for (std::size_t i = 0; i < banners.size(); ++i)
        if (banners[i].strip && !bannerStates_[i].showing) banners[i].strip->setActive(false);
}

void LocalAdNetwork::onStart() {
    // Repeats the pass made in onCreate(), so a panel or strip switched on in between with no ad
    // behind it goes off too.
    hideIdle();
    // A network loads its full-screen placements as soon as it is up.
    for (auto kind : {FullScreenKind::AppOpen, FullScreenKind::Interstitial, FullScreenKind::Rewarded,
                      FullScreenKind::RewardedInterstitial})
        for (int i = 0; i < placementCount(kind); ++i) load(kind, i);
}

// Resizing keeps the states of existing entries and gives new ones an empty state. Growth can move
// the elements, so take a reference to a state only after this call.
void LocalAdNetwork::syncSizes() {
    bannerStates_.resize(banners.size());
    appOpenStates_.resize(appOpenAds.size());
    interstitialStates_.resize(interstitials.size());
    rewardedStates_.resize(rewardedAds.size());
    rewardedInterstitialStates_.resize(rewardedInterstitials.size());
}

// Unscaled time lets loads and ad countdowns go on while the game is paused with a time scale of
// 0.
double LocalAdNetwork::now() const { return world().time().unscaledTime; }

bool LocalAdNetwork::adsAllowed() const {
    if (!lowMemoryCheck) return true;
    const long long mb = deviceMemoryMB >= 0 ? deviceMemoryMB : deviceMemoryMegabytes();
    // A device exactly at the limit passes: with minimumMemoryGB 1.5 the limit is 1536 MB, so 1536
    // gets ads and 1500 does not.
    return static_cast<double>(mb) >= static_cast<double>(minimumMemoryGB) * 1024.0;
}

const std::string& LocalAdNetwork::unitId(const FullScreenPlacement& p) { return kIsIos ? p.iosUnitId : p.androidUnitId; }
const std::string& LocalAdNetwork::unitId(const BannerSlot& s) { return kIsIos ? s.iosUnitId : s.androidUnitId; }

// ---- loading ------------------------------------------------------------------------------------

void LocalAdNetwork::startLoad(LoadState& s) {
    // Repeated requests must not push readyAt back, or a caller asking every frame would keep the
    // load from ever finishing.
    if (s.loaded || s.loading) return;
    s.loading = true;
    // A negative loadSeconds counts as 0; even then the ad is ready only at the next finishLoad()
    // poll.
    s.readyAt = now() + std::max(0.0f, loadSeconds);
}

bool LocalAdNetwork::finishLoad(LoadState& s) {
    // True is returned only by the one poll in which a load ends with an ad, so callers can act on
    // it once. The small tolerance stops rounding in the time sums from delaying a due load by a
    // frame.
    if (!s.loading || now() + 1e-7 < s.readyAt) return false;
    s.loading = false;
    // No fill and the low-memory switch both come back as an empty load; a later request retries.
    s.loaded = !noFill && adsAllowed();
    if (s.loaded) s.loadedAt = now();
    return s.loaded;
}

void LocalAdNetwork::onFrame() {
    syncSizes();
    for (auto* v : {&appOpenStates_, &interstitialStates_, &rewardedStates_, &rewardedInterstitialStates_})
        for (auto& s : *v) finishLoad(s);
    for (int i = 0; i < bannerSlotCount(); ++i) {
        auto& b = bannerStates_[static_cast<std::size_t>(i)];
        // A slot hidden during its load still finishes loading; with wanted cleared it stays off
        // screen, and a later showBanner() puts it up at once.
        if (finishLoad(b.load) && b.wanted) putBannerUp(i);
        else if (!b.load.loading && !b.load.loaded && b.wanted) b.wanted = false;  // empty load: give up this show
    }
    if (showing_.active) {
        // The only call that passes true: a reward can come only from the timer running out, not
        // from the close button.
        if (now() + 1e-7 >= showing_.endsAt) close(true);
        else updateTimerText();
    }
}

// ---- banners ------------------------------------------------------------------------------------

bool LocalAdNetwork::validSlot(int slot, const char* what) const {
    // Guards the indexing in showBanner() and hideBanner(); `what` is the caller's name for the
    // message.
    SKY_CHECK(slot >= 0 && slot < bannerSlotCount(),
              fmt::format("LocalAdNetwork.{}: banner slot {} is not configured ({} slots)", what, slot, bannerSlotCount()), false);
    return true;
}

void LocalAdNetwork::showBanner(int slot) {
    syncSizes();
    if (!validSlot(slot, "showBanner")) return;
    auto& b = bannerStates_[static_cast<std::size_t>(slot)];
    // A repeated call stops here, so putBannerUp() does not report a second impression for a strip
    // already on screen.
    if (b.showing) return;
    // onFrame() reads this flag when the load completes. If the load comes back empty the flag is
    // cleared, and showBanner() has to be called again.
    b.wanted = true;
    if (b.load.loaded) putBannerUp(slot);
    else startLoad(b.load);
}

void LocalAdNetwork::hideBanner(int slot) {
    syncSizes();
    if (!validSlot(slot, "hideBanner")) return;
    auto& b = bannerStates_[static_cast<std::size_t>(slot)];
    // Cleared before the showing test, so a show still waiting for its load is cancelled as well.
    b.wanted = false;
    if (!b.showing) return;
    b.showing = false;
    if (auto& strip = banners[static_cast<std::size_t>(slot)].strip) strip->setActive(false);
}

bool LocalAdNetwork::bannerShowing(int slot) const {
    // Tested against the state list, not the configured one, because a const method cannot call
    // syncSizes(); a slot added since the last sync reads as not showing.
    return slot >= 0 && static_cast<std::size_t>(slot) < bannerStates_.size() && bannerStates_[static_cast<std::size_t>(slot)].showing;
}

// Needs a valid slot and lists already in step. A slot without a strip still counts as showing and
// reports its impression.
void LocalAdNetwork::putBannerUp(int slot) {
    auto& b = bannerStates_[static_cast<std::size_t>(slot)];
    const BannerSlot& cfg = banners[static_cast<std::size_t>(slot)];
    b.showing = true;
    if (cfg.strip) {
        // Laid out at each show and before the strip turns on, so a changed size or position takes
        // effect the next time the banner goes up.
        layOutStrip(cfg);
        cfg.strip->setActive(true);
    }
    if (auto* log = findAnalyticsLog(world())) log->sendAdEvent("banner", kNetworkName, unitId(cfg));
}

void LocalAdNetwork::layOutStrip(const BannerSlot& slot) {
    auto* rt = slot.strip->getComponent<RectTransform>();
    if (!rt) return;
    const glm::vec2 dp = bannerDp(slot.size);
    const glm::vec2 anchor = bannerAnchor(slot.position);
    // With canvasUnitsPerDp 1.5, a 320 x 50 banner becomes 480 x 75 canvas units.
    const glm::vec2 size = dp * canvasUnitsPerDp;
    if (dp.x <= 0.0f) {
        // Adaptive and collapsible banners span the screen's width.
        rt->anchorMin = {0.0f, anchor.y};
        rt->anchorMax = {1.0f, anchor.y};
        rt->pivot = anchor;
        // The width is 0 here because the anchors at x 0 and 1 already stretch the strip across;
        // only the height is taken from the size, 75 units for 50 dp at 1.5.
        rt->sizeDelta = {0.0f, size.y};
        rt->anchoredPosition = {0.0f, 0.0f};
    } else {
        rt->place(anchor, size, {0.0f, 0.0f}, anchor);
    }
}

// ---- full-screen ads ----------------------------------------------------------------------------

const std::vector<FullScreenPlacement>& LocalAdNetwork::placements(FullScreenKind kind) const {
    switch (kind) {
        case FullScreenKind::AppOpen: return appOpenAds;
        case FullScreenKind::Interstitial: return interstitials;
        case FullScreenKind::Rewarded: return rewardedAds;
        case FullScreenKind::RewardedInterstitial: return rewardedInterstitials;
    }
    // The fallback must match the one in states(), so that an index checked against this list also
    // fits the state list.
    return interstitials;
}

std::vector<LocalAdNetwork::LoadState>& LocalAdNetwork::states(FullScreenKind kind) {
    switch (kind) {
        case FullScreenKind::AppOpen: return appOpenStates_;
        case FullScreenKind::Interstitial: return interstitialStates_;
        case FullScreenKind::Rewarded: return rewardedStates_;
        case FullScreenKind::RewardedInterstitial: return rewardedInterstitialStates_;
    }
    return interstitialStates_;
}

const std::vector<LocalAdNetwork::LoadState>& LocalAdNetwork::states(FullScreenKind kind) const {
    // The cast changes nothing in the object: the non-const overload only picks which member to
    // return.
    return const_cast<LocalAdNetwork*>(this)->states(kind);
}

int LocalAdNetwork::placementCount(FullScreenKind kind) const { return static_cast<int>(placements(kind).size()); }

bool LocalAdNetwork::validPlacement(FullScreenKind kind, int placement, const char* what) const {
    SKY_CHECK(placement >= 0 && placement < placementCount(kind),
              fmt::format("LocalAdNetwork.{}: {} placement {} is not configured ({} placements)", what, kindName(kind),
                          placement, placementCount(kind)),
              false);
    return true;
}

bool LocalAdNetwork::isLoaded(FullScreenKind kind, int placement) const {
    const auto& v = states(kind);
    return placement >= 0 && static_cast<std::size_t>(placement) < v.size() && v[static_cast<std::size_t>(placement)].loaded;
}

bool LocalAdNetwork::canShow(FullScreenKind kind, int placement) const {
    // adsAllowed() is asked again although finishLoad() did so, because the low-memory switch may
    // have been turned on after the ad loaded.
    return isLoaded(kind, placement) && !showing_.active && adsAllowed();
}

void LocalAdNetwork::load(FullScreenKind kind, int placement) {
    syncSizes();
    if (!validPlacement(kind, placement, "load")) return;
    startLoad(states(kind)[static_cast<std::size_t>(placement)]);
}

bool LocalAdNetwork::show(FullScreenKind kind, int placement, std::function<void()> onReward) {
    syncSizes();
    if (!validPlacement(kind, placement, "show")) return false;
    // A refusal starts no load. After an empty load the caller has to use load() before a show can
    // succeed.
    if (!canShow(kind, placement)) return false;  // not loaded, or another full-screen ad is up
    auto& s = states(kind)[static_cast<std::size_t>(placement)];
    s.loaded = false;  // an ad is shown once
    // A negative adSeconds counts as 0, which closes the ad at the next onFrame(). For kinds
    // without a reward the callback is dropped here, so close() has nothing to run.
    showing_ = Showing{true, kind, placement, now() + std::max(0.0f, adSeconds),
                       rewardedKind(kind) ? std::move(onReward) : std::function<void()>{}};
    // No countdown value equals -1, so the updateTimerText() call below writes the text even if
    // the previous ad ended on the same number.
    lastTimerSecond_ = -1;
    if (houseAdMessage) houseAdMessage->text = rewardedKind(kind) ? rewardedMessage : interstitialMessage;
    updateTimerText();
    if (houseAdPanel) houseAdPanel->setActive(true);
    if (kind == FullScreenKind::RewardedInterstitial)
        if (auto* log = findAnalyticsLog(world()))
            log->sendAdEvent(kindName(kind), kNetworkName, unitId(placements(kind)[static_cast<std::size_t>(placement)]));
    // Sent last, so a listener that asks fullScreenShowing() gets true and finds the panel already
    // set up.
    notifyFullScreen(true);
    return true;
}

float LocalAdNetwork::secondsLeft() const {
    if (!showing_.active) return 0.0f;
    return static_cast<float>(std::max(0.0, showing_.endsAt - now()));
}

void LocalAdNetwork::updateTimerText() {
    if (!houseAdTimer) return;
    // Rounds up, so 4.2 s left reads 5 and the last second reads 1. The small subtraction keeps a
    // value a hair above 4 from showing as 5.
    const int left = static_cast<int>(std::ceil(secondsLeft() - 1e-6f));
    // onFrame() calls this every frame of an ad; the text is rebuilt only when the whole second
    // changes.
    if (left == lastTimerSecond_) return;
    lastTimerSecond_ = left;
    const bool rewarded = rewardedKind(showing_.kind);
    houseAdTimer->text = fmt::format("{}{} {}", testMode_ ? "Test ad - " : "", rewarded ? "Reward in" : "Closes in", left);
}

void LocalAdNetwork::CloseAd() {
    // A second press after the ad has closed does nothing, so listeners get no extra close notice.
    if (!showing_.active) return;
    close(false);
}

void LocalAdNetwork::close(bool runToEnd) {
    // The record is moved out and showing_ reset before any callback runs. The reward and the
    // listeners then see no ad up, and the local copy keeps the callback alive and remembers which
    // placement to reload.
    Showing done = std::move(showing_);
    showing_ = Showing{};
    if (houseAdPanel) houseAdPanel->setActive(false);
    // The reward comes before the close notice, as networks report them.
    if (runToEnd && grantRewards && done.onReward) done.onReward();
    notifyFullScreen(false);
    load(done.kind, done.placement);  // ready for the next request
}

void LocalAdNetwork::AppForeground() {
    // Passing both tests means appOpenStates_[0] exists and holds a loaded ad, which the age check
    // below relies on.
    if (placementCount(FullScreenKind::AppOpen) == 0 || !canShow(FullScreenKind::AppOpen, 0)) return;
    const double age = now() - appOpenStates_[0].loadedAt;
    // At 4 hours the limit is 14400 s; an ad exactly that old is still shown.
    if (age > static_cast<double>(appOpenMaxAgeHours) * 3600.0) {
        // The flag has to be cleared before load(), since startLoad() ignores a placement that
        // still counts as loaded.
        appOpenStates_[0].loaded = false;  // stale: fetch a fresh one for next time
        load(FullScreenKind::AppOpen, 0);
        return;
    }
    show(FullScreenKind::AppOpen, 0);
}

void LocalAdNetwork::describe(Describer& d) {
    d.field("loadSeconds", loadSeconds);
    d.field("noFill", noFill);
    d.field("adSeconds", adSeconds);
    d.field("grantRewards", grantRewards);
    d.field("lowMemoryCheck", lowMemoryCheck);
    d.field("minimumMemoryGB", minimumMemoryGB);
    d.field("appOpenMaxAgeHours", appOpenMaxAgeHours);
    d.field("canvasUnitsPerDp", canvasUnitsPerDp);
    SKY_REF(d, houseAdPanel);
    d.op("CloseAd", &LocalAdNetwork::CloseAd);
    d.op("AppForeground", &LocalAdNetwork::AppForeground);
}

}  // namespace sky
