#include "game/cameras/ChaseCamSwitch.h"

#include "engine/render/camera.h"
#include "game/cameras/AirCraftCam.h"
#include "game/gameplay/GameManager.h"

namespace {

sky::Camera* orbitLens(const GameManager& gm) {
    if (!gm.oribitCam || gm.oribitCam->childCount() == 0) return nullptr;
    return gm.oribitCam->child(0)->getComponent<sky::Camera>();
}

}  // namespace

bool ChaseCamSwitch::chaseShown() const { return chaseCam && chaseCam->activeSelf(); }

void ChaseCamSwitch::onFrame() {
    const GameManager* gm = GameManager::instance;
    if (!gm || !chaseCam) return;
    sky::Camera* orbit = orbitLens(*gm);
    // Only a plane flown by the player: the landing shot and the menus keep their own cameras.
    const bool flying = gm->oribitCam && gm->oribitCam->activeInHierarchy() && gm->activeJet &&
                        gm->activeJet->activeInHierarchy() && !gm->dummyForLandSpawned;
    const bool want = chaseSelected && flying;
    auto* chase = chaseCam->getComponent<AirCraftCam>();
    if (want && chase && chase->target.get() != gm->activeJet.get()) chase->target = gm->activeJet;
    if (want == chaseShown()) return;
    if (want && orbit) {
        // Start from the orbit camera's view, then swing in behind the plane.
        chaseCam->transform().setPositionAndRotation(orbit->transform().position(), orbit->transform().rotation());
    }
    chaseCam->setActive(want);
    if (orbit) orbit->setEnabled(!want);
}

void ChaseCamSwitch::describe(sky::Describer& d) {
    d.field("chaseCam", chaseCam);
    d.field("chaseSelected", chaseSelected);
    d.op("SwitchCamera", &ChaseCamSwitch::SwitchCamera);
}
