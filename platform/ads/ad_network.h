#pragma once
// AdNetwork: what the game's ad facade needs from an ad network SDK. The local house-ad network
// implements it; a real SDK adapter can take its place on the same object without the game
// noticing. Every call returns at once; notifications come on the main thread.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace sky {

/// The kinds of full-screen ads.
enum class FullScreenKind { AppOpen, Interstitial, Rewarded, RewardedInterstitial };

/// Banner sizes the networks offer.
enum class BannerSize { Banner, MediumRectangle, IABBanner, Leaderboard, adaptiveSize, adaptiveCustomSize_500, collapsible };

/// Where a banner sits on the screen.
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// Readable names ("interstitial", "Bottom", ...) for logs and analytics.
const char* kindName(FullScreenKind k);
const char* positionName(BannerPosition p);
const char* sizeName(BannerSize s);

class AdNetwork : public Component {
public:
    /// Asks for test ads (true) or live ads.
    virtual void setTestMode(bool on) = 0;

    /// Number of configured banner slots.
    virtual int bannerSlotCount() const = 0;
    /// Shows slot `slot`, loading it first when needed (then it shows once loaded); a bad slot logs.
    virtual void showBanner(int slot) = 0;
    /// Hides slot `slot` (also cancels a show waiting for its load); a bad slot logs.
    virtual void hideBanner(int slot) = 0;
    /// True while slot `slot` is on screen; false for a bad slot.
    virtual bool bannerShowing(int slot) const = 0;

    /// Number of configured placements of a full-screen kind.
    virtual int placementCount(FullScreenKind kind) const = 0;
    /// True when the placement holds a loaded ad; false for a bad placement.
    virtual bool isLoaded(FullScreenKind kind, int placement) const = 0;
    /// True when the placement's ad is loaded and may be shown now (no other full-screen ad up).
    virtual bool canShow(FullScreenKind kind, int placement) const = 0;
    /// Requests a load; ignored while one is under way or the ad is loaded; a bad placement logs.
    virtual void load(FullScreenKind kind, int placement) = 0;
    /// Shows the placement's ad; `onReward` runs once if the player earns the reward (rewarded
    /// kinds only). False, and nothing shown, when it cannot be shown now.
    virtual bool show(FullScreenKind kind, int placement, std::function<void()> onReward = {}) = 0;
    /// True while any full-screen ad is on screen.
    virtual bool fullScreenShowing() const = 0;

    /// Listens to full-screen ads opening (true) and closing (false); returns an id for unlisten().
    int listenFullScreen(std::function<void(bool opened)> handler) {
        listeners_.emplace_back(++nextListener_, std::move(handler));
        return nextListener_;
    }
    /// Stops one listener.
    void unlistenFullScreen(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }

protected:
    /// Tells every listener that a full-screen ad opened or closed.
    void notifyFullScreen(bool opened) {
        const auto copy = listeners_;  // a listener may unlisten while we walk
        for (const auto& l : copy) l.second(opened);
    }

private:
    std::vector<std::pair<int, std::function<void(bool)>>> listeners_;
    int nextListener_ = 0;
};

}  // namespace sky
