/*
 * Keeps the hide-then-show order for the instruction panel: other banners go before the two
 * inherited slots, 2 and 3 by default, are requested.
 */
#include "game/monetisation/InstructionAd.h"

#include "game/monetisation/AdsController.h"

void InstructionAd::onActivate() {
    auto* ads = AdsController::Instance.get();
    if (!ads) return;
    ads->HideAllBanners();
    ads->ShowBannerAd(firstSlot);
    ads->ShowBannerAd(secondSlot);
}

void InstructionAd::onDeactivate() {
    if (auto* ads = AdsController::Instance.get()) ads->HideAllBanners();
}

void InstructionAd::describe(sky::Describer& d) {
    d.field("firstSlot", firstSlot);
    d.field("secondSlot", secondSlot);
}
