#include "game/monetisation/RewardedButtonGuard.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/monetisation/AdsController.h"
#include "platform/ads/ad_network.h"

void RewardedButtonGuard::onStart() {
    auto* button = getComponent<sky::Button>();
    SKY_CHECK(button, fmt::format("RewardedButtonGuard on {}: no Button on this object", object().path()));
    button->interactable = false;
    // Checked once: the button offers the rewarded interstitial, so that is the placement asked about.
    const auto* ads = AdsController::Instance.get();
    if (!ads) return;
    // Without a rewarded placement the facade grants the reward at once, so the button works.
    if (ads->rewardsWithoutAds() || ads->network->isLoaded(sky::FullScreenKind::RewardedInterstitial, 0)) button->interactable = true;
}
