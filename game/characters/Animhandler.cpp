/*
 * Carries out the steps of getting into and out of the car on the objects that GameManager holds,
 * which are looked up anew at each call. The two slides run as sequences that move the pilot a
 * little per frame. The slide out ends by calling Activate3rdPersonPlayer itself, whereas the
 * slide in only seats the pilot and leaves the change to driving to ActivateIK. Those two methods
 * mirror each other in the cameras and control canvases they switch.
 */
#include "game/characters/Animhandler.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/gameplay_util.h"
#include "game/menus/MenuScript.h"
#include "game/objectives/PlayerCollision.h"
#include "platform/car/car_controller.h"
#include "platform/character/character_controller.h"

namespace {

// Null without a pilot or without the component, so callers test the result.
sky::CharacterController* pilotController(GameManager& gm) {
    return gm.Player ? gm.Player->getComponent<sky::CharacterController>() : nullptr;
}

sky::CarController* carController(GameManager& gm) {
    return gm.ActiveCar ? gm.ActiveCar->getComponent<sky::CarController>() : nullptr;
}

}  // namespace

void Animhandler::OpenCarDoor() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    gm->openCarDoor();
    gameplay::playOnce(*gm, &MenuScript::doorOpen);
}

void Animhandler::CloseCarDoor() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    gm->closeCarDoor();
    gameplay::playOnce(*gm, &MenuScript::doorClose);
}

// Returns at once; the pilot arrives over the following frames.
void Animhandler::rotateAndTranslatePlayer() { startSequence(transformPlayer()); }

void Animhandler::rotateAndTranslatePlayer2() { startSequence(transformPlayer2()); }

// The manager, pilot and seat are fetched again on every pass, since any of them may be gone after
// a frame's wait; the slide then simply ends. Positions are compared in local space, which
// presumes that pilot and seat share a parent.
sky::Sequence Animhandler::transformPlayer() {
    for (;;) {
        GameManager* gm = GameManager::instance.get();
        if (!gm || !gm->Player || !gm->playerSitPosition) co_return;
        sky::Transform& pilot = gm->Player->transform();
        const sky::Transform& seat = gm->playerSitPosition->transform();
        const glm::vec3 goal = seat.localPosition() + glm::vec3(0.05f, 0.0f, 0.0f);
        if (glm::distance(pilot.localPosition(), goal) > kSnapDistance) {
            const float step = kStepsPerFrame * world().time().fixedDeltaTime;
            pilot.setLocalPosition(sky::math::moveTowards(pilot.localPosition(), goal, step));
            // Each frame covers 3% of the turn still left, so the rotation slows down and never
            // completes by itself. A slide of 1 unit in steps of 0.04 snaps after 23 frames, with
            // about half of the turn (0.97 to the 23rd power) remaining.
            pilot.setRotation(sky::math::slerp(pilot.rotation(), seat.rotation(), kTurnFactor));
            co_await sky::nextFrame();
            continue;
        }
        // The snap goes to the seat itself, not to the goal 0.05 beside it, so this last move is
        // at most 0.15 units. It also finishes the turn.
        pilot.setLocalPosition(seat.localPosition());
        pilot.setRotation(seat.rotation());
        co_return;
    }
}

// Works like transformPlayer but leaves the rotation alone, and snaps onto the offset goal itself.
// If an object disappears on the way, the sequence ends without the switch to walking.
sky::Sequence Animhandler::transformPlayer2() {
    for (;;) {
        GameManager* gm = GameManager::instance.get();
        if (!gm || !gm->Player || !gm->playerStandPosition) co_return;
        sky::Transform& pilot = gm->Player->transform();
        const glm::vec3 goal = gm->playerStandPosition->transform().localPosition() - glm::vec3(0.3f, 0.0f, 0.0f);
        if (glm::distance(pilot.localPosition(), goal) > kSnapDistance) {
            const float step = kStepsPerFrame * world().time().fixedDeltaTime;
            pilot.setLocalPosition(sky::math::moveTowards(pilot.localPosition(), goal, step));
            co_await sky::nextFrame();
            continue;
        }
        pilot.setLocalPosition(goal);
        // Must follow the final placement: that position is local to the parent which this call
        // removes.
        Activate3rdPersonPlayer();
        co_return;
    }
}

// A missing pilot controller or car controller skips only its own step; the cameras and canvases
// are switched regardless.
void Animhandler::ActivateIK() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (auto* controller = pilotController(*gm)) controller->setArmIK(true);
    gameplay::setActive(gm->PlayerCam, false);
    gameplay::setActive(gm->carControlsCanvas, true);
    gameplay::setActive(gm->carCamRig, true);
    gameplay::setActive(gm->EnterExitBtn, true);
    if (auto* car = carController(*gm)) car->setEnabled(true);
    gm->shouldCheckEnterExitBtn = true;
}

void Animhandler::Activate3rdPersonPlayer() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->Player) return;
    sky::Object& pilot = *gm->Player;
    auto* controller = pilotController(*gm);
    if (controller) controller->setEnabled(true);
    gameplay::setActive(gm->PlayerCam, true);
    gameplay::setActive(gm->playerControls, true);
    gameplay::setActive(gm->carCamRig, false);
    gameplay::setActive(gm->carControlsCanvas, false);
    // The pilot is detached before gravity, collisions and free motion return, so that physics
    // takes over a free object and not one still carried by its parent.
    pilot.setParent(nullptr, true);
    if (controller) {
        controller->setGravity(true);
        controller->setColliderEnabled(true);
        controller->setKinematic(false);
    }
    if (auto* body = pilot.getComponent<sky::RigidBody>()) body->interpolate = true;
    if (auto* hit = pilot.getComponent<PlayerCollision>()) hit->setEnabled(true);
    if (auto* box = pilot.getComponent<sky::BoxCollider>()) box->setEnabled(true);
    gameplay::setActive(gm->EnterExitBtn, true);
    // Set last, once camera, controls and physics are all back on foot. ActivateIK does not clear
    // this flag.
    gm->CompletelyOutFromCar = true;
    gm->shouldCheckEnterExitBtn = true;
}

void Animhandler::describe(sky::Describer& d) {
    SKY_REF(d, leftShoulder);
    SKY_REF(d, rightShoulder);
    d.op("OpenCarDoor", &Animhandler::OpenCarDoor);
    d.op("CloseCarDoor", &Animhandler::CloseCarDoor);
    d.op("rotateAndTranslatePlayer", &Animhandler::rotateAndTranslatePlayer);
    d.op("rotateAndTranslatePlayer2", &Animhandler::rotateAndTranslatePlayer2);
    d.op("ActivateIK", &Animhandler::ActivateIK);
    d.op("Activate3rdPersonPlayer", &Animhandler::Activate3rdPersonPlayer);
    d.op("delayForAnimator", &Animhandler::delayForAnimator);
}
