#include "game/gameplay/PlaneHud.h"

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/aircraft/RotateParts.h"
#include "game/gameplay/GameManager.h"

void PlaneHud::showGearFor(sky::Object& plane) {
    GameManager* gm = GameManager::instance.get();
    gearShownFor_ = &plane;
    if (!gm || !gm->gearOnBtn) return;
    const auto* parts = plane.getComponent<RotateParts>();
    const bool folds = parts && parts->canTyersFold;
    if (auto* b = gm->gearOnBtn->getComponent<sky::Button>()) b->interactable = folds;
    if (sky::Text* t = gearCaption ? gearCaption->getComponent<sky::Text>() : nullptr) {
        if (gearCaption_.empty()) gearCaption_ = t->text;
        t->text = folds || fixedGearCaption.empty() ? gearCaption_ : fixedGearCaption;
    }
}

void PlaneHud::onFrame() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // A new active plane: its gear decides the gear button (a later gear failure may still
    // disable a folding gear's button; that is left alone).
    if (gm->activeJet && gm->activeJet.get() != gearShownFor_.get()) showGearFor(*gm->activeJet);

    if (gm->jetDestroyed != controlsHidden_) {
        controlsHidden_ = gm->jetDestroyed;
        for (const auto& o : flightControls)
            if (o) o->setActive(!controlsHidden_);
        if (controlsHidden_ && gm->gearOffBtn) gm->gearOffBtn->setActive(false);
    }

    const bool done = gm->fastenSeatBelt && gm->doorsClosed && gm->lightsOn;
    if (done && !checklistWasDone_) folded_ = true;    // fold once, when the last item is done
    if (!done && checklistWasDone_) folded_ = false;   // an item undone: show the list again
    checklistWasDone_ = done;
    // The big map hides the list while it is open and shows it again when it closes, whatever
    // the fold: once it is closed, the fold decides again (a folded list stays under its tab).
    const bool bigMap = gm->orthoCam2 && gm->orthoCam2->activeSelf();
    if (folded_ != appliedFold_ || (bigMap != bigMapWas_ && !bigMap)) {
        appliedFold_ = folded_;
        if (checklist) checklist->setActive(!folded_);
        if (checklistTab) checklistTab->setActive(folded_);
    }
    bigMapWas_ = bigMap;
}

void PlaneHud::OpenChecklist() { folded_ = false; }

void PlaneHud::describe(sky::Describer& d) {
    d.field("flightControls", flightControls);
    d.field("checklist", checklist);
    d.field("checklistTab", checklistTab);
    d.field("checklistSwitches", checklistSwitches);
    SKY_REF(d, startCardPlay);
    SKY_REF(d, gearCaption);
    d.field("fixedGearCaption", fixedGearCaption);
    d.op("OpenChecklist", &PlaneHud::OpenChecklist);
}
