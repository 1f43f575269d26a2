// GameManager: the singleton, the start of the game scene, the per-frame bookkeeping and the
// activation of a flyable plane.
#include "game/gameplay/GameManager.h"
#include "game/gameplay/SpeedReadout.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/PlaneParts.h"
#include "game/cameras/CameraMultiTarget.h"
#include "game/cameras/CreateTargetLineOnMap.h"
#include "game/menus/MenuScript.h"
#include "game/monetisation/AnalyticsEvents.h"
#include "game/progress/ProgressKeys.h"
#include "platform/minimap/radar_minimap.h"

namespace {
// Seconds between two checks of the pilot's distance to the car.
constexpr float kCarCheckSeconds = 0.5f;
// The car button shows when the pilot is closer than this.
constexpr float kCarButtonDistance = 5.0f;
// Seconds between a quick level's timer running out and the failure panel.
constexpr float kOutOfTimeDelay = 0.1f;
}  // namespace

void GameManager::onCreate() { instance = this; }

// The comparison matters when a newer manager has already registered itself: destroying the older
// one must not clear the newer one's reference.
void GameManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

// The order counts: the level is settled before the pilot is placed by it, and totalStars is
// counted before updateStarsText prints it.
void GameManager::onStart() {
    auto& prefs = world().prefs();
    // A stored level outside the table (an old or edited save) starts at the nearest real one;
    // the key itself keeps its value until a level is really completed.
    const int last = std::max(0, static_cast<int>(playerPosNearLevels.size()) - 1);
    // With 10 positions `last` is 9, so a stored 14 starts level 9 and a stored -2 starts level 0.
    // An empty table makes `last` 0, which keeps the clamp's bounds in order.
    onGoingLevel = std::clamp(prefs.getInt(ProgressKeys::OnGoingLevel, 0), 0, last);
    // "Retry" of a story level replays that level without lowering the saved progress.
    if (MenuScript::replayStoryLevel >= 0) onGoingLevel = std::exchange(MenuScript::replayStoryLevel, -1);
    refreshMapStars();
    CompletelyOutFromCar = true;
    // The range is tested again because a replayed level bypasses the clamp, and because level 0
    // has no position when the table is empty. If the test fails, the pilot stays where the scene
    // put it.
    if (onGoingLevel >= 0 && onGoingLevel < static_cast<int>(playerPosNearLevels.size()) && Player &&
        playerPosNearLevels[onGoingLevel]) {
        const sky::Transform& at = playerPosNearLevels[onGoingLevel]->transform();
        Player->transform().setPositionAndRotation(at.position(), at.rotation());
    }
    // Counted once from the direct children, so later changes under StarsInEnv do not alter the
    // total shown.
    totalStars = StarsInEnv ? static_cast<int>(StarsInEnv->childCount()) : 0;
    updateStarsText();
    if (MenuScript* ms = MenuScript::instance.get()) ms->updateTotalCoinsText();
    // Ownership is stored per plane index, for instance under "Jet2". The loop ends with the
    // shorter list, since a plane may have no lock icon.
    for (std::size_t i = 0; i < Planes.size() && i < planeLocks.size(); ++i)
        if (prefs.getString("Jet" + std::to_string(i)) == "Unlocked" && planeLocks[i]) planeLocks[i]->setActive(false);
    AnalyticsEvents::SendEvent(world(), AnalyticsEvents::UserEnteredGamePlay);
}

// Shows collected/total, such as "3/12". The first number is read from the preferences on every
// call, so call this after the stored count changes.
void GameManager::updateStarsText() {
    const std::string text =
        sky::formatN0(world().prefs().getInt("StarsCollected", 0)) + "/" + std::to_string(totalStars);
    if (totalStarsCollectedText1) totalStarsCollectedText1->text = text;
    if (totalStarsCollectedText2) totalStarsCollectedText2->text = text;
}

void GameManager::onFrame() {
    const float dt = world().time().deltaTime;

    // 1. The car button, checked twice a second.
    if (shouldCheckEnterExitBtn) {
        // The wait is reset to zero without carrying the excess over: 0.49 s plus a 0.03 s frame
        // triggers the check and starts again from 0, not 0.02.
        delay += dt;
        if (delay >= kCarCheckSeconds) {
            delay = 0.0f;
            if (Player && ActiveCar) {
                const float d = glm::distance(Player->transform().position(), ActiveCar->transform().position());
                // The car's button belongs to the ground: a plane boarded beside the car does not show it.
                if (d < kCarButtonDistance && !isEnteredInPlane) {
                    // The general canvas is hidden when the button appears, but moving away again
                    // hides just the button; this step does not bring the canvas back.
                    if (canvasUI) canvasUI->setActive(false);
                    if (EnterExitBtn) EnterExitBtn->setActive(true);
                } else if (EnterExitBtn) {
                    EnterExitBtn->setActive(false);
                }
            }
        }
    }

    // 2. The speed readout.
    if (activeJet && SpeedText)
        if (const auto* ac = activeJet->getComponent<AeroplaneController>())
            SpeedText->text = gameplay::hudSpeedText(ac->airPlaneSpeed());

    // 3. Distance driven or flown, for the free-flight reward.
    if (isEnteredInCar && ActiveCar) {
        const glm::vec3 p = ActiveCar->transform().position();
        // Adds up the steps between frames, so this is the length of the route, not the straight
        // line from its start. vehiclePosForFlightReward must hold the vehicle's position when
        // boarding begins, or the first frame adds the whole jump from the old point.
        distanceTravelled += glm::distance(vehiclePosForFlightReward, p);
        vehiclePosForFlightReward = p;
    }
    // Shares its total and last position with the car step above, so the sum is right only while
    // at most one of the two flags is set.
    if (isEnteredInPlane && activeJet) {
        const glm::vec3 p = activeJet->transform().position();
        distanceTravelled += glm::distance(vehiclePosForFlightReward, p);
        vehiclePosForFlightReward = p;
    }

    // 4. The engine button's 3-2-1 countdown.
    if (!engineStrted) {
        // Runs whether or not the button is held; a press puts it back to 3. The digit is the time
        // left rounded up: 2.5 shows "3", 2.0 shows "2" and 0.4 shows "1". At 0.1 or below the
        // value is set to 0 and the text is left as it was.
        if (EnginePointerDownTime > 0.1f) {
            EnginePointerDownTime -= dt;
            const float t = EnginePointerDownTime;
            static const std::string kCount[] = {"0", "1", "2", "3"};
            if (enginebtnDownText) enginebtnDownText->text = kCount[t > 2.0f ? 3 : t > 1.0f ? 2 : t > 0.0f ? 1 : 0];
        } else {
            EnginePointerDownTime = 0.0f;
        }
    } else {
        smallLevelHandHint();
    }

    // 5, 6. The runway clearance and the landing cinematic.
    storyFrame(dt);

    // 7. The quick levels' clock and their timer.
    if (isSmallLevelsMode) {
        // This clock keeps counting up after the level has finished, while the countdown below
        // stops.
        smalllevelCompTime += dt;
        // A level whose timeSpent starts at 0 has no time limit. The same test makes the timeout
        // fire once: the frame that crosses zero leaves timeSpent at or below 0, so later frames
        // skip this block.
        if (!levelFinished && timeSpent > 0.0f) {
            timeSpent -= dt;
            if (timeSpent > 0.0f) {
                if (smallLevelText) smallLevelText->text = sky::formatF0(timeSpent);
            } else {
                if (smallLevelText) smallLevelText->text = "00";
                LevelFailedWithDelay("You Ran Out Of Time", kOutOfTimeDelay);
            }
        }
    }
}

// Puts plane `num` in the scene and hands the view over from the pilot to it. Without `pos` the
// plane stays where it stands. activeJet, activePlaneNum and isEnteredInPlane are not set here, so
// the caller has to keep them in step.
void GameManager::PlaneActivation(int num, sky::Ref<sky::Object> pos, bool hasCutScene) {
    if (num < 0 || num >= static_cast<int>(Planes.size()) || !Planes[num]) {
        sky::logError("PlaneActivation: there is no plane {} (the scene has {})", num, Planes.size());
        return;
    }
    sky::Object& plane = *Planes[num];
    if (miniMap)
        if (auto* radar = miniMap->getComponent<sky::RadarMinimap>()) radar->player = &plane;
    // The guide line starts at the plane flown (its end is the objective, set by the level).
    if (mapGuideLine)
        if (auto* line = mapGuideLine->getComponent<CreateTargetLineOnMap>()) line->player = &plane;
    plane.setActive(true);
    if (pos) plane.transform().setPositionAndRotation(pos->transform().position(), pos->transform().rotation());

    // Emptied first so that PlaneLightsFunc cannot switch lamps of the previous plane. Of five
    // lamps, the first three are kept as indices 0 to 2; a plane without lights leaves the list
    // empty.
    activePlaneLights.clear();
    if (const PlaneParts* parts = plane.getComponent<PlaneParts>(); parts && parts->lights)
        for (const auto& lamp : parts->lights->children()) {
            if (activePlaneLights.size() == 3) break;
            activePlaneLights.emplace_back(*lamp);
        }

    if (canvasUI) canvasUI->setActive(false);
    if (Player) Player->setActive(false);
    if (PlayerCam) PlayerCam->setActive(false);

    // With a cut-scene, the orbit camera and the plane's canvas are left untouched here, so
    // whatever ends the cut-scene has to bring them in.
    if (!hasCutScene) {
        if (oribitCam) {
            oribitCam->setActive(true);
            if (CameraMultiTarget* cam = orbitFraming.get()) {
                // Index 0 must exist before it is written. An existing list keeps its other
                // targets; only the first is replaced by the plane.
                if (cam->Targets.empty()) cam->Targets.resize(1);
                cam->Targets[0] = &plane;
            }
        }
        if (canvasPlane) canvasPlane->setActive(true);
    }
    if (playerControls) playerControls->setActive(false);
    if (planesPanel) planesPanel->setActive(false);
}

// Only sets the flag; any delay comes from the caller, who decides when to run this.
void GameManager::DelayForCam() {
    if (orbitFraming) orbitFraming->LerpCamExternally = true;
}

// Each concern lists its own members, so a new concern's describe function takes effect only once
// it is called here.
void GameManager::describe(sky::Describer& d) {
    describeCore(d);
    describeOutcome(d);
    describeCockpit(d);
    describeObjectives(d);
    describeSelection(d);
    describeVehicles(d);
    describeStory(d);
    describeQuickLevels(d);
}

// The names passed to `field` and `op` are string literals, so renaming a member does not change
// its listed name. Anything that looks a member up by name depends on these strings staying the
// same.
void GameManager::describeCore(sky::Describer& d) {
    d.field("levelNum", levelNum);
    d.field("onGoingLevel", onGoingLevel);
    d.field("isSmallLevelsMode", isSmallLevelsMode);
    d.field("isMissionFlight", isMissionFlight);
    d.field("activeJet", activeJet);
    d.field("activePlayer", activePlayer);
    d.field("activePlaneNum", activePlaneNum);
    d.field("planeNum", planeNum);
    d.field("engineStrted", engineStrted);
    d.field("EnginePointerDownTime", EnginePointerDownTime);
    d.field("isEnteredInPlane", isEnteredInPlane);
    d.field("isEnteredInCar", isEnteredInCar);
    d.field("CompletelyOutFromCar", CompletelyOutFromCar);
    d.field("shouldCheckEnterExitBtn", shouldCheckEnterExitBtn);
    d.field("distanceTravelled", distanceTravelled);
    d.field("LevelGotFailed", LevelGotFailed);
    d.field("checkPointsCollected", checkPointsCollected);
    d.field("checkPointsCollectedSmallLevels", checkPointsCollectedSmallLevels);
    d.field("timeSpent", timeSpent);
    d.field("smalllevelCompTime", smalllevelCompTime);
    d.field("opponentReached", opponentReached);
    d.field("spawnDummyPlaneForLanding", spawnDummyPlaneForLanding);
    d.field("dummyForLandSpawned", dummyForLandSpawned);
    d.field("runLevel6DisCheckOnce", runLevel6DisCheckOnce);
    d.field("totalStars", totalStars);
    d.field("jetDestroyed", jetDestroyed);
    d.field("crashedInWater", crashedInWater);
    d.field("level5WaterCollision", level5WaterCollision);
    d.field("tyresClosed", tyresClosed);
    d.field("inAir", inAir);
    d.field("charIndex", charIndex);
    SKY_REF(d, Player);
    SKY_REF(d, playerModelHolder);
    SKY_REF(d, oribitCam);
    SKY_REF(d, orbitFraming);
    SKY_REF(d, orbitConfetti);
    SKY_REF(d, canvasPlane);
    SKY_REF(d, EnterExitAeroplaneBtn);
    SKY_REF(d, holdForImg);
    SKY_REF(d, enginebtnDownText);
    SKY_REF(d, SpeedText);
    SKY_REF(d, Planes);
    SKY_REF(d, miniMap);
    SKY_REF(d, mapGuideLine);
    SKY_REF(d, locationSign);
    SKY_REF(d, level5WaterComp);
    d.field("StartIntructionPanel", StartIntructionPanel);
    d.field("tutorialHand", tutorialHand);
    d.field("activePlaneLights", activePlaneLights);
    d.op("updateStarsText", &GameManager::updateStarsText);
    d.op("DelayForCam", &GameManager::DelayForCam);
    d.op("PlaneActivation", &GameManager::PlaneActivation);
}
