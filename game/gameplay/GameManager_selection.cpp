// GameManager: confirming the character at the end of the menu, and the plane selection at a
// parked plane: the display models, the showroom camera, buying a plane for coins or an ad, and
// putting the chosen plane where the parked one stood.
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/aircraft/RotateParts.h"
#include "game/cameras/CamraRotate.h"
#include "game/characters/Animhandler.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/gameplay_util.h"
#include "game/menus/MenuScript.h"
#include "game/monetisation/AdsController.h"
#include "game/objectives/CheckDistancce.h"
#include "game/objectives/StarCollect.h"
#include "game/progress/DataPersistance.h"
#include "platform/ads/ad_network.h"
#include "platform/character/character_controller.h"

using gameplay::setActive;
using gameplay::setParentActive;

namespace {

// White marks the planes on offer and green the chosen one. markEntry is the single user of both.
const sky::Color kEntryMarker{1.0f, 1.0f, 1.0f, 1.0f};
const sky::Color kEntryChosen{0.0f, 1.0f, 0.0f, 1.0f};

// Plane 3 gives "Jet3". planeOwned reads this key, and jetUnlock and grantPlane write it, so
// changing the format would make stored planes count as locked.
std::string jetKey(int num) { return "Jet" + std::to_string(num); }

}  // namespace

// Quick levels have no walking pilot: the choice leads straight to the plane, and num is not used.
// In the story the chosen model is put into the pilot and wired to its controller.
void GameManager::SelectCharacter(int num) {
    if (isSmallLevelsMode) {
        ActivePlaneForSmallLevel();
        return;
    }
    if (num < 0 || num >= static_cast<int>(characters.size()) || !characters[num]) {
        sky::logError("SelectCharacter: there is no character {} (the scene has {})", num, characters.size());
        return;
    }
    // All models are hidden before one is chosen, so picking again does not leave two pilots
    // visible.
    for (const auto& c : characters) setActive(c, false);
    sky::Object* holder = playerModelHolder.get();
    sky::Object& model = *characters[num];
    if (holder) {
        while (holder->childCount() > 0) holder->child(holder->childCount() - 1)->setParent(nullptr);
        // The holder has been emptied just above, so it carries one model at a time. The offset
        // and rotation are then reset, because a model may bring its own from where it stood.
        model.setParent(holder, false);
        model.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        // glm takes w first, so this is the identity rotation.
        model.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
        // Logged without returning: the pilot is still shown and can be played, with the model
        // standing outside the holder.
        sky::logError("SelectCharacter: the pilot has no model holder (playerModelHolder)");
    }
    playerAnimator = model.getComponent<sky::Animator>();
    if (auto* controller = Player ? Player->getComponent<sky::CharacterController>() : nullptr) {
        if (const auto* hands = model.getComponent<Animhandler>()) {
            // The shoulders belong to the model, so they change with each character. A model
            // without Animhandler leaves the controller's former ones in place.
            controller->leftShoulder = hands->leftShoulder;
            controller->rightShoulder = hands->rightShoulder;
        }
        controller->animator = playerAnimator;
    }
    // Switched on after it has been placed and wired, so it does not appear for a moment in its
    // old place.
    model.setActive(true);
    setActive(PlayerCam, true);
    setParentActive(playerControls, true);
    charIndex = num;
    setActive(Player, true);
    // The markers and the map follow the pilot from the moment it is shown.
    activePlayer = Player;
    setActive(map, true);
    setParentActive(mapOutline, true);
}

// ---- the plane selection ------------------------------------------------------------------

bool GameManager::planeOwned(int num) const { return world().prefs().getString(jetKey(num)) == "Unlocked"; }

// Play is shown for an owned plane, and price and ad buttons for a locked one, so the two sets
// exclude each other.
void GameManager::showShopButtons(int num) {
    MenuScript* ms = MenuScript::instance.get();
    if (!ms) return;
    const bool owned = planeOwned(num);
    setActive(ms->jetPlayBtn, owned);
    setActive(ms->jetLockBtn, !owned);
    setActive(ms->jetRewardedBtn, !owned);
    if (!owned && ms->jetLockPriceText) {
        // A plane outside the price list shows an empty price. jetUnlock refuses to sell it for
        // the same reason.
        const bool priced = num >= 0 && num < static_cast<int>(ms->jetPrices.size());
        ms->jetLockPriceText->text = priced ? sky::formatN0(ms->jetPrices[static_cast<std::size_t>(num)]) : std::string();
    }
}

// Repaints every marker, so the former choice loses its colour without being remembered. A number
// with no marker leaves them all white.
void GameManager::markEntry(int num) {
    for (std::size_t i = 0; i < planeMarkers.size(); ++i)
        if (planeMarkers[i]) planeMarkers[i]->color = static_cast<int>(i) == num ? kEntryChosen : kEntryMarker;
}

// Points the showroom camera at dummyObj, which must therefore be set before the call. Opening the
// selection passes true to adjust the camera first, while switching between planes passes false.
void GameManager::aimSelectionCam(bool adjust) {
    auto* cam = dummyPlaneCam ? dummyPlaneCam->getComponent<CamraRotate>() : nullptr;
    if (!cam || !dummyObj) return;
    // The camera script is off while its values change, so it does not update from a mix of the
    // old plane and the new one.
    cam->setEnabled(false);
    if (adjust) cam->adjustCam();
    if (const auto* spot = dummyObj->getComponent<CheckDistancce>()) {
        // The range comes from the plane on show, since a large one needs more room. A model
        // without CheckDistancce keeps the previous range.
        cam->distance = spot->dummyPlaneCamDistance;
        cam->distanceMin = spot->dummyPlaneCamMinDis;
        cam->distanceMax = spot->dummyPlaneCamMaxDis;
    }
    cam->startLerp();
    cam->pinPoint = dummyObj;
    cam->setEnabled(true);
}

// Swaps the walking view for the showroom. ClosePlaneSelection takes it back, so something hidden
// here usually needs its counterpart there.
void GameManager::openPlaneSelection() {
    updateStarsText();
    MenuScript* ms = MenuScript::instance.get();
    if (ms) {
        ms->updateTotalCoinsText();
        setActive(ms->pauseBtn, false);
    }
    setActive(freeFlightPanel, false);
    setActive(planesPanel, true);
    setActive(playerControls, false);
    setActive(map, false);
    setActive(mapOutline, false);
    setActive(PlayerCam, false);
    // Aimed while the camera object may still be off and shown on the next line, so the first
    // picture already has the right plane.
    aimSelectionCam(true);
    setActive(dummyPlaneCam, true);
    const auto* spot = dummyObj ? dummyObj->getComponent<CheckDistancce>() : nullptr;
    // The selection opens on the plane that is parked here. The marker and the shop buttons below
    // use planeNum, so this has to come first.
    if (spot) planeNum = spot->planeNum;
    markEntry(planeNum);
    for (const auto& light : activePlaneLights) setActive(light, false);
    // The buttons follow the plane on show, so a locked plane is never flown free nor an owned one sold again.
    showShopButtons(planeNum);
    // The unlock-by-ad button shows the ad at the first tap: it starts loading with the shop.
    // Without a rewarded placement there is nothing to load (the reward comes without an ad).
    if (AdsController* ads = AdsController::Instance.get(); ads && ads->network && !ads->rewardsWithoutAds())
        if (!ads->network->isLoaded(sky::FullScreenKind::RewardedInterstitial, 0)) ads->network->load(sky::FullScreenKind::RewardedInterstitial, 0);
}

// Puts the flags and their texts back together. CalculateLevelCompStats reads the flags, so a
// leftover true would give a star that this flight did not earn.
void GameManager::resetChecklist(bool tasksShown) {
    setActive(missionTasks, tasksShown);
    doorsClosed = false;
    gameplay::setText(doorsText, "No");
    fastenSeatBelt = false;
    gameplay::setText(seatBeltText, "No");
    if (starCollectedText) starCollectedText->text = "0/1";
    lightsCount = 0;
    lightsOn = false;
    gameplay::setText(lightsOnText, "No");
}

// Sets which stars can be found: in free flight all that are not yet taken, in a mission only the
// level's own one.
void GameManager::showStars(bool mission) {
    if (!StarsInEnv) return;
    DataPersistance* store = DataPersistance::instance.get();
    // Slots are not negative, so -1 matches none. A mission without a star of its own therefore
    // shows no stars.
    const int own = mission ? storyRules().starSlot : -1;
    for (std::size_t i = 0; i < StarsInEnv->childCount(); ++i) {
        sky::Object& star = *StarsInEnv->child(i);
        const StarCollect* c = star.getComponent<StarCollect>();
        // A star without a slot of its own uses its position under StarsInEnv, so inserting a
        // child before it would shift its saved state.
        const int slot = c && c->slot() >= 0 ? c->slot() : static_cast<int>(i);
        // Without a store no star counts as taken, and they stay collectable.
        const bool taken = store && store->Load(slot) == 1;
        star.setActive(!taken && (!mission || slot == own));
    }
}

// Opens the selection for one of two buttons, known by name, and ignores other names. Mission and
// free flight share the showroom and differ in the marker, the checklist, the stars and the planes
// on offer.
void GameManager::GetUiClick(const std::string& name) {
    const bool mission = name == "Mission";
    if (!mission && name != "FreeFlight") return;
    // Stays null for a level outside the table or an unset entry. The selection still opens, just
    // without a marker to hide.
    sky::Object* marker = levelNum >= 0 && levelNum < static_cast<int>(levelStartGO.size()) ? levelStartGO[levelNum].get() : nullptr;
    if (mission) onGoingLevel = levelNum;
    openPlaneSelection();
    isMissionFlight = mission;
    if (marker) {
        if (mission) {
            // A mission hides the whole marker. Free flight keeps the marker object active, hides
            // its children and sets its spawnOnce field.
            marker->setActive(false);
        } else {
            for (std::size_t i = 0; i < marker->childCount(); ++i) marker->child(i)->setActive(false);
            gameplay::setMarkerField(*marker, "spawnOnce", "true");
        }
    }
    // No leaving the plane during a mission.
    gameplay::setButtonShown(EnterExitAeroplaneBtn, !mission);
    // Has to run before the star text is set to "1/1" below, as it writes "0/1" itself.
    resetChecklist(mission);
    showStars(mission);
    // The level's star stays taken once it is: a replay counts it, or a pilot who took it on a
    // flight that missed the checklist could never earn three stars.
    if (DataPersistance* store = DataPersistance::instance.get();
        mission && store && starCollectedText && storyRules().starSlot >= 0 && store->Load(storyRules().starSlot) == 1)
        starCollectedText->text = "1/1";
    // Takes the buttons of planes this level does not offer out of the list. Indexes beyond the
    // list are passed over.
    if (mission)
        for (const int i : storyRules().planesNotOffered)
            if (i >= 0 && i < static_cast<int>(planesBtns.size())) setActive(planesBtns[static_cast<std::size_t>(i)], false);
    gameplay::playOnce(*this, &MenuScript::wooshClip);
}

// Puts another display model where the present one stands. It changes only what is on show: buying
// and flying are separate steps.
void GameManager::PlaneSelection(int num) {
    if (num < 0 || num >= static_cast<int>(planesDummy.size()) || !planesDummy[num]) {
        sky::logError("PlaneSelection: there is no display model {} (the scene has {})", num, planesDummy.size());
        return;
    }
    if (!dummyObj) {
        sky::logError("PlaneSelection: no parked plane to show plane {} at", num);
        return;
    }
    // Takes the pilot out of the way of the shown plane. ClosePlaneSelection switches it back on.
    setPlayerCapsule(false);
    dummyObj->setActive(false);
    // Removes the copy made by the previous choice. The plane that was parked in the scene is not
    // in tempPlane, so it is merely hidden.
    if (tempPlane) world().destroy(*tempPlane);
    const sky::Transform& at = dummyObj->transform();
    sky::Object& shown = world().instantiate(planesDummy[num], at.position(), at.rotation());
    tempPlane = dummyPlane = shown;
    planeNum = num;
    // From here the copy stands in for the parked plane: the camera aims at it, the next choice
    // takes its place, and SelectPlane starts the flight from it.
    dummyObj = shown;
    aimSelectionCam(false);
    markEntry(num);
    gameplay::playOnce(*this, &MenuScript::clickClip);
    showShopButtons(num);
}

// Shows the plane as owned without checking that it is. Its callers have stored the unlock or read
// it just before.
void GameManager::showUnlocked(int num) {
    MenuScript* ms = MenuScript::instance.get();
    if (ms) {
        setActive(ms->jetLockBtn, false);
        setActive(ms->jetRewardedBtn, false);
        setActive(ms->jetPlayBtn, true);
    }
    // The lock symbol in the list belongs to plane num, while the buttons above belong to the
    // plane on show.
    if (num >= 0 && num < static_cast<int>(planeLocks.size())) setActive(planeLocks[static_cast<std::size_t>(num)], false);
}

void GameManager::jetUnlock() {
    MenuScript* ms = MenuScript::instance.get();
    if (!ms) return;
    if (planeOwned(planeNum)) {  // never sold twice
        showUnlocked(planeNum);
        return;
    }
    // Comes before the price is read, since planeNum may be a plane for which the menu has no
    // price.
    if (planeNum < 0 || planeNum >= static_cast<int>(ms->jetPrices.size())) {
        sky::logError("jetUnlock: plane {} has no price", planeNum);
        return;
    }
    auto& prefs = world().prefs();
    const int price = ms->jetPrices[static_cast<std::size_t>(planeNum)];
    const int coins = prefs.getInt("TotalCoins", 0);
    // Having exactly the price is enough: 500 coins for a plane of 500 leave 0. The test also
    // keeps the balance from going negative.
    if (coins < price) {
        setActive(ms->notEnoughCoinsPanel, true);
        return;
    }
    prefs.setInt("TotalCoins", coins - price);
    // Refreshed after the new balance is stored.
    ms->updateTotalCoinsText();
    prefs.setString(jetKey(planeNum), "Unlocked");
    showUnlocked(planeNum);
    gameplay::playOnce(*this, &MenuScript::clickClip);
}

void GameManager::PlaneRewardedAdShow() {
    AdsController* ads = AdsController::Instance.get();
    if (!ads) return;
    // The reward goes to the plane asked for, whatever is on show when the ad pays out.
    const int asked = planeNum;
    // The reward may arrive long after the tap, when the scene has changed. The callback holds a
    // reference it can test instead of a bare this.
    sky::Ref<GameManager> self(*this);
    ads->ShowRewardedInterstitialAd([self, asked] {
        if (self) self->grantPlane(asked);
    });
}

// Unlocks the plane on show at this moment, whereas the ad callback above remembers the plane it
// was asked for.
void GameManager::PlaneRewardGiven() { grantPlane(planeNum); }

void GameManager::grantPlane(int num) {
    auto& prefs = world().prefs();
    prefs.setString(jetKey(num), "Unlocked");
    // Saved at once, so that a reward already earned is not lost if the app is closed.
    prefs.save();
    // The buttons show the plane on show: only when that is the one granted do they change.
    if (num == planeNum) showUnlocked(num);
    else if (num >= 0 && num < static_cast<int>(planeLocks.size())) setActive(planeLocks[static_cast<std::size_t>(num)], false);
}

// Leaves without flying: returns the view, the pilot and the marker to how they were for walking.
void GameManager::ClosePlaneSelection() {
    setPlayerCapsule(true);
    setActive(map, true);
    setActive(mapOutline, true);
    if (dummyObj)
        if (auto* spot = dummyObj->getComponent<CheckDistancce>()) spot->setEnabled(true);
    setActive(canvasUI, false);
    setActive(planesPanel, false);
    setActive(playerControls, true);
    setActive(PlayerCam, true);
    setActive(dummyPlaneCam, false);
    // The choice is withdrawn before the stars are shown again, now by the rules of free flight.
    isMissionFlight = false;
    showStars(false);
    if (levelNum >= 0 && levelNum < static_cast<int>(levelStartGO.size()) && levelStartGO[levelNum]) {
        sky::Object& marker = *levelStartGO[levelNum];
        // Both ways of hiding the marker in GetUiClick are undone here: the children for free
        // flight and the object itself for a mission.
        for (std::size_t i = 0; i < marker.childCount(); ++i) marker.child(i)->setActive(true);
        marker.setActive(true);
    }
    // Brings back these two entries, which a mission may have hidden through planesNotOffered.
    for (std::size_t i : {std::size_t(1), std::size_t(2)})
        if (i < planesBtns.size()) setActive(planesBtns[i], true);
    gameplay::playOnce(*this, &MenuScript::clickClip);
}

// Turns the plane on show into the one being flown. The checks come first, so a refused choice
// leaves the showroom as it is.
void GameManager::SelectPlane() {
    if (planeNum < 0 || planeNum >= static_cast<int>(Planes.size()) || !Planes[planeNum]) {
        sky::logError("SelectPlane: there is no plane {} (the scene has {})", planeNum, Planes.size());
        return;
    }
    if (!planeOwned(planeNum)) {  // the play button shows only for owned planes; a stale one flies nothing
        showShopButtons(planeNum);
        return;
    }
    MenuScript* ms = MenuScript::instance.get();
    if (ms) setActive(ms->pauseBtn, true);
    // Repeated here because a player can fly the parked plane without having looked at another
    // one, and then PlaneSelection has not done it.
    setPlayerCapsule(false);
    setActive(map, true);
    setActive(mapOutline, true);
    setActive(dummyPlaneCam, false);
    isEnteredInPlane = true;
    for (const auto& p : Planes) setActive(p, false);
    activePlaneNum = planeNum;
    activeJet = activePlayer = Planes[planeNum];
    // The plane on show gives the new one its place, so it is hidden after this call and not
    // before.
    PlaneActivation(planeNum, dummyObj, false);
    setActive(dummyObj, false);
    // The car's button belongs to the ground: never in the air.
    setActive(EnterExitBtn, false);
    // A mission is set up through a method called by name. Free flight starts its distance count
    // at the place where the plane stands now.
    if (isMissionFlight) {
        gameplay::callIfPresent(*this, "MissionSetup");
    } else {
        distanceTravelled = 0.0f;
        vehiclePosForFlightReward = activeJet->transform().position();
    }
    setActive(gearOnBtn, true);
    setActive(gearOffBtn, false);
    if (gearFoldsMark) {
        const auto* parts = activeJet->getComponent<RotateParts>();
        // A plane without RotateParts counts as one whose gear does not fold.
        gearFoldsMark->setActive(parts && parts->canTyersFold);
    }
    gameplay::playOnce(*this, &MenuScript::wooshClip);
    if (auto* engine = activeJet->getComponent<sky::AudioSource>()) engine->play();
}

// The capsule and the kinematic state change together and in opposite directions: capsule off
// means the body is held, capsule on means physics moves it again.
void GameManager::setPlayerCapsule(bool on) {
    if (!Player) return;
    if (auto* capsule = Player->getComponent<sky::CapsuleCollider>()) capsule->setEnabled(on);
    // Without his capsule the pilot would fall through the ground into the sea below while the
    // player browses the planes: he is held where he stands until it is back.
    if (auto* body = Player->getComponent<sky::RigidBody>()) body->isKinematic = !on;
}

void GameManager::describeSelection(sky::Describer& d) {
    SKY_REF(d, characters);
    d.field("parkedPlanes", parkedPlanes);
    SKY_REF(d, playerControls);
    SKY_REF(d, PlayerCam);
    SKY_REF(d, map);
    SKY_REF(d, mapOutline);
    SKY_REF(d, canvasUI);
    SKY_REF(d, planesPanel);
    SKY_REF(d, freeFlightPanel);
    SKY_REF(d, dummyPlaneCam);
    // Both are filled by PlaneSelection while the game runs and then name the same object, the
    // display copy.
    d.field("dummyPlane", dummyPlane);
    d.field("tempPlane", tempPlane);
    SKY_REF(d, planesBtns);
    SKY_REF(d, planeLocks);
    SKY_REF(d, planeMarkers);
    SKY_REF(d, levelStartGO);
    d.field("playerAnimator", playerAnimator);
    // Quick levels enter through this operation too, as SelectCharacter passes them on to
    // ActivePlaneForSmallLevel.
    d.op("SelectCharacter", &GameManager::SelectCharacter);
    d.op("GetUiClick", &GameManager::GetUiClick);
    d.op("PlaneSelection", &GameManager::PlaneSelection);
    d.op("jetUnlock", &GameManager::jetUnlock);
    d.op("PlaneRewardedAdShow", &GameManager::PlaneRewardedAdShow);
    d.op("PlaneRewardGiven", &GameManager::PlaneRewardGiven);
    d.op("ClosePlaneSelection", &GameManager::ClosePlaneSelection);
    d.op("SelectPlane", &GameManager::SelectPlane);
}
