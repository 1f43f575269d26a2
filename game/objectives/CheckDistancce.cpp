/*
 * Offers a parked plane through GameManager's shared free-flight UI. Several planes can use that
 * UI, so nearestPlane records which one made the latest offer, and only that one may close it.
 */
#include "game/objectives/CheckDistancce.h"

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/gameplay/GameManager.h"

void CheckDistancce::onFrame() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // The timer stops growing once it reaches 0.5 s and is reset only by a real check, so a pilot
    // who becomes active again is checked at once.
    if (time < kCheckSeconds) time += world().time().deltaTime;
    if (!gm->Player || !gm->Player->activeInHierarchy() || time < kCheckSeconds) return;
    time = 0.0f;
    const float d = glm::distance(gm->Player->transform().position(), transform().position());
    if (d <= kOfferDistance && gm->shouldCheckEnterExitBtn) {
        gm->nearestPlane = &object();
        playerGotAway = false;
        // The car button or an open planes panel keeps the offer from being shown, though this
        // plane still becomes nearestPlane.
        const bool carButton = gm->EnterExitBtn && gm->EnterExitBtn->activeInHierarchy();
        const bool planes = gm->planesPanel && gm->planesPanel->activeInHierarchy();
        if (!carButton && !planes) {
            if (gm->canvasUI) gm->canvasUI->setActive(true);
            if (gm->freeFlightPanel) gm->freeFlightPanel->setActive(true);
            if (gm->planesPanel) gm->planesPanel->setActive(false);
            if (gm->planeNameText) gm->planeNameText->text = PlaneName;
            gm->dummyObj = &object();
            gm->planeNum = planeNum;
        }
        return;
    }
    // Also reached by a near pilot while shouldCheckEnterExitBtn is off. playerGotAway makes the
    // closing happen once per offer.
    if (!playerGotAway && gm->nearestPlane == &object()) {
        playerGotAway = true;
        if (gm->canvasUI) gm->canvasUI->setActive(false);
    }
}

void CheckDistancce::describe(sky::Describer& d) {
    d.field("dummyPlaneCamDistance", dummyPlaneCamDistance);
    d.field("dummyPlaneCamMinDis", dummyPlaneCamMinDis);
    d.field("dummyPlaneCamMaxDis", dummyPlaneCamMaxDis);
    d.field("PlaneName", PlaneName);
    d.field("time", time);
    d.field("playerGotAway", playerGotAway);
    d.field("planeNum", planeNum);
}
