/*
 * Watches the active jet from a landing zone and turns its approach, stop and landing into hints
 * and a level result. onFrame runs two polls: stoppedCheck each frame, and approachCheck at
 * intervals until its one warning is spent. Entering and leaving the trigger opens and closes the
 * water skim on gear-failure levels. A player collider staying inside once dummyForLandSpawned is
 * set leads to landingReaction, which picks failure, rescue, walk-off or plain completion.
 * playOnce holds a landing to one verdict, and delayed endings return through ops named in
 * describe.
 */
#include "game/objectives/LevelCompCollider.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/saturate.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/cameras/CameraMultiTarget.h"
#include "game/characters/ShowInstruction.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "game/objectives/Collission.h"
#include "game/objectives/DestorySplashWater.h"
#include "game/objectives/EditorPath.h"
#include "game/objectives/MovePathScript.h"
#include "game/objectives/PathFollower.h"
#include "game/objectives/PlaneLandingStats.h"
#include "game/objectives/TranslateObject.h"
#include "game/objectives/objective_rules.h"

namespace {
void playHand(GameManager& gm, std::string_view state) {
    if (!gm.tutorialHand) return;
    gm.tutorialHand->setActive(true);
    if (auto* anim = gm.tutorialHand->getComponent<sky::Animator>()) anim->play(state);
}

CameraMultiTarget* framingCamera(GameManager& gm) { return gm.orbitFraming.get(); }

}  // namespace

void LevelCompCollider::onFrame() {
    // Runs ahead of the early return, so the stopped-plane prompt keeps working after the approach
    // warning has been given.
    stoppedCheck(world().time().deltaTime);
    if (showSpeedReduceWarning) return;
    delay += world().time().deltaTime;
    if (delay < kCheckSeconds) return;
    delay = 0.0f;
    approachCheck();
}

void LevelCompCollider::approachCheck() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->activeJet) return;
    const StoryLevelRules& level = gm->storyRules();
    // The zones sit under the world origin: the world position is the place meant.
    const float d = glm::distance(gm->activeJet->transform().position(), transform().position());
    const auto* ac = gm->activeJet->getComponent<AeroplaneController>();
    const auto* rules = gm->activeJet->getComponent<Collission>();
    const float speed = ac ? ac->airPlaneSpeed() : 0.0f;
    // A ring course warns at its last ring, the runway level with its own episode. On the take-off
    // run past a zone near the runway the plane is fast but not landing: the warning waits for the air.
    if (d < kWarnDistance && rules && gm->inAir && speed >= static_cast<float>(rules->takeOffSpeed) && !level.rings &&
        !level.runwayPlane) {
        // The rescue target chooses the text first; the state of the gear only matters on levels
        // without one.
        if (level.rescue == RescueTarget::Man)
            showInstruction("Reduce your speed to land, And Land Near The Man",
                            "<color=orange>Reduce</color> your speed to land, And Land <color=orange>Near</color> The <color=orange>Man</color>");
        else if (level.rescue == RescueTarget::CrashedPlane)
            showInstruction("Reduce your speed to land, And Land Near The Crashed Plan",
                            "<color=orange>Reduce</color> your speed to land, And Land <color=orange>Near</color> The <color=orange>Crashed Plane</color>");
        else if (gm->tyresClosed)
            showInstruction("Reduce your speed to land, Keep your landing gears On",
                            "<color=orange>Reduce</color> your speed to land, Keep your <color=orange>landing gears</color> On");
        else
            showInstruction("Reduce your speed to land", "<color=orange>Reduce</color> your speed to land");
        sky::logDebug("Reduce Your Speed to land");
        if (level.tutorial) playHand(*gm, "handThrottleDown");
        // Spends the zone's one warning and with it ends the approach polling in onFrame.
        showSpeedReduceWarning = true;
        // An escort has brought the plane here: from now on the guidance leads to the landing.
        objectives::guideToZone(object());
    }
    // The warning above skips levels with a runwayPlane; this is their episode instead. The plane
    // on the runway gets its path speed, the zone's sound and mesh come on, and the same flag
    // keeps the episode from starting twice.
    if (sky::Object* runwayPlane = level.runwayPlane.get(*gm); runwayPlane && d < kRunwayBusyDistance) {
        if (auto* audio = getComponent<sky::AudioSource>()) audio->play();
        if (auto* mesh = getComponent<sky::MeshRenderer>()) mesh->setEnabled(true);
        if (auto* follower = runwayPlane->getComponent<PathFollower>()) follower->speed = kRunwayPlaneSpeed;
        showSpeedReduceWarning = true;
        startSequence(level6Ins());
    }
}

// stoppedFor_ adds up the time the plane has stood on the ground outside the zone after having
// flown. Any condition that fails puts it back to 0, so the wait starts over.
void LevelCompCollider::stoppedCheck(float dt) {
    GameManager* gm = GameManager::instance.get();
    const auto* ac = gm && gm->activeJet ? gm->activeJet->getComponent<AeroplaneController>() : nullptr;
    if (!ac || !gm->isMissionFlight || gm->isSmallLevelsMode || !gm->isEnteredInPlane || gm->jetDestroyed ||
        gm->dummyForLandSpawned || gm->levelFinished || gm->LevelGotFailed) {
        stoppedFor_ = 0.0f;
        return;
    }
    // Latches once the plane is airborne at take-off speed. Without it a plane still waiting for
    // its first take-off would be told to take off again.
    if (!ac->isOnGround && ac->ForwardSpeed >= static_cast<float>(ac->takeOffSpeed)) hasFlown_ = true;
    const glm::vec3 to = transform().position() - gm->activeJet->transform().position();
    // Height is left out: the distance is measured over the ground, in x and z.
    const float away = glm::length(glm::vec2(to.x, to.z));
    const auto* box = getComponent<sky::BoxCollider>();
    // Half the longer side of the box serves as a radius around the zone's position. A box of 40
    // by 100 gives 50, so a plane 45 away gets no prompt in any direction. Without a box the reach
    // is 0.
    const float reach = box ? 0.5f * std::max(box->size.x, box->size.z) : 0.0f;
    if (!hasFlown_ || !ac->isOnGround || ac->airPlaneSpeed() >= kStoppedSpeed || away < reach) {
        stoppedFor_ = 0.0f;
        return;
    }
    const float before = stoppedFor_;
    stoppedFor_ += dt;
    // Told once the plane has stood a moment, then again while it stays.
    const auto due = [](float t) { return t < kStoppedPromptSeconds ? -1 : sky::saturateCast<int>((t - kStoppedPromptSeconds) / kStoppedRepeatSeconds); };
    // due is -1 during the first wait, becomes 0 when it ends and rises as repeat periods pass.
    // Comparing the values before and after this frame shows the prompt only on a change: with a
    // first wait of 3 seconds, a frame going from 2.99 to 3.01 steps from -1 to 0 and prompts.
    if (due(stoppedFor_) == due(before)) return;
    const std::string metres = sky::formatN0(away);
    showInstruction("Take off again: the landing zone is " + metres + " m away, follow the guide line",
                    "<color=orange>Take off</color> again: the landing zone is <color=orange>" + metres +
                        " m</color> away, follow the <color=orange>guide line</color>");
}

// Only informs the player, one message after the other. The clearance that landingReaction asks
// for is runLevel6DisCheckOnce, which this sequence does not touch.
sky::Sequence LevelCompCollider::level6Ins() {
    showInstruction("Wait Runway is not free, you cannot land",
                    "<color=red>Wait</color> Runway is<color=red> not free</color>, you cannot land");
    co_await sky::waitSeconds(kRunwayBusyWait);
    showInstruction("Waiting for authorization to land... (about 30sec)",
                    "<color=red>Waiting</color> for authorization to land... (about 30sec)");
}

void LevelCompCollider::onTriggerEnter(sky::Collider& other) {
    GameManager* gm = GameManager::instance.get();
    // While this flag is set, Collission answers a water contact below take-off speed with a
    // splash instead of a crash.
    if (gm && gm->storyRules().gearFailure() && objectives::isPlayer(other.object())) gm->level5WaterCollision = true;
}

void LevelCompCollider::onTriggerExit(sky::Collider& other) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->storyRules().gearFailure() || !objectives::isPlayer(other.object())) return;
    gm->level5WaterCollision = false;
    // Leaving re-arms both sides: the zone can judge another landing, and the cleared runOnce
    // makes the plane's next water contact count again, now as a crash because the skim is closed.
    playOnce = false;
    if (!gm->activeJet) return;
    if (auto* rules = gm->activeJet->getComponent<Collission>()) rules->runOnce = false;
    // Found by the name of the instance, so renaming the splash template would leave the skim
    // running without any error.
    if (sky::Object* skim = gm->activeJet->findDeep("WaterHitLoop(Clone)"))
        if (auto* splash = skim->getComponent<DestorySplashWater>()) splash->DestoryThis();
}

void LevelCompCollider::onTriggerStay(sky::Collider& other) {
    GameManager* gm = GameManager::instance.get();
    // Tested on stay because dummyForLandSpawned can become true while the plane is already
    // inside, when no new enter would come.
    if (!gm || playOnce || !gm->dummyForLandSpawned || !objectives::isPlayer(other.object())) return;
    landingReaction();
}

void LevelCompCollider::landingReaction() {
    GameManager& gm = *GameManager::instance;
    const StoryLevelRules& level = gm.storyRules();
    const bool rescue = level.rescue != RescueTarget::None;
    // Unlike playOnce, showStopIns is not cleared on leaving the zone, so a second landing does
    // not repeat the brake hint.
    if (!showStopIns && !level.runwayPlane) {
        showStopIns = true;
        showInstruction("use brake button to stop", "use <color=orange>brake</color> button to stop");
        if (level.tutorial) playHand(gm, "BrakeHand");
    }
    // Rescue levels put their own message in the box below, which a timed CloseIns could hide too
    // early.
    if (!rescue) invoke("CloseIns", kCloseDelay);
    // Set before the outcome is chosen, so further stay callbacks cannot order a second ending.
    playOnce = true;
    // A missed ring or a landing without clearance fails whatever else the level asks.
    if (const sky::Object* rings = level.rings.get(gm); rings && gm.checkPointsCollected < static_cast<int>(rings->childCount())) {
        // Measured against the group's child count: 5 rings collected out of 6 fails here, before
        // any rescue or passenger is considered.
        gm.LevelFailed("You Have Missed the checkpoint");
    } else if (level.runwayPlane && !gm.runLevel6DisCheckOnce) {
        gm.LevelFailed("You were not allowed to land");
    } else if (level.rescue == RescueTarget::Man) {
        showInstruction("Great You Have Saved The Man", "<color=#15FF00>Great</color>! You Have <color=#15FF00>Saved</color> the Man");
        gm.LevelCompleteWithDelay(kRescueDelay);
    } else if (level.rescue == RescueTarget::CrashedPlane) {
        showInstruction("Great You Have Survived All The Passengers",
                        "<color=#15FF00>Great</color>! You Have <color=#15FF00>Survived</color> all the Passengers");
        gm.LevelCompleteWithDelay(kRescueDelay);
    } else if (level.passenger) {
        walkOff(level.passenger.get(gm), level.passengerGroup);
    } else {
        // Goes through the named op, so the GameManager is looked up again when the delay ends.
        invoke("levelCompCall", kCompleteDelay);
    }
}

// Puts the passenger on the first waypoint, frames the camera, starts the walk animation and hands
// the path to MovePathScript. The level completes after kWalkOffDelay by the clock; nothing here
// waits for the passenger to arrive.
void LevelCompCollider::walkOff(sky::Object* p, bool group) {
    GameManager& gm = *GameManager::instance;
    EditorPath* points = walkOffPath.get();
    // Missing content is logged, but completion is still scheduled, so the landed player is not
    // left in a level that never ends.
    if (!p || !points || points->path_objs.empty() || !points->path_objs[0]) {
        sky::logError("{}: no passenger or no walk-off path (\"Waypoints\") to walk off along", object().path());
        invoke("levelCompCall", kWalkOffDelay);
        return;
    }
    // Placed before being activated, so a hidden passenger appears at the start of the path.
    p->transform().setPosition(points->path_objs[0]->transform().position());
    if (CameraMultiTarget* cam = framingCamera(gm))
        if (auto* stats = gm.getComponent<PlaneLandingStats>())
            if (const auto* row = stats->row(gm.onGoingLevel)) {
                // Without a framing camera, landing stats or a row for this level, the camera
                // keeps its values and the walk goes ahead.
                cam->externalYawVal = row->camPos2;
                cam->externalPadDownVal = kWalkOffPadDown;
            }
    if (auto* walk = p->getComponent<TranslateObject>()) walk->setEnabled(false);
    p->setActive(true);
    if (group) {
        // In a group the direct children carry the animators, while p itself carries the mover.
        for (const auto& c : p->children())
            if (auto* anim = c->getComponent<sky::Animator>()) anim->setBool("Walk", true);
    } else if (auto* anim = p->getComponent<sky::Animator>()) {
        anim->setBool("Walk", true);
    }
    if (auto* mover = p->getComponent<MovePathScript>()) {
        // The path is assigned before the start flag, so the mover has its path once it is told to
        // move.
        mover->PathFollow = walkOffPath;
        mover->startMoving = true;
    }
    invoke("levelCompCall", kWalkOffDelay);
}

// Entries to the same walk-off with a fixed passenger. They bypass the ring and clearance checks
// of landingReaction, leave playOnce alone and require a live GameManager; only the president
// walks as a group.
void LevelCompCollider::activateBusinessMan() { walkOff(GameManager::instance->level2businessMan.get(), false); }
void LevelCompCollider::activatePresident() { walkOff(GameManager::instance->level3President.get(), true); }
void LevelCompCollider::activateFemale() { walkOff(GameManager::instance->level4Female.get(), false); }
void LevelCompCollider::activateBusinessManLevel6() { walkOff(GameManager::instance->level6businessMan.get(), false); }
void LevelCompCollider::activateFemaleLevel8() { walkOff(GameManager::instance->level8Female.get(), false); }

void LevelCompCollider::levelCompCall() {
    if (GameManager* gm = GameManager::instance.get()) gm->LevelComplete();
}

void LevelCompCollider::CloseIns() {
    MenuScript* ms = MenuScript::instance.get();
    if (ms && ms->insText)
        if (sky::Object* box = ms->insText->object().parent()) box->setActive(false);
}

void LevelCompCollider::describe(sky::Describer& d) {
    d.field("showSpeedReduceWarning", showSpeedReduceWarning);
    SKY_REF(d, approachGate);
    SKY_FIELD(d, walkOffPath);
    d.field("delay", delay);
    d.field("playOnce", playOnce);
    d.field("showStopIns", showStopIns);
    // invoke schedules levelCompCall and CloseIns by these strings, so a rename has to change both
    // places or the delayed call is lost.
    d.op("levelCompCall", &LevelCompCollider::levelCompCall);
    d.op("CloseIns", &LevelCompCollider::CloseIns);
    d.op("activateBusinessMan", &LevelCompCollider::activateBusinessMan);
    d.op("activatePresident", &LevelCompCollider::activatePresident);
    d.op("activateFemale", &LevelCompCollider::activateFemale);
    d.op("activateBusinessManLevel6", &LevelCompCollider::activateBusinessManLevel6);
    d.op("activateFemaleLevel8", &LevelCompCollider::activateFemaleLevel8);
}
