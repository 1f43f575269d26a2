/*
 * Starts a flight without walking the pilot to a plane. startFreeFlight checks that the manager,
 * the plane and its runway start exist before it changes anything, so a false return leaves the
 * scene as it was. It then leaves the menu, sets the GameManager's flight state and hands over to
 * PlaneActivation. planeName and freeFlightPlaneExists go by the content table, while
 * startFreeFlight goes by the live scene's own list.
 */
#include "content/free_flight.h"

#include "content/planes/plane_table.h"
#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "game/aircraft/RotateParts.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "game/monetisation/AdsController.h"

namespace content {

int freeFlightPlaneCount() { return kPlaneCount; }

std::string planeName(int plane) {
    return freeFlightPlaneExists(plane) ? std::string(planeTunings()[static_cast<std::size_t>(plane)].name) : std::string();
}

bool freeFlightPlaneExists(int plane) { return plane >= 0 && plane < kPlaneCount; }

bool startFreeFlight(sky::World& world, int plane, std::string& why) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        why = "the game scene has no GameManager";
        return false;
    }
    auto& planes = gm->Planes;
    // The range is tested first, then the entry itself, since a slot in the list can be empty.
    if (plane < 0 || plane >= static_cast<int>(planes.size()) || !planes[plane]) {
        why = "there is no plane " + std::to_string(plane) + " (planes are 0 to " + std::to_string(planes.size() - 1) + ")";
        return false;
    }
    // Each plane has a start of its own: plane 2 looks for /PlaneSpawns/Runway2.
    sky::Object* start = world.find("/PlaneSpawns/Runway" + std::to_string(plane));
    if (!start) {
        why = "the game scene has no runway start for plane " + std::to_string(plane);
        return false;
    }
    // Out of the menu into story mode, as confirming the character does (the pilot on the
    // airport), then straight into the plane.
    if (MenuScript* ms = MenuScript::instance.get()) {
        MenuScript::modeNum = 1;
        gm->isSmallLevelsMode = false;
        ms->MenuPlay();
        // The weather last chosen, as entering story mode applies it.
        if (ms->WheatherSystem) sky::callOp(*ms->WheatherSystem, "WheatherHandling");
    }
    if (AdsController* ads = AdsController::Instance.get()) ads->HideAllBanners();
    gm->isEnteredInPlane = true;
    gm->isMissionFlight = false;
    // Has to come before PlaneActivation; run after it, this loop would leave the chosen plane
    // switched off.
    for (const auto& p : planes)
        if (p) p->setActive(false);
    gm->planeNum = gm->activePlaneNum = plane;
    gm->activeJet = gm->activePlayer = planes[plane];
    gm->PlaneActivation(plane, start, false);
    if (gm->map) gm->map->setActive(true);
    gm->distanceTravelled = 0.0f;
    // Read after PlaneActivation, so a move made there to the runway start does not count as
    // distance flown.
    gm->vehiclePosForFlightReward = planes[plane]->transform().position();
    if (gm->gearOnBtn) {
        gm->gearOnBtn->setActive(true);
        const auto* parts = planes[plane]->getComponent<RotateParts>();
        if (gm->gearFoldsMark) gm->gearFoldsMark->setActive(parts && parts->canTyersFold);
    }
    if (gm->gearOffBtn) gm->gearOffBtn->setActive(false);
    if (auto* engine = planes[plane]->getComponent<sky::AudioSource>()) engine->play();
    return true;
}

}  // namespace content
