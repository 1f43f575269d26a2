/*
 * Drives the scene's main camera rather than the one on its own object. At the start delay puts it
 * off to one side; after each frame onAfterFrame computes a goal from the plane's position and
 * axes, moves the camera toward it and turns it to the plane. Two flags steer this: shouldRotate
 * suspends the whole update, and stopLerping replaces the glide with a direct jump to the goal.
 */
#include "game/cameras/OrbitCam.h"

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"

namespace {

// How far the camera starts to the side of its goal, and how fast it glides in (units per frame).
constexpr float kStartSideOffset = 25.0f;
constexpr float kGlideStep = 1.0f;
// Below this squared distance the camera counts as arrived.
constexpr float kArrivedSq = 1e-10f;

// `v` normalised, or zero when it is too short to have a direction.
glm::vec3 normalizedOrZero(glm::vec3 v) {
    const float len = glm::length(v);
    return len > 0.00001f ? v / len : glm::vec3(0.0f);
}

}  // namespace

void OrbitCam::beginDrag() { shouldRotate = true; }
void OrbitCam::endDrag() { shouldRotate = false; }
void OrbitCam::onPointerDownUI() { stopLerping = true; }
void OrbitCam::onPointerUpUI() { stopLerping = false; }

sky::Camera* OrbitCam::mainCamera() {
    if (!mainCamera_) mainCamera_ = sky::Camera::main(world());
    return mainCamera_.get();
}

void OrbitCam::onStart() {
    lens_ = getComponent<sky::Camera>();
    // The own camera goes off before the main one is looked up, so that it does not draw and
    // serves only for its settings.
    if (lens_) lens_->setEnabled(false);
    delay();
}

void OrbitCam::delay() {
    sky::Camera* cam = mainCamera();
    if (!cam || !TargetAeroplane) return;
    const sky::Transform& target = TargetAeroplane->transform();
    glm::vec3 heading = target.forward();
    // Dropping the vertical part keeps the offset level however steeply the plane points. A plane
    // pointing straight up or down leaves a zero heading, and the camera then starts right above
    // it.
    heading.y = 0.0f;
    heading = sky::math::angleAxis(CameraAngle, {0.0f, 1.0f, 0.0f}) * normalizedOrZero(heading);
    cameraPosition = target.position() + heading * CameraZOffset + glm::vec3(0.0f, CameraYOffset, 0.0f);
    sky::Transform& ct = cam->transform();
    ct.setPosition(cameraPosition);
    glm::vec3 local = ct.localPosition();
    local.x += kStartSideOffset;
    ct.setLocalPosition(local);
}

void OrbitCam::onAfterFrame() {
    sky::Camera* cam = mainCamera();
    if (!cam || !TargetAeroplane || shouldRotate) return;
    const sky::Transform& target = TargetAeroplane->transform();

    glm::vec3 side = target.right();
    side.x = 0.0f;
    xAxis = sky::math::angleAxis(CameraAngle, {1.0f, 0.0f, 0.0f}) * normalizedOrZero(side);
    glm::vec3 heading = target.forward();
    heading.y = 0.0f;
    zAxis = sky::math::angleAxis(CameraAngle, {0.0f, 1.0f, 0.0f}) * normalizedOrZero(heading);

    // The height offset goes into x as well as y: that is where this camera has always sat.
    const glm::vec3 goal = target.position() + zAxis * CameraZOffset + xAxis * CameraXOffset +
                           glm::vec3(CameraYOffset, CameraYOffset, 0.0f);
    sky::Transform& ct = cam->transform();
    // The step counts per frame, not per second. From a start at (25, 2, -10) to a goal at (2, 2,
    // -10) the glide takes 23 frames while the plane stands still.
    ct.setPosition(stopLerping ? goal : sky::math::moveTowards(ct.position(), goal, kGlideStep));
    const glm::vec3 gap = ct.position() - goal;
    // Arrival latches the direct mode, so a plane moving more than one unit per frame cannot leave
    // the camera behind. onPointerUpUI clears the flag, and gliding resumes until the next
    // arrival.
    if (glm::dot(gap, gap) < kArrivedSq) stopLerping = true;

    ct.lookAt(target.localPosition());
    // Copied every frame, so a change to the switched-off camera's settings still reaches the
    // screen.
    if (lens_) {
        cam->fieldOfView = lens_->fieldOfView;
        cam->nearClipPlane = lens_->nearClipPlane;
        cam->farClipPlane = lens_->farClipPlane;
    }
}

void OrbitCam::describe(sky::Describer& d) {
    d.field("TargetAeroplane", TargetAeroplane);
    d.field("CameraZOffset", CameraZOffset);
    d.field("CameraXOffset", CameraXOffset);
    d.field("CameraYOffset", CameraYOffset);
    d.field("CameraAngle", CameraAngle);
    d.field("cameraPosition", cameraPosition);
    d.field("xAxis", xAxis);
    d.field("zAxis", zAxis);
    d.field("stopLerping", stopLerping);
    d.field("shouldRotate", shouldRotate);
    d.op("beginDrag", &OrbitCam::beginDrag);
    d.op("endDrag", &OrbitCam::endDrag);
    d.op("onPointerDownUI", &OrbitCam::onPointerDownUI);
    d.op("onPointerUpUI", &OrbitCam::onPointerUpUI);
    d.op("delay", &OrbitCam::delay);
}
