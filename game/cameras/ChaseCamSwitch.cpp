#include "game/cameras/ChaseCamSwitch.h"

#include "engine/render/camera.h"
#include "game/cameras/AirCraftCam.h"
#include "game/gameplay/GameManager.h"

bool ChaseCamSwitch::chaseShown() const { return chaseCam && chaseCam->activeSelf(); }

void ChaseCamSwitch::onFrame() {
    const GameManager* gm = GameManager::instance.get();
    if (!gm || !chaseCam) return;
    if (!chase_) chase_ = chaseCam->getComponent<AirCraftCam>();
    sky::Camera* orbit = orbitLens.get();
    // Only a plane flown by the player: the landing shot and the menus keep their own cameras.
    const bool flying = gm->oribitCam && gm->oribitCam->activeInHierarchy() && gm->activeJet &&
                        gm->activeJet->activeInHierarchy() && !gm->dummyForLandSpawned;
    const bool want = chaseSelected && flying;
    if (want && chase_ && chase_->target.get() != gm->activeJet.get()) chase_->target = gm->activeJet;
    if (want == chaseShown()) return;
    if (want && orbit) {
        // Start from the orbit camera's view, then swing in behind the plane.
        chaseCam->transform().setPositionAndRotation(orbit->transform().position(), orbit->transform().rotation());
    }
    chaseCam->setActive(want);
    if (orbit) orbit->setEnabled(!want);
}

void ChaseCamSwitch::describe(sky::Describer& d) {
    SKY_REF(d, chaseCam);
    SKY_REF(d, orbitLens);
    d.field("chaseSelected", chaseSelected);
    d.op("SwitchCamera", &ChaseCamSwitch::SwitchCamera);
}
