// GameManager: confirming the character at the end of the menu. In story mode the chosen model
// goes on the pilot, who stands on the airport with the on-foot controls; in quick-levels mode
// the level's plane goes on its course.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"

namespace {
void setActive(const sky::Ref<sky::Object>& o, bool on) {
    if (o) o->setActive(on);
}
void setParentActive(const sky::Ref<sky::Object>& o, bool on) {
    if (o && o->parent()) o->parent()->setActive(on);
}
}  // namespace

void GameManager::SelectCharacter(int num) {
    if (isSmallLevelsMode) {
        ActivePlaneForSmallLevel();
        return;
    }
    if (num < 0 || num >= static_cast<int>(characters.size()) || !characters[num]) {
        sky::logError("SelectCharacter: there is no character {} (the scene has {})", num, characters.size());
        return;
    }
    for (const auto& c : characters) setActive(c, false);
    sky::Object* holder = Player && Player->childCount() > 0 ? Player->child(0) : nullptr;
    if (holder) {
        while (holder->childCount() > 0) holder->child(holder->childCount() - 1)->setParent(nullptr);
        sky::Object& model = *characters[num];
        model.setParent(holder, false);
        model.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        model.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
        sky::logError("SelectCharacter: the pilot has no model holder (child 0)");
    }
    characters[num]->setActive(true);
    setActive(PlayerCam, true);
    setParentActive(playerControls, true);
    charIndex = num;
    setActive(Player, true);
    setActive(map, true);
    setParentActive(mapOutline, true);
}

void GameManager::ActivePlaneForSmallLevel() {
    for (const auto& o : stuffToHideForSmallLevelsMode) setActive(o, false);
    if (MenuScript* ms = MenuScript::instance) setActive(ms->pauseBtn, true);
    sky::Object* course = smallLevelsParent && levelNum >= 0 && static_cast<std::size_t>(levelNum) < smallLevelsParent->childCount()
                              ? smallLevelsParent->child(static_cast<std::size_t>(levelNum))
                              : nullptr;
    sky::Object* start = course ? course->find("JetPos") : nullptr;
    if (!start || planeNum < 0 || planeNum >= static_cast<int>(Planes.size()) || !Planes[planeNum]) {
        sky::logError("ActivePlaneForSmallLevel: quick level {} has no course start or plane {}", levelNum, planeNum);
        return;
    }
    setActive(dummyPlaneCam, false);
    isEnteredInPlane = true;
    for (const auto& p : Planes) setActive(p, false);
    activePlaneNum = planeNum;
    activeJet = activePlayer = Planes[planeNum];
    PlaneActivation(planeNum, sky::Ref<sky::Object>(*start), false);
    setActive(EnterExitAeroplaneBtn, false);
    course->setActive(true);
    distanceTravelled = 0.0f;
    vehiclePosForFlightReward = activeJet->transform().position();
    if (auto* engine = activeJet->getComponent<sky::AudioSource>()) engine->play();
}

void GameManager::describeSelection(sky::Describer& d) {
    d.field("characters", characters);
    d.field("smallLevelsParent", smallLevelsParent);
    d.field("stuffToHideForSmallLevelsMode", stuffToHideForSmallLevelsMode);
    d.field("playerControls", playerControls);
    d.field("PlayerCam", PlayerCam);
    d.field("map", map);
    d.op("SelectCharacter", &GameManager::SelectCharacter);
    d.op("ActivePlaneForSmallLevel", &GameManager::ActivePlaneForSmallLevel);
}
