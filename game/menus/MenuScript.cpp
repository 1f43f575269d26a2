// MenuScript: the singleton, the shared readouts (altitude, coin counters) and its described table.
#include "game/menus/MenuScript.h"

#include "engine/core/number_format.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"

void MenuScript::onCreate() { instance = this; }

void MenuScript::onDestroy() {
    if (instance == this) instance = nullptr;
}

void MenuScript::onFrame() {
    if (alitiudeText) alitiudeText->text = sky::formatF0(jetAltitude) + " m";
}

void MenuScript::updateTotalCoinsText() {
    const std::string coins = sky::formatN0(world().prefs().getInt("TotalCoins", 0));
    if (totalCoinsText1) totalCoinsText1->text = coins;
    if (totalCoinsText2) totalCoinsText2->text = coins;
}

void MenuScript::describe(sky::Describer& d) {
    d.field("insText", insText);
    d.field("alitiudeText", alitiudeText);
    d.field("jetAltitude", jetAltitude);
    d.field("controlTower", controlTower);
    d.field("controlTowerOn", controlTowerOn);
    d.field("controlTowerOff", controlTowerOff);
    d.field("music", music);
    d.field("totalCoinsText1", totalCoinsText1);
    d.field("totalCoinsText2", totalCoinsText2);
    d.field("pauseBtn", pauseBtn);
    d.field("pausePanel", pausePanel);
    d.op("updateTotalCoinsText", &MenuScript::updateTotalCoinsText);
}
