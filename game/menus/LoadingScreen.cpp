/*
 * Drives a loading screen whose percentage is a timer and measures no real loading. Activation
 * resets the count and picks one of two sequences by scene index; both count to 100 and then act.
 * The spinner turns independently each frame. Banners are touched only outside the splash scene.
 */
#include "game/menus/LoadingScreen.h"

#include <string>

#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"
#include "game/menus/MenuScript.h"
#include "game/monetisation/AdsController.h"
#include "game/progress/ProgressKeys.h"

namespace {
// The count runs from 1 to this.
constexpr int kFull = 100;

bool inSplash(const sky::World& w) { return w.activeSceneIndex() == 0; }
}  // namespace

// The counter is a member shared by both sequences, so it is reset before either starts.
void LoadingScreen::onActivate() {
    count = 0;
    if (!inSplash(world())) {
        startSequence(gameSceneCount());
        if (auto* ads = AdsController::Instance.get()) {
            ads->HideAllBanners();
            ads->ShowBannerAd(2);
            ads->ShowBannerAd(3);
        }
    } else {
        startSequence(splashCount());
    }
}

void LoadingScreen::onDeactivate() {
    if (inSplash(world())) return;
    if (auto* ads = AdsController::Instance.get()) ads->HideAllBanners();
}

void LoadingScreen::onFrame() {
    if (rotateObj) rotateObj->transform().rotate(axis);
}

void LoadingScreen::showCount() {
    if (countText) countText->text = std::to_string(count) + " %";
}

// At 0.02 s a step the count takes about 2 seconds. Then loadScene wins over everything else;
// otherwise the level starts, unless a reload is pending or there is no menu.
sky::Sequence LoadingScreen::gameSceneCount() {
    while (count < kFull) {
        ++count;
        showCount();
        co_await sky::waitSeconds(delayForText);
    }
    if (loadScene) {
        world().loadScene(world().activeSceneIndex());
        co_return;
    }
    MenuScript* menu = MenuScript::instance.get();
    // A reload of the scene is on its way: it replaces this screen, and no level may start now.
    if (menu && menu->reloadPending()) co_return;
    // Hiding comes before MenuPlay, so this screen and its banners are put away before the level
    // starts.
    object().setActive(false);
    if (!menu) co_return;
    if (menu->music) menu->music->setActive(false);
    menu->MenuPlay();
}

// With 100 steps of 0.07 s the splash lasts about 7 seconds.
sky::Sequence LoadingScreen::splashCount() {
    while (count < kFull) {
        ++count;
        showCount();
        co_await sky::waitSeconds(splashStepSeconds);
    }
    // Stored before the load is asked for, so the game scene always sees it.
    world().prefs().setInt(ProgressKeys::FromSplash, 1);
    // The splash is scene 0, so this loads scene 1.
    world().loadScene(world().activeSceneIndex() + 1);
}

void LoadingScreen::describe(sky::Describer& d) {
    SKY_REF(d, countText);
    d.field("count", count);
    d.field("delayForText", delayForText);
    d.field("splashStepSeconds", splashStepSeconds);
    SKY_REF(d, rotateObj);
    d.field("axis", axis);
    d.field("loadScene", loadScene);
    d.field("isText", isText);
}
