/*
 * Runs a timed overlay that swaps the ad banners while it shows. Activation restarts the count and
 * its sequence; at 100 the sequence deactivates the object, and onDeactivate then restores the
 * usual banner.
 */
#include "game/menus/FakeLoading.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/monetisation/AdsController.h"

namespace {
constexpr int kFull = 100;
}

void FakeLoading::onActivate() {
    count = 0;
    if (auto* ads = AdsController::Instance.get()) {
        ads->HideAllBanners();
        ads->ShowBannerAd(2);
        ads->ShowBannerAd(3);
    }
    startSequence(countUp());
}

void FakeLoading::onDeactivate() {
    if (auto* ads = AdsController::Instance.get()) {
        ads->HideAllBanners();
        ads->ShowBannerAd(1);
    }
}

void FakeLoading::onFrame() {
    if (rotateObj) rotateObj->transform().rotate(axis);
}

// The wait also follows the last step, so 100 % stays visible briefly; at 0.07 s a step the whole
// count takes about 7 seconds.
sky::Sequence FakeLoading::countUp() {
    while (count < kFull) {
        ++count;
        if (countText) countText->text = std::to_string(count) + " %";
        co_await sky::waitSeconds(stepSeconds);
    }
    object().setActive(false);
}

void FakeLoading::describe(sky::Describer& d) {
    SKY_REF(d, countText);
    d.field("count", count);
    d.field("stepSeconds", stepSeconds);
    SKY_REF(d, rotateObj);
    d.field("axis", axis);
}
