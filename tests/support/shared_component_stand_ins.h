#pragma once
// Stand-ins for the GameManager and MenuScript hooks that other source files of the game define
// (the controller core, the menu flow), included by one source file of each test binary that
// needs them. They are weak: once the real definitions are in the game library the linker takes
// those instead, and this file can go.
#include "engine/core/number_format.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"

#define SKY_STAND_IN __attribute__((weak))

SKY_STAND_IN void GameManager::onCreate() { instance = this; }
SKY_STAND_IN void GameManager::onStart() {}
SKY_STAND_IN void GameManager::onFrame() {}
SKY_STAND_IN void GameManager::onDestroy() {
    if (instance == this) instance = nullptr;
}
SKY_STAND_IN void GameManager::describe(sky::Describer& d) { describeOutcome(d); }
SKY_STAND_IN void GameManager::updateStarsText() {}
SKY_STAND_IN void GameManager::PlaneActivation(int, sky::Ref<sky::Object>, bool) {}
SKY_STAND_IN void GameManager::DelayForCam() {}

SKY_STAND_IN void MenuScript::onCreate() { instance = this; }
SKY_STAND_IN void MenuScript::onFrame() {}
SKY_STAND_IN void MenuScript::onDestroy() {
    if (instance == this) instance = nullptr;
}
SKY_STAND_IN void MenuScript::describe(sky::Describer&) {}
SKY_STAND_IN void MenuScript::updateTotalCoinsText() {
    const std::string s = sky::formatN0(world().prefs().getInt("TotalCoins", 0));
    if (totalCoinsText1) totalCoinsText1->text = s;
    if (totalCoinsText2) totalCoinsText2->text = s;
}
