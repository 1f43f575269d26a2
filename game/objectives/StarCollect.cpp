/*
 * Runs one star from scene start to pickup. The start fixes its slot and hides it if the record
 * already holds it. The player's first touch then sets off the fireworks, writes the slot to the
 * record and the total to the preferences, refreshes the texts and destroys the star.
 */
#include "game/objectives/StarCollect.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"
#include "game/gameplay/GameManager.h"
#include "game/objectives/objective_rules.h"
#include "game/progress/DataPersistance.h"

void StarCollect::onStart() {
    slot_ = object().siblingIndex();
    DataPersistance* store = DataPersistance::instance.get();
    // A deactivated star stays among its siblings, so stars that start later still read their
    // proper index.
    if (store && store->Load(slot_) == 1) object().setActive(false);
}

// Relies on onTriggerEnter having ruled out a missing GameManager.
void StarCollect::fireworks() {
    GameManager* gm = GameManager::instance.get();
    if (gm->FireWorks.empty()) {
        objectives::contentErrorOnce(loggedNoFireworks_, object(), "GameManager.FireWorks is empty");
        return;
    }
    // In front of the camera that shows: the orbit rig's confetti, the car camera's effects or
    // the pilot's view.
    sky::Object* anchor = nullptr;
    if (gm->oribitCam && gm->oribitCam->activeInHierarchy()) anchor = gm->orbitConfetti.get();
    else if (gm->carCamRig && gm->carCamRig->activeInHierarchy()) anchor = gm->carCamEffects.get();
    else anchor = gm->PlayerCam.get();
    if (!anchor) return;
    // The empty check above guarantees at least one entry to pick from.
    const int pick = world().random().range(0, static_cast<int>(gm->FireWorks.size()));
    if (const sky::Template& tpl = gm->FireWorks[static_cast<std::size_t>(pick)]) {
        sky::Object& burst = world().instantiate(tpl, anchor);
        // The offset is local to the anchor, so the burst appears ahead of whichever view was
        // chosen.
        burst.transform().setLocalPosition({0.0f, 0.0f, kFireworksAhead});
        burst.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    }
}

void StarCollect::onTriggerEnter(sky::Collider& other) {
    GameManager* gm = GameManager::instance.get();
    if (playOnce || !gm || !objectives::isPlayer(other.object())) return;
    // Set before any effect, so a second collider of the same player cannot pay for the star
    // twice.
    playOnce = true;
    fireworks();
    // Only a star the record file has a slot for is counted: one it cannot remember would show
    // again next run and pay again.
    const int slot = slot_ >= 0 ? slot_ : object().siblingIndex();
    DataPersistance* store = DataPersistance::instance.get();
    if (store && store->holdsSlot(slot)) {
        store->SaveData(slot, 1);
        auto& prefs = world().prefs();
        prefs.setInt("StarsCollected", prefs.getInt("StarsCollected", 0) + 1);
        prefs.save();
    } else {
        sky::logError("{}: star {} has no slot in the shared record file; not counted", object().path(), slot);
    }
    if (gm->starCollectedText) gm->starCollectedText->text = "1/1";
    // Called after the new total is stored, and also for a star that was not counted.
    gm->updateStarsText();
    world().destroy(object());
}

void StarCollect::describe(sky::Describer& d) { d.field("playOnce", playOnce); }
