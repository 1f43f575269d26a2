// GameManager: the cockpit checklist, the gear, map, engine and brake buttons of the in-plane HUD,
// and the gear failure of the fifth story level.
#include "game/gameplay/GameManager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/JoystickManager.h"
#include "game/aircraft/PropellerManager.h"
#include "game/aircraft/RotateParts.h"
#include "game/objectives/objective_rules.h"
#include "game/gameplay/gameplay_util.h"
#include "game/menus/MenuScript.h"
#include "game/monetisation/AdsController.h"

using gameplay::playOnce;
using gameplay::setText;

namespace {

// Flips the object's own active flag, not its state in the hierarchy, so an object under an
// inactive parent still changes. An empty reference is skipped, which lets callers pass optional
// scene references unchecked.
void toggle(const sky::Ref<sky::Object>& o) {
    if (o) o->setActive(!o->activeSelf());
}

// Gives nullptr both when no jet is active and when the jet lacks the component, so callers need a
// single test.
template <class T>
T* onActiveJet(const sky::Ref<sky::Object>& jet) {
    return jet ? jet->getComponent<T>() : nullptr;
}

}  // namespace

// A toggle: fastening plays two sounds, the click and the belt sound, while unfastening plays just
// the click.
void GameManager::FastenSeatBelt() {
    fastenSeatBelt = !fastenSeatBelt;
    setText(seatBeltText, fastenSeatBelt ? "Yes" : "No");
    playOnce(*this, &MenuScript::clickClip);
    if (fastenSeatBelt) playOnce(*this, &MenuScript::seatBeltDoorSound);
}

void GameManager::DoorsClosed() {
    doorsClosed = !doorsClosed;
    setText(doorsText, doorsClosed ? "Yes" : "No");
    playOnce(*this, &MenuScript::clickClip);
    if (doorsClosed) playOnce(*this, &MenuScript::seatBeltDoorSound);
}

// The checklist says "Yes" from the third switch on: starting at 0, the calls give 1, 2 and 3, and
// 3 is the first value above 2.
void GameManager::LightsOn() {
    lightsCount += 1;
    if (lightsCount > 2) {
        lightsOn = true;
        setText(lightsOnText, "Yes");
    }
    playOnce(*this, &MenuScript::clickClip);
}

// One switch going off is enough for "No", whatever the others do. From 3 the count drops to 2, so
// the next LightsOn brings it back to 3 and the line to "Yes".
void GameManager::LightsOff() {
    lightsOn = false;
    lightsCount -= 1;
    setText(lightsOnText, "No");
    playOnce(*this, &MenuScript::clickClip);
}

// `num` indexes activePlaneLights, which PlaneActivation refills for each plane with at most three
// lamps. This changes the lamp object alone; the checklist count belongs to LightsOn and
// LightsOff.
void GameManager::PlaneLightsFunc(int num) {
    if (num < 0 || num >= static_cast<int>(activePlaneLights.size())) {
        sky::logWarning("PlaneLightsFunc: the active plane has no light {}", num);
        return;
    }
    toggle(activePlaneLights[num]);
}

// Does nothing, buttons included, unless the active jet has RotateParts with folding gear.
void GameManager::ChangeGears() {
    auto* parts = onActiveJet<RotateParts>(activeJet);
    if (!parts || !parts->canTyersFold) return;
    toggle(gearOnBtn);
    // Set from the new state of gearOnBtn instead of being toggled itself, so exactly one of the
    // two is switched on afterwards, even if both began in the same state.
    if (gearOffBtn && gearOnBtn) gearOffBtn->setActive(!gearOnBtn->activeSelf());
    parts->OpenCloseTyres();
}

// Unlike ChangeGears, this does not ask whether the gear can fold. It also takes the gear buttons
// out of use: one is hidden, the other stops accepting presses.
void GameManager::CloseGears() {
    if (gearOffBtn) gearOffBtn->setActive(false);
    if (gearOnBtn)
        if (auto* b = gearOnBtn->getComponent<sky::Button>()) b->interactable = false;
    if (auto* parts = onActiveJet<RotateParts>(activeJet)) parts->CloseTyres();
    if (auto* ac = onActiveJet<AeroplaneController>(activeJet); ac && ac->blackSmoke) ac->blackSmoke->setActive(true);
    // Index 4 is the fifth story level. Its normal end position is switched off, and the guidance
    // moves to level5WaterComp below.
    if (levelEndPos.size() > 4 && levelEndPos[4]) levelEndPos[4]->setActive(false);
    if (level5WaterComp) {
        level5WaterComp->setActive(true);
        objectives::guideToZone(*level5WaterComp);
    }
}

// Swaps the views only while the map is active in the hierarchy, but the sound plays on every
// click.
void GameManager::OnMapClick() {
    if (map && map->activeInHierarchy()) {
        toggle(orthoCam1);
        // The second camera takes the opposite of the first one's new state, so the two cannot
        // both be switched on after a click.
        if (orthoCam2 && orthoCam1) orthoCam2->setActive(!orthoCam1->activeSelf());
        toggle(mapBigBtn);
        // Read after the cameras have switched: the big map is showing exactly when orthoCam2 is
        // on. Everything below follows this one value, so it cannot drift out of step through
        // separate toggles.
        const bool bigMap = orthoCam2 && orthoCam2->activeSelf();
        for (const auto& o : objectsToHide)
            if (o) o->setActive(!bigMap);
        for (const auto& o : bigMapHiddenImages)
            if (auto* img = o ? o->getComponent<sky::Image>() : nullptr) img->setEnabled(!bigMap);
        if (levelsOnMap) levelsOnMap->setActive(bigMap);
    }
    playOnce(*this, &MenuScript::wooshClip);
}

// Each press restarts the 3-second countdown that onFrame shows, so an earlier, partly run
// countdown is not continued. The propeller component gets the press as well.
void GameManager::OnEngineStartPointerDown() {
    if (holdForImg) holdForImg->setActive(true);
    EnginePointerDownTime = 3.0f;
    if (auto* pm = onActiveJet<PropellerManager>(activeJet)) pm->OnEngineStartPointerDown();
}

void GameManager::OnEngineStartPointerUp() {
    if (holdForImg) holdForImg->setActive(false);
    if (auto* pm = onActiveJet<PropellerManager>(activeJet)) pm->OnEngineStartPointerUp();
}

// Braking here means putting the throttle slider at zero; without a joystick manager or slider
// nothing happens.
void GameManager::applyBreaks() {
    if (JoystickManager* jm = JoystickManager::instance.get(); jm && jm->throttleSlider) jm->throttleSlider->setValue(0.0f);
}

// The panel closes even when there is no AdsController, so the player is not held up by a missing
// ad service.
void GameManager::InstructionPlay() {
    if (AdsController* ads = AdsController::Instance.get()) ads->ShowInterstitialAd_Loading();
    if (StartIntructionPanel) StartIntructionPanel->setActive(false);
}

// level5WaterComp, which CloseGears uses, is absent here because describeCore lists it.
void GameManager::describeCockpit(sky::Describer& d) {
    d.field("fastenSeatBelt", fastenSeatBelt);
    d.field("doorsClosed", doorsClosed);
    d.field("lightsOn", lightsOn);
    d.field("lightsCount", lightsCount);
    SKY_REF(d, seatBeltText);
    SKY_REF(d, doorsText);
    SKY_REF(d, lightsOnText);
    SKY_REF(d, gearOnBtn);
    SKY_REF(d, gearFoldsMark);
    d.field("bigMapHiddenImages", bigMapHiddenImages);
    SKY_REF(d, gearOffBtn);
    d.op("FastenSeatBelt", &GameManager::FastenSeatBelt);
    d.op("DoorsClosed", &GameManager::DoorsClosed);
    d.op("LightsOn", &GameManager::LightsOn);
    d.op("LightsOff", &GameManager::LightsOff);
    d.op("PlaneLightsFunc", &GameManager::PlaneLightsFunc);
    d.op("ChangeGears", &GameManager::ChangeGears);
    d.op("CloseGears", &GameManager::CloseGears);
    d.op("OnMapClick", &GameManager::OnMapClick);
    d.op("OnEngineStartPointerDown", &GameManager::OnEngineStartPointerDown);
    d.op("OnEngineStartPointerUp", &GameManager::OnEngineStartPointerUp);
    d.op("applyBreaks", &GameManager::applyBreaks);
    d.op("InstructionPlay", &GameManager::InstructionPlay);
}
