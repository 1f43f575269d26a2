// GameManager: story missions. The set-up that switches a level's objects on when its plane is
// ready, the time limit of the timed levels, the runway clearance of the runway level and the
// landing cinematic that flies an AI copy of the plane down the level's landing path.
#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/aircraft/PlaneParts.h"
#include "game/cameras/CameraMultiTarget.h"
#include "game/cameras/CreateTargetLineOnMap.h"
#include "game/cameras/FollowPlayerCustomMap.h"
#include "game/characters/ShowInstruction.h"
#include "game/characters/TypingEffect.h"
#include "game/gameplay/CourseParts.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/gameplay_util.h"
#include "game/menus/MenuScript.h"
#include "game/objectives/DistanceChecker.h"
#include "game/objectives/PathFollower.h"
#include "game/objectives/PlaneLandingStats.h"
#include "game/objectives/RunwayZone.h"
#include "game/objectives/TranslateObject.h"
#include "game/objectives/objective_rules.h"
#include "platform/minimap/radar_minimap.h"
#include "engine/core/saturate.h"

namespace {

using gameplay::setActive;

constexpr const char* kStartInstruction =
    "Follow crew instructions and safety demonstrations.Remain seated with your seatbelt fastened during "
    "turbulence.Use the call button for assistance when needed.";

// A passenger sent walking: off to its TranslateObject target with the "Walk" flag set (on every
// child for a group).
void walk(sky::Object& o, bool group) {
    if (auto* t = o.getComponent<TranslateObject>()) t->translate = true;
    if (auto* anim = o.getComponent<sky::Animator>()) anim->setBool("Walk", true);
    if (group)
        for (const auto& c : o.children())
            if (auto* anim = c->getComponent<sky::Animator>()) anim->setBool("Walk", true);
}

void enableMapMarker(sky::Object& o) {
    if (auto* m = o.getComponent<sky::MinimapMarker>()) m->setEnabled(true);
}

// The guide line and the destination sign on `target`, the sign pinned to it (no longer taken
// from the active player).
void pinGuidance(GameManager& gm, sky::Object* target) {
    if (gm.locationSign)
        if (auto* sign = gm.locationSign->getComponent<FollowPlayerCustomMap>()) {
            // The manual flag goes on before the component is enabled, so the sign does not start
            // out by following the active player.
            sign->getPlayerManually = true;
            sign->setEnabled(true);
        }
    objectives::pointGuidanceAt(target);
}


}  // namespace

void GameManager::MissionSetup() {
    const int level = levelNum;
    if (level < 0 || level >= static_cast<int>(levelEndPos.size()) || !levelEndPos[level]) {
        sky::logError("MissionSetup: story level {} has no landing zone (the scene has {})", level, levelEndPos.size());
        return;
    }
    for (const auto& zone : levelEndPos) setActive(zone, false);
    sky::Object& zone = *levelEndPos[level];
    zone.setActive(true);
    if (mapGuideLine && activePlaneNum >= 0 && activePlaneNum < static_cast<int>(Planes.size()))
        if (auto* line = mapGuideLine->getComponent<CreateTargetLineOnMap>()) line->player = Planes[activePlaneNum];

    // Where the guide line and the destination sign point first.
    const StoryLevelRules& rules = storyRules(level);
    if (sky::Object* escort = rules.escort.get(*this)) {
        if (auto* range = escort->getComponent<DistanceChecker>()) range->Target = activeJet;
        pinGuidance(*this, escort);
    } else {
        // The ring levels point at their first ring below.
        objectives::guideToZone(zone);
    }
    setActive(locationSign, true);

    // The level's own objects.
    if (sky::Object* escort = rules.escort.get(*this)) escort->setActive(true);
    if (sky::Object* rings = rules.rings.get(*this)) {
        rings->setActive(true);
        const auto next = static_cast<std::size_t>(checkPointsCollected);
        if (next < rings->childCount()) pinGuidance(*this, rings->child(next));
    }
    if (sky::Object* passenger = rules.passenger.get(*this)) walk(*passenger, rules.passengerGroup);
    if (rules.zoneMarkedAtSetup()) enableMapMarker(zone);
    for (const StoryObject& shown : rules.shownAtSetup)
        if (sky::Object* o = shown.get(*this)) o->setActive(true);
    if (sky::Object* hidden = rules.hiddenAtSetup.get(*this)) hidden->setActive(false);
    if (const float seconds = rules.secondsAllowed(*this); rules.timeLimitField || seconds > 0.0f) {
        startSequence(LevelTime(seconds));
        if (RemainingTimeText) gameplay::setParentActive(RemainingTimeText->object(), true);
    }

    setActive(mapGuideLine, true);
    setActive(StartIntructionPanel, true);
    if (StartIntructionText)
        if (auto* typing = StartIntructionText->getComponent<TypingEffect>()) {
            typing->story = kStartInstruction;
            typing->instructionFull = kStartInstruction;
            typing->startTyping();
        }
}

sky::Sequence GameManager::LevelTime(float levelTime) {
    float remaining = levelTime;
    while (remaining > 0.0f) {
        remaining -= world().time().deltaTime;
        // Whole seconds, rounded up: the last second reads 00:01 until the time is really up,
        // and a minute never shows as 00:60.
        const int total = sky::saturateCast<int>(std::ceil(std::max(remaining, 0.0f)));
        const int m = total / 60, s = total % 60;
        if (RemainingTimeText)
            RemainingTimeText->text = (m < 10 ? "0" : "") + std::to_string(m) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
        co_await sky::nextFrame();
    }
    if (RemainingTimeText) RemainingTimeText->text = "00:00";
    if (levelFinished) co_return;
    if (CameraMultiTarget* cam = orbitFraming.get(); cam && !cam->Targets.empty()) cam->Targets[0] = nullptr;
    if (MenuScript* ms = MenuScript::instance.get(); ms && ms->loseSound)
        if (auto* audio = getComponent<sky::AudioSource>()) audio->playOneShot(ms->loseSound);
    LevelGotFailed = true;
    LevelFailedWithDelay("You took too much time", outOfTimeDelay);
}

void GameManager::ReadyAiPlane(sky::Object& plane, sky::Ref<sky::Spline> route, float speed) {
    // The follower holds the root at its fixed roll; the children turn back so the model sits level.
    for (const auto& c : plane.children()) c->transform().setLocalEulerAngles({0.0f, 0.0f, -PathFollower::kHeldRoll});
    auto& follower = plane.addComponent<PathFollower>();
    follower.pathSource = route;
    follower.isF16 = true;
    follower.speed = speed;
    follower.endBehaviour = sky::PathEnd::Stop;
    if (auto* parts = plane.getComponent<PlaneModelParts>()) parts->showFlying();
}

void GameManager::storyFrame(float dt) {
    // 5. The runway level: the landing zone opens once the runway plane has rolled clear. Only in
    // that level's mission, never in free flight or on foot beside its marker.
    sky::Object* runwayPlane = storyRules().runwayPlane.get(*this);
    sky::Object* runwayZone = levelNum >= 0 && levelNum < static_cast<int>(levelEndPos.size()) ? levelEndPos[levelNum].get() : nullptr;
    if (runwayPlane && runwayZone && isMissionFlight && !isSmallLevelsMode && isEnteredInPlane && !runLevel6DisCheckOnce) {
        if (delayForDisCheck < runwayCheckSeconds) {
            delayForDisCheck += dt;
        } else {
            delayForDisCheck = 0.0f;
            sky::Object& zone = *runwayZone;
            if (glm::distance(runwayPlane->transform().position(), zone.transform().position()) > runwayClearDistance) {
                if (auto* audio = zone.getComponent<sky::AudioSource>()) audio->stop();
                if (auto* mesh = zone.getComponent<sky::MeshRenderer>()) mesh->setEnabled(false);
                runLevel6DisCheckOnce = true;
                showInstruction("Ok, it is your turn to land. Go landing",
                                "<color=#15FF00>Ok,</color> it is your turn to land. Go <color=orange>landing</color>");
                if (auto* looks = zone.getComponent<RunwayZone>()) setActive(looks->clearedLook, true);
                objectives::guideToZone(zone);  // the approach gate shows now
            }
        }
    }

    // 6. The landing cinematic. A request after a crash is dropped: the wreck is not landed.
    if (!spawnDummyPlaneForLanding) return;
    spawnDummyPlaneForLanding = false;
    if (jetDestroyed || dummyForLandSpawned) return;
    setActive(canvasPlane, false);
    dummyForLandSpawned = true;
    if (!activePlayer) return;
    if (activePlaneNum < 0 || activePlaneNum >= static_cast<int>(planesDummy.size()) || !planesDummy[activePlaneNum]) {
        sky::logError("landing cinematic: plane {} has no AI model", activePlaneNum);
        return;
    }
    sky::Ref<sky::Spline> route;
    // A course's landing shot is its own (row 0, beside its landing path), not a story level's row.
    PlaneLandingStats* shots = getComponent<PlaneLandingStats>();
    int shotRow = onGoingLevel;
    if (isSmallLevelsMode) {
        const CourseParts* course = courseParts();
        if (course) route = course->landingPath;
        shots = route ? route->object().getComponent<PlaneLandingStats>() : nullptr;
        shotRow = 0;
    } else if (onGoingLevel >= 0 && onGoingLevel < static_cast<int>(path.size())) {
        route = path[onGoingLevel];
    }
    if (!route) {
        sky::logError("landing cinematic: level {} has no landing path", isSmallLevelsMode ? levelNum : onGoingLevel);
        return;
    }
    const sky::Transform& from = activePlayer->transform();
    sky::Object& copy = world().instantiate(planesDummy[activePlaneNum], from.position(), from.rotation());
    landingPlane = copy;
    copy.setActive(false);
    ReadyAiPlane(copy, route, landingCopySpeed);
    copy.tag = "Player";
    CameraMultiTarget* cam = orbitFraming.get();
    if (const auto* parts = copy.getComponent<PlaneModelParts>(); cam && parts && parts->model) {
        if (cam->Targets.empty()) cam->Targets.resize(1);
        cam->Targets[0] = parts->model;
    }
    // The copy flies in its flying pose, which has neither gear nor trails: a gear that failed
    // stays up on it, and no trail follows it onto the runway.
    if (cam && shots)
        if (const auto* row = shots->row(shotRow)) {
            cam->externalYawVal = row->camPos1;
            cam->externalPadDownVal = row->paddingDownVal;
        }
    invoke("DelayForCam", 0.1f);
    activePlayer->setActive(false);
    copy.setActive(true);
}

void GameManager::describeStory(sky::Describer& d) {
    d.field("level2businessMan", level2businessMan);
    d.field("level3President", level3President);
    d.field("level4Female", level4Female);
    d.field("level6businessMan", level6businessMan);
    d.field("level6RoamingPlanes", level6RoamingPlanes);
    d.field("level6RunwayPlane", level6RunwayPlane);
    d.field("level7Package", level7Package);
    d.field("level8Female", level8Female);
    d.field("level9Man", level9Man);
    d.field("level10Crashed", level10Crashed);
    d.field("path", path);
    d.field("Level9TimeInSec", Level9TimeInSec);
    d.field("level10TimeInSec", level10TimeInSec);
    d.field("landingPlane", landingPlane);
    d.field("playerPosNearLevels", playerPosNearLevels);
    d.field("RemainingTimeText", RemainingTimeText);
    d.field("missionBtn", missionBtn);
    // SelectPlane asks for this operation by the string "MissionSetup", so the name here and the
    // one there must stay the same.
    d.op("MissionSetup", &GameManager::MissionSetup);
}
