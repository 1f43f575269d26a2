// GameManager: handing control between the pilot on foot, the car and a plane: into and out of
// the car (the walk to its door, the boarding animation, the stop), out of a plane that stands on
// the ground, and the coins a drive or a free flight earns by distance.
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/gameplay_util.h"
#include "game/menus/MenuScript.h"
#include "game/objectives/CarDisCheck.h"
#include "game/objectives/CheckDistancce.h"
#include "game/objectives/MoveOnPoints.h"
#include "game/objectives/PlayerCollision.h"
#include "platform/car/car_controller.h"
#include "platform/character/character_controller.h"

using gameplay::setActive;

namespace {

// Does nothing when the car reference is empty, the car has no CarDisCheck or its glowCircle is
// unset, so callers need no checks of their own.
void setGlow(const sky::Ref<sky::Object>& car, bool on) {
    if (const auto* check = car ? car->getComponent<CarDisCheck>() : nullptr; check && check->glowCircle) check->glowCircle->setActive(on);
}

void setPitch(const sky::Ref<sky::Object>& o, float pitch) {
    if (o)
        if (auto* source = o->getComponent<sky::AudioSource>()) source->pitch = pitch;
}

void playOn(const sky::Ref<sky::Animator>& animator, const char* state, int layer) {
    if (animator) animator->play(state, layer, 0.0f);
}

// The parked plane a mission marker offers (its `thisPlane`), for the marker's proximity check.
CheckDistancce* markerPlaneCheck(const sky::Ref<sky::Object>& marker) {
    if (!marker) return nullptr;
    sky::Object* plane = gameplay::markerReference(*marker, "thisPlane");
    // Null comes back for an empty marker, a marker without a plane, or a plane without the
    // component; both callers test for it.
    return plane ? plane->getComponent<CheckDistancce>() : nullptr;
}

}  // namespace

// Shared by the car and plane exits. With distancePerCoin at 50, a trip of 2500 passes 50 coins
// and 2.5 as the distance in thousands. A trip exactly at the minimum pays nothing, and the reset
// below runs either way, so short trips do not add up.
void GameManager::payDistanceReward() {
    if (distanceTravelled > distanceRewardMinimum)
        if (MenuScript* ms = MenuScript::instance.get()) ms->showFreeFlightReward(distanceTravelled / distancePerCoin, distanceTravelled / 1000.0f);
    // Paid once: a later exit starts from nothing.
    distanceTravelled = 0.0f;
}

// One entry point for both directions, chosen by isEnteredInCar. Entering only starts the walk to
// the door and hands activePlayer to the car; the pose at the door, the boarding animation and the
// door itself are separate operations, registered by name in describeVehicles. Leaving is done in
// this one call, apart from the repeated stop commands.
void GameManager::EnterExitCar() {
    setActive(EnterExitBtn, false);
    shouldCheckEnterExitBtn = false;
    // Way points are needed only to walk to the car, so their absence does not block getting out.
    if (!Player || !ActiveCar || (!isEnteredInCar && !ActiveCarWayPoints)) {
        sky::logError("EnterExitCar: no car is near the pilot (ActiveCar and its way points are unset)");
        // The check was switched off above; giving up without turning it back on would leave it
        // off although nothing changed hands.
        shouldCheckEnterExitBtn = true;
        return;
    }
    sky::Object& pilot = *Player;
    auto* controller = pilot.getComponent<sky::CharacterController>();
    if (!isEnteredInCar) {
        distanceTravelled = 0.0f;
        CompletelyOutFromCar = false;
        // Set when the walk starts, not when the pilot is seated, so a further call during the
        // walk takes the exit branch.
        isEnteredInCar = true;
        if (auto* hit = pilot.getComponent<PlayerCollision>()) hit->setEnabled(false);
        if (auto* box = pilot.getComponent<sky::BoxCollider>()) box->setEnabled(false);
        setActive(playerControls, false);
        vehiclePosForFlightReward = ActiveCar->transform().position();
        pilot.setParent(ActiveCar.get(), true);
        if (auto* walk = ActiveCarWayPoints->getComponent<MoveOnPoints>()) walk->move();
        else sky::logError("EnterExitCar: '{}' has no MoveOnPoints", ActiveCarWayPoints->name);
        activePlayer = ActiveCar;
        setGlow(ActiveCar, false);
        // The pilot is now a child of the car and is moved by the walk, so the body goes kinematic
        // to keep physics forces from moving it as well.
        if (auto* body = pilot.getComponent<sky::RigidBody>()) {
            body->interpolate = false;
            body->wakeUp();
            body->isKinematic = true;
            body->wakeUp();
        }
        if (controller) {
            controller->setGravity(false);
            controller->setColliderEnabled(false);
            controller->setEnabled(false);
        }
        // Normal pitch lasts for the walk; EnterInCar drops it to 0 at the door.
        setPitch(Player, 1.0f);
        return;
    }
    isEnteredInCar = false;
    // Out of a car on its side or roof, the pilot would stand upside down in the air: the car is
    // put back on its wheels first.
    if (auto* car = ActiveCar->getComponent<sky::CarController>(); car && car->tipped()) car->PutBackOnWheels();
    pilot.transform().translate({carExitNudge, 0.0f, 0.0f});
    playOn(playerAnimator, "ExitFromCar", 1);
    if (controller) controller->setArmIK(false);
    setActive(carCamRig, false);
    setActive(carControlsCanvas, false);
    setActive(PlayerCam, true);
    activePlayer = Player;
    // The stop commands go on after the controller is disabled below, because the sequence looks
    // the component up each time and does not test whether it is enabled.
    startSequence(applyBreaksToVechicle());
    if (auto* car = ActiveCar->getComponent<sky::CarController>()) car->setEnabled(false);
    setGlow(ActiveCar, true);
    payDistanceReward();
}

void GameManager::startWalkAnimation() { playOn(playerAnimator, "Walk", 1); }

void GameManager::EnterInCar() {
    if (!Player || !playerStandPosition) {
        sky::logError("EnterInCar: the car has no stand position");
        return;
    }
    sky::Transform& pilot = Player->transform();
    const sky::Transform& stand = playerStandPosition->transform();
    // Only x and z come from the stand point; the pilot keeps their own height. A stand at (10, 2,
    // 5) and a pilot at height 1.2 give (10, 1.2, 5).
    pilot.setPositionAndRotation({stand.position().x, pilot.position().y, stand.position().z}, stand.rotation());
    playOn(playerAnimator, "mixamoEnter", 1);
    setPitch(Player, 0.0f);
}

void GameManager::openCarDoor() {
    if (ActiveCar)
        if (auto* a = ActiveCar->getComponent<sky::Animator>()) a->play("Car_Door_OpenAnim", 0, 0.0f);
}

void GameManager::closeCarDoor() {
    if (ActiveCar)
        if (auto* a = ActiveCar->getComponent<sky::Animator>()) a->play("Car_Door_CloseAnim", 0, 0.0f);
}

// Sends the stop command carStopCommands times, the first without a wait. With 3 commands and an
// interval of 0.5 they fall at 0, 0.5 and 1 second; a count of 0 sends none.
sky::Sequence GameManager::applyBreaksToVechicle() {
    // Held locally so that a change of ActiveCar during the waits cannot send the remaining
    // commands to another car.
    const sky::Ref<sky::Object> car = ActiveCar;
    for (int i = 0; i < carStopCommands; ++i) {
        if (i > 0) co_await sky::waitSeconds(carStopInterval);
        if (!car) co_return;
        if (auto* controller = car->getComponent<sky::CarController>()) controller->StopVehicle();
    }
}

// First half of leaving a plane: control, camera and screens go back to the pilot at once, while
// the plane itself stays in view. PointerUpDelay finishes the job after planeExitDelay.
void GameManager::ExitFromPlane() {
    activePlayer = Player;
    engineStrted = false;
    isEnteredInPlane = false;
    // Pressed here and released in PointerUpDelay, so the two calls must stay paired. Both flags
    // above are already false when the press is handled.
    OnEngineStartPointerDown();
    invoke("PointerUpDelay", planeExitDelay);
    setActive(Player, true);
    setActive(oribitCam, false);
    if (PlayerCam && Player) {
        // The offset is added along world axes, so the camera starts on the same side whichever
        // way the pilot faces.
        PlayerCam->transform().setPosition(Player->transform().position() + planeExitCamOffset);
        PlayerCam->transform().setEulerAngles(planeExitCamEuler);
    }
    setActive(PlayerCam, true);
    setActive(playerControls, true);
    setActive(canvasPlane, false);
    isMissionFlight = false;
    showStars(false);
    // A level number outside the list, or an empty entry, leaves the markers as they are.
    if (levelNum >= 0 && levelNum < static_cast<int>(levelStartGO.size()) && levelStartGO[levelNum]) {
        sky::Object& marker = *levelStartGO[levelNum];
        // Switches on the marker's direct children as well as the marker; deeper descendants are
        // not touched.
        for (std::size_t i = 0; i < marker.childCount(); ++i) marker.child(i)->setActive(true);
        marker.setActive(true);
    }
    payDistanceReward();
    // A free flight started away from every marker has no marker plane to hold back.
    if (auto* check = markerPlaneCheck(nearestMission)) check->setEnabled(false);
    if (MenuScript* ms = MenuScript::instance.get()) {
        setActive(ms->controlTower, false);
        setActive(ms->controlTowerOn, false);
        setActive(ms->controlTowerOff, true);
    }
    fastenSeatBelt = false;
    doorsClosed = false;
    for (const auto& light : activePlaneLights) setActive(light, false);
}

void GameManager::PointerUpDelay() {
    OnEngineStartPointerUp();
    sky::Object* plane = activePlaneNum >= 0 && activePlaneNum < static_cast<int>(Planes.size()) ? Planes[activePlaneNum].get() : nullptr;
    if (dummyObj) {
        dummyObj->setActive(true);
        if (plane) dummyObj->transform().setPositionAndRotation(plane->transform().position(), plane->transform().rotation());
        if (auto* check = dummyObj->getComponent<CheckDistancce>()) check->setEnabled(true);
    }
    if (plane) plane->setActive(false);
    setPlayerCapsule(true);
    // Ends the hold that ExitFromPlane put on this check.
    if (auto* check = markerPlaneCheck(nearestMission)) check->setEnabled(true);
}

void GameManager::describeVehicles(sky::Describer& d) {
    SKY_REF(d, EnterExitBtn);
    SKY_REF(d, carCamRig);
    SKY_REF(d, carCamEffects);
    SKY_REF(d, carControlsCanvas);
    d.field("nearestMission", nearestMission);
    d.field("distanceRewardMinimum", distanceRewardMinimum);
    d.field("distancePerCoin", distancePerCoin);
    d.field("carStopCommands", carStopCommands);
    d.field("carStopInterval", carStopInterval);
    d.field("carExitNudge", carExitNudge);
    d.field("planeExitCamOffset", planeExitCamOffset);
    d.field("planeExitCamEuler", planeExitCamEuler);
    d.field("planeExitDelay", planeExitDelay);
    d.op("EnterExitCar", &GameManager::EnterExitCar);
    d.op("startWalkAnimation", &GameManager::startWalkAnimation);
    d.op("EnterInCar", &GameManager::EnterInCar);
    d.op("openCarDoor", &GameManager::openCarDoor);
    d.op("closeCarDoor", &GameManager::closeCarDoor);
    d.op("ExitFromPlane", &GameManager::ExitFromPlane);
    // ExitFromPlane invokes this operation by the same string, so the two must be renamed
    // together.
    d.op("PointerUpDelay", &GameManager::PointerUpDelay);
}
