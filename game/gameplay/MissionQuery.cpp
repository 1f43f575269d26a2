/*
 * Answers questions about the mission in progress without changing it. Each answer starts from the
 * GameManager or a landing zone and follows its references, checking links that may be absent, so
 * a missing one gives null, false or an empty list. Nothing is cached, so callers see the state of
 * the moment. The returned pointers are borrowed from the scene.
 */
#include "game/gameplay/MissionQuery.h"

#include "game/cameras/CreateTargetLineOnMap.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlaneHud.h"
#include "game/objectives/DistanceChecker.h"
#include "game/objectives/LevelCompCollider.h"

namespace mission {

sky::Object* objective(const GameManager& gm) {
    if (!gm.mapGuideLine) return nullptr;
    const auto* line = gm.mapGuideLine->getComponent<CreateTargetLineOnMap>();
    return line ? line->Target.get() : nullptr;
}

sky::Object* landingZone(const GameManager& gm) {
    const int level = gm.levelNum;
    return level >= 0 && level < static_cast<int>(gm.levelEndPos.size()) ? gm.levelEndPos[level].get() : nullptr;
}

// Chain it as landingGate(landingZone(gm)): a null zone passes through as null.
sky::Object* landingGate(const sky::Object* zone) {
    const auto* landing = zone ? zone->getComponent<LevelCompCollider>() : nullptr;
    return landing ? landing->approachGate.get() : nullptr;
}

bool zoneCallsIn(const sky::Object* zone) {
    const auto* landing = zone ? zone->getComponent<LevelCompCollider>() : nullptr;
    return landing && landing->showSpeedReduceWarning;
}

sky::Object* escort(const GameManager& gm) {
    sky::Object* jet = gm.storyRules().escort.get(gm);
    return jet && jet->activeInHierarchy() ? jet : nullptr;
}

bool isEscort(const sky::Object& o) { return o.getComponent<DistanceChecker>() != nullptr; }

// The count of rings collected doubles as the index of the next one. With 5 rings, 3 collected
// gives child 3, the fourth ring; 5 collected gives null. This relies on the children standing in
// flying order.
sky::Object* nextRing(const GameManager& gm) {
    const sky::Object* rings = gm.storyRules().rings.get(gm);
    const auto next = static_cast<std::size_t>(gm.checkPointsCollected);
    return rings && gm.checkPointsCollected >= 0 && next < rings->childCount() ? rings->child(next) : nullptr;
}

// A level without a runway plane is never busy.
bool runwayBusy(const GameManager& gm) { return gm.storyRules().runwayPlane && !gm.runLevel6DisCheckOnce; }

bool gearFailed(const GameManager& gm) { return gm.storyRules().gearFailure() && gm.tyresClosed; }

namespace {
const PlaneHud* hud(const GameManager& gm) { return gm.canvasPlane ? gm.canvasPlane->getComponent<PlaneHud>() : nullptr; }
}  // namespace

sky::Object* startCardClose(const GameManager& gm) {
    const PlaneHud* h = hud(gm);
    if (!h || !gm.StartIntructionPanel || !gm.StartIntructionPanel->activeInHierarchy()) return nullptr;
    return h->startCardPlay.get();
}

// Empty references stay in the list as null, so positions match the HUD's order and callers must
// check each entry.
std::vector<sky::Object*> checklistSwitches(const GameManager& gm) {
    std::vector<sky::Object*> out;
    if (const PlaneHud* h = hud(gm))
        for (const auto& s : h->checklistSwitches) out.push_back(s.get());
    return out;
}

}  // namespace mission
