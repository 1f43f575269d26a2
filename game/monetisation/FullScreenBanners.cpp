/*
 * Clears the banners before asking for its two slots, so the pair replaces whatever was up;
 * closing clears them again, and without an AdsController neither callback does anything.
 */
#include "game/monetisation/FullScreenBanners.h"

#include "game/monetisation/AdsController.h"

void FullScreenBanners::onActivate() {
    auto* ads = AdsController::Instance.get();
    if (!ads) return;
    ads->HideAllBanners();
    ads->ShowBannerAd(firstSlot);
    ads->ShowBannerAd(secondSlot);
}

void FullScreenBanners::onDeactivate() {
    if (auto* ads = AdsController::Instance.get()) ads->HideAllBanners();
}

void FullScreenBanners::describe(sky::Describer& d) {
    SKY_FIELD(d, firstSlot);
    SKY_FIELD(d, secondSlot);
}
