/*
 * Clears every banner before showing its two slots, so no others remain beside the pair; on
 * deactivation it hides all banners, not just its own.
 */
#include "game/monetisation/FailCompletePanelADs.h"

#include "game/monetisation/AdsController.h"

void FailCompletePanelADs::onActivate() {
    auto* ads = AdsController::Instance.get();
    if (!ads) return;
    ads->HideAllBanners();
    ads->ShowBannerAd(firstSlot);
    ads->ShowBannerAd(secondSlot);
}

void FailCompletePanelADs::onDeactivate() {
    if (auto* ads = AdsController::Instance.get()) ads->HideAllBanners();
}

void FailCompletePanelADs::describe(sky::Describer& d) {
    d.field("firstSlot", firstSlot);
    d.field("secondSlot", secondSlot);
}
