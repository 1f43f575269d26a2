/*
 * Ties one banner slot to the active state of its object through the ad facade; without a facade
 * both callbacks do nothing.
 */
#include "game/monetisation/AdEventManager.h"

#include "game/monetisation/AdsController.h"

void AdEventManager::onActivate() {
    if (auto* ads = AdsController::Instance.get()) ads->ShowBannerAd(bannerSlot);
}

void AdEventManager::onDeactivate() {
    if (auto* ads = AdsController::Instance.get()) ads->HideBannerAd(bannerSlot);
}

void AdEventManager::describe(sky::Describer& d) { d.field("bannerSlot", bannerSlot); }
