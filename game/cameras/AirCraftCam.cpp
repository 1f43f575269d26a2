/*
 * Keeps the camera's angles and distance as its own state and rebuilds its transform from them
 * after each frame's updates. onActivate seeds that state and onFrame finds a target if none is
 * set. onAfterFrame then changes the angles, by pointer or through RotateBehindTarget, eases the
 * distance toward what zoom and obstruction allow, and writes rotation and position last.
 */
#include "game/cameras/AirCraftCam.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/cameras/camera_input.h"

namespace {
// Pointer axes to degrees, per unit of axis.
constexpr float kOrbitScale = 0.02f;
// Secondary pointer button: holding it orbits (a finger on free screen does the same).
constexpr int kOrbitButton = 1;
}  // namespace

void AirCraftCam::onActivate() {
    const glm::vec3 e = transform().eulerAngles();
    // Yaw is the turn about y and pitch the turn about x, hence the crossed names.
    xDeg = e.y;
    yDeg = e.x;
    zDeg = e.z;
    desiredDistance = correctedDistance = currentDistance = distance;
    // Frozen so that physics does not turn a camera whose rotation is set here.
    if (auto* rb = getComponent<sky::RigidBody>()) rb->constraints = rb->constraints | sky::Freeze::Rotation;
    if (lockToRearOfTarget) rotateBehind = true;
}

void AirCraftCam::onFrame() {
    if (!target)
        if (sky::Object* p = world().findWithTag("Player")) target = p;
}

// Needs a target; onAfterFrame checks for one first. Each axis covers a fraction t of its gap the
// short way round: with a frame time of 0.02 and dampening 3, t is 0.06, and yaw 350 heading for
// 10 moves 1.2 degrees to 351.2. The clamp keeps a long frame from overshooting.
void AirCraftCam::RotateBehindTarget() {
    const float t = sky::math::clamp(rotationDampening * world().time().deltaTime, 0.0f, 1.0f);
    const glm::vec3 want = target->transform().eulerAngles();
    const glm::vec3 have = transform().eulerAngles();
    bool differs = false;
    auto turn = [&](float from, float to) {
        const float gap = sky::math::deltaAngle(from, to);
        if (gap != 0.0f) differs = true;
        return from + gap * t;
    };
    xDeg = turn(have.y, want.y);
    yDeg = turn(have.x, want.x);
    zDeg = turn(have.z, want.z);
    // Judged over all three axes: one axis in line must not stop the others turning.
    if (differs) rotateBehind = true;
    else if (!lockToRearOfTarget) rotateBehind = false;
}

bool AirCraftCam::obstruction(glm::vec3 aim, glm::vec3 wanted, float& hitDistance) const {
    const auto* physics = world().system<sky::PhysicsWorld>();
    const glm::vec3 d = wanted - aim;
    const float length = glm::length(d);
    // Without physics, or with camera and aim nearly coinciding, the view counts as clear; the
    // length test also guards the division below.
    if (!physics || length <= 1e-4f) return false;
    // The target's own colliders lie on the line from its middle: they are never an obstruction.
    for (const sky::RaycastHit& hit : physics->raycastAll(aim, d / length, length, collisionLayers)) {
        const sky::Object* o = hit.object();
        const bool own = o && o->isChildOf(*target);
        if (!own) {
            hitDistance = hit.distance;
            return true;
        }
    }
    return false;
}

void AirCraftCam::onAfterFrame() {
    if (!target) return;
    sky::World& w = world();
    const sky::Input& in = w.input();
    const float dt = w.time().deltaTime;

    // While a control holds the pointer the angles stay as they are, but zoom and position still
    // update.
    if (!cameras::pointerHeldByControl(w)) {
        if (in.pointerButton(kOrbitButton) || cameras::touchLooking(w)) {
            if (allowMouseInputX) xDeg += in.axis("Mouse X") * xSpeed * kOrbitScale;
            else RotateBehindTarget();
            // Added after the yaw step, since RotateBehindTarget rewrites pitch and roll too and
            // would discard it.
            if (allowMouseInputY) yDeg += in.axis("Mouse Y") * ySpeed * -kOrbitScale;
            // Without the lock, an orbited view stays put until an axis moves; with it, turning
            // resumes when the orbit ends.
            if (!lockToRearOfTarget) rotateBehind = false;
        } else if (in.axis("Vertical") != 0.0f || in.axis("Horizontal") != 0.0f || rotateBehind) {
            RotateBehindTarget();
        }
    }
    const glm::quat rotation = sky::math::fromEuler({yDeg, xDeg, zDeg});

    // Zoom scales with distance, so steps shrink close up: scroll 0.1, frame time 0.02 and rate 40
    // take 12 to 11.04.
    desiredDistance -= in.axis("Mouse ScrollWheel") * dt * zoomRate * std::abs(desiredDistance);
    desiredDistance = sky::math::clamp(desiredDistance, minDistance, maxDistance);
    correctedDistance = desiredDistance;

    const glm::vec3 aim = target->transform().position() + glm::vec3(0.0f, targetHeight, 0.0f);
    const glm::vec3 back = sky::math::forward(rotation);
    // Tested at the desired distance, not the current one, so a wall is noticed before the camera
    // eases out into it.
    const glm::vec3 wanted = aim - back * desiredDistance;
    const float ease = sky::math::clamp(dt * zoomDampening, 0.0f, 1.0f);
    if (float hit = 0.0f; obstruction(aim, wanted, hit)) {
        // A hit at 7 with an offset of 2 gives 5: a camera at 12 jumps there at once.
        correctedDistance = hit - offsetFromWall;
        // Never stay inside a wall: in at once, out gently.
        if (currentDistance < correctedDistance) currentDistance = sky::math::lerp(currentDistance, correctedDistance, ease);
        else currentDistance = correctedDistance;
    } else {
        currentDistance = sky::math::lerp(currentDistance, correctedDistance, ease);
    }
    // A hit nearer than offsetFromWall makes correctedDistance negative; the clamp keeps the
    // camera at least minDistance behind the aim point.
    currentDistance = sky::math::clamp(currentDistance, minDistance, maxDistance);

    transform().setRotation(rotation);
    transform().setPosition(target->transform().position() + glm::vec3(0.0f, targetHeight, 0.0f) - back * currentDistance);
}

void AirCraftCam::describe(sky::Describer& d) {
    d.field("target", target);
    d.field("targetHeight", targetHeight);
    d.field("distance", distance);
    d.field("lockToRearOfTarget", lockToRearOfTarget);
    d.field("offsetFromWall", offsetFromWall);
    d.field("maxDistance", maxDistance);
    d.field("minDistance", minDistance);
    d.field("zoomRate", zoomRate);
    d.field("zoomDampening", zoomDampening);
    d.field("xSpeed", xSpeed);
    d.field("ySpeed", ySpeed);
    d.field("rotationDampening", rotationDampening);
    d.field("allowMouseInputX", allowMouseInputX);
    d.field("allowMouseInputY", allowMouseInputY);
    d.field("xDeg", xDeg);
    d.field("yDeg", yDeg);
    d.field("zDeg", zDeg);
    d.field("desiredDistance", desiredDistance);
    d.field("correctedDistance", correctedDistance);
    d.field("currentDistance", currentDistance);
    d.field("rotateBehind", rotateBehind);
    d.op("RotateBehindTarget", &AirCraftCam::RotateBehindTarget);
}
