/*
 * Holds a camera on an orbit around pinPoint. Rotate only adds pointer motion to the angles x and
 * y; the next physics step, in RotateCam, limits the pitch, advances the zoom and places the
 * camera. For a zoom, adjustCam first pulls newDis in and startLerp then derives the speed from
 * the remaining gap, so they work in that order.
 */
#include "game/cameras/CamraRotate.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/rigid_body.h"
#include "game/cameras/camera_input.h"

namespace {

// Where the orbit starts relative to the plane's own yaw and pitch, degrees.
constexpr float kStartYaw = 100.0f;
constexpr float kStartPitch = 7.0f;
// How much closer than its goal the camera starts, and how fast it zooms out (1/s).
constexpr float kZoomInStart = 20.0f;
constexpr float kZoomRate = 3.0f;

}  // namespace

void CamraRotate::onStart() {
    const glm::vec3 e = pinPoint ? pinPoint->transform().eulerAngles() : glm::vec3(0.0f);
    x = e.y + kStartYaw;
    y = e.x + kStartPitch;
    if (auto* body = getComponent<sky::RigidBody>()) body->constraints = body->constraints | sky::Freeze::Rotation;
    newDis = distance - kZoomInStart;
}

void CamraRotate::onPhysicsStep() {
    if (pinPoint) RotateCam();
}

void CamraRotate::RotateCam() {
    if (!pinPoint) return;
    // At most one full turn is removed per step, ahead of the clamp: 365 becomes 5 instead of
    // stopping at yMaxLimit.
    if (y < -360.0f) y += 360.0f;
    if (y > 360.0f) y -= 360.0f;
    y = sky::math::clamp(y, yMinLimit, yMaxLimit);
    const glm::quat rotation = sky::math::fromEuler({y, x, 0.0f});
    newDis = sky::math::moveTowards(newDis, distance, lerpSpeed * world().time().fixedDeltaTime);
    const glm::vec3 pin = pinPoint->transform().position();
    transform().setPosition(pin + rotation * glm::vec3(0.0f, 0.0f, -newDis));
    transform().lookAt(pin);
}

void CamraRotate::Rotate() {
    // The pointer axes belong to a control while it holds the pointer.
    if (cameras::pointerHeldByControl(world())) return;
    const float u = world().time().unscaledDeltaTime;
    const sky::Input& in = world().input();
    // Yaw also scales with distance, pitch does not. With both speeds at 120 and a distance of 5,
    // one axis unit held for a second gives 60 degrees of yaw and -120 of pitch.
    x += u * (in.axis("Mouse X") * xSpeed * distance * 0.02f) * 5.0f;
    y += u * (in.axis("Mouse Y") * ySpeed * 0.02f) * -50.0f;
}

void CamraRotate::adjustCam() { newDis = distance - kZoomInStart; }

// The speed is fixed at the call: a gap of 20 gives 60 units per second. With no gap it is 0, and
// newDis then stays put until the next call.
void CamraRotate::startLerp() { lerpSpeed = std::abs(distance - newDis) * kZoomRate; }

void CamraRotate::describe(sky::Describer& d) {
    d.field("pinPoint", pinPoint);
    d.field("distance", distance);
    d.field("newDis", newDis);
    d.field("lerpSpeed", lerpSpeed);
    d.field("xSpeed", xSpeed);
    d.field("ySpeed", ySpeed);
    d.field("yMinLimit", yMinLimit);
    d.field("yMaxLimit", yMaxLimit);
    d.field("distanceMin", distanceMin);
    d.field("distanceMax", distanceMax);
    d.field("x", x);
    d.field("y", y);
    d.op("Rotate", &CamraRotate::Rotate);
    d.op("adjustCam", &CamraRotate::adjustCam);
    d.op("startLerp", &CamraRotate::startLerp);
}
