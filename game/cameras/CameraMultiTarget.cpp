#include "game/cameras/CameraMultiTarget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "game/cameras/camera_input.h"

namespace {

// The returning view after a drag: how far it moves back per frame.
constexpr float kReturnYawStep = 5.0f;
constexpr float kReturnPadStep = 0.25f;
// The upper margin while following, and its range while dragging.
constexpr float kFollowPaddingUp = 10.0f;
constexpr float kMinPaddingUp = 5.0f;
constexpr float kMaxPaddingUp = 15.0f;
// Extra depth in front of the nearest target; it cancels out of the result for one target.
constexpr float kPlaneGap = 3.0f;

float wrapYaw(float degrees) {
    float t = std::fmod(degrees, 360.0f);
    if (t > 180.0f) t -= 360.0f;
    return t;
}

}  // namespace

void CameraMultiTarget::SetTargets(std::vector<sky::Ref<sky::Object>> targets) {
    setTargets_ = std::move(targets);
    _targets = &setTargets_;
}

void CameraMultiTarget::beginDragUI() { drag = true; }

void CameraMultiTarget::endDragUI() {
    drag = false;
    lerp = true;
}

void CameraMultiTarget::onCreate() { _camera = getComponent<sky::Camera>(); }

void CameraMultiTarget::onActivate() {
    _targets = &Targets;
    Yaw = 0.0f;
    lerp = true;
}

void CameraMultiTarget::updateViewDirection(float t) {
    if (LerpCamExternally) {
        const float step = externalLerpSpeed / 20.0f;
        Yaw = sky::math::moveTowards(Yaw, externalYawVal, step);
        PaddingUp = sky::math::moveTowards(PaddingUp, externalPadupVal, step);
        PaddingDown = sky::math::moveTowards(PaddingDown, externalPadDownVal, step);
    } else if (drag) {
        // The pointer axes follow the mouse (and fingers on free screen); while the mouse works a
        // control (joystick, slider, button) its motion is not meant for the camera.
        const bool onControl = cameras::pointerHeldByControl(world());
        const float dt = world().time().deltaTime;
        const float mx = onControl ? 0.0f : world().input().axis("Mouse X");
        const float my = onControl ? 0.0f : world().input().axis("Mouse Y");
        Yaw += mx * xRotatingSpeed * dt;
        if (Yaw > t + 180.0f) Yaw = t - 180.0f;
        if (Yaw < t - 180.0f) Yaw = t + 180.0f;
        PaddingUp = sky::math::clamp(PaddingUp - my * yRotatingSpeed * dt, kMinPaddingUp, kMaxPaddingUp);
    } else if (lerp) {
        // The shorter way round: the plane's heading may wrap past ±180 while the view returns,
        // and a plain step would then swing the camera a whole turn around the plane.
        Yaw = sky::math::moveTowardsAngle(Yaw, t, kReturnYawStep);
        PaddingUp = sky::math::moveTowards(PaddingUp, kFollowPaddingUp, kReturnPadStep);
        if (Yaw == t && PaddingUp == kFollowPaddingUp) lerp = false;
    } else {
        Yaw = t;
        PaddingUp = kFollowPaddingUp;
    }
}

CameraMultiTarget::PositionAndRotation CameraMultiTarget::TargetPositionAndRotation(
    const std::vector<sky::Ref<sky::Object>>& targets) {
    // The lens: the camera clamps its field of view the same way when it draws.
    const float fov = _camera ? std::clamp(_camera->fieldOfView, 1.0f, 179.0f) : 60.0f;
    const float aspect = _camera ? _camera->aspect() : 1.0f;
    const float halfV = fov * glm::pi<float>() / 180.0f * 0.5f;
    const float halfH = std::atan(std::tan(halfV) * (aspect > 0.0f ? aspect : 1.0f));
    const float tanV = std::tan(halfV);
    const float tanH = std::tan(halfH);

    updateViewDirection(wrapYaw(targets.front()->transform().eulerAngles().y));

    const glm::quat rotation = sky::math::fromEuler({Pitch, Yaw, Roll});
    const glm::quat inverse = glm::inverse(rotation);

    seen_.clear();
    float maxZ = -std::numeric_limits<float>::infinity();
    for (const auto& target : targets) {
        if (!target) continue;
        const glm::vec3 p = inverse * target->transform().position();
        maxZ = std::max(maxZ, p.z);
        seen_.push_back(p);
    }
    const float planeZ = maxZ + kPlaneGap;

    auto span = [&](ProjectionEdgeHits edges, float tanHalf) {
        ProjectionHits hits{-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
        for (const glm::vec3& p : seen_) {
            const float half = tanHalf * (planeZ - p.z);
            const float c = edges == ProjectionEdgeHits::LEFT_RIGHT ? p.x : p.y;
            hits.Max = std::max(hits.Max, c + half);
            hits.Min = std::min(hits.Min, c - half);
        }
        return hits;
    };
    const ProjectionHits lr = span(ProjectionEdgeHits::LEFT_RIGHT, tanH).AddPadding(PaddingRight, PaddingLeft);
    const ProjectionHits tb = span(ProjectionEdgeHits::TOP_BOTTOM, tanV).AddPadding(PaddingUp, PaddingDown);

    const float d = std::max((tb.Max - tb.Min) * 0.5f / tanV, (lr.Max - lr.Min) * 0.5f / tanH);
    const glm::vec3 local{(lr.Max + lr.Min) * 0.5f, (tb.Max + tb.Min) * 0.5f, planeZ - d};
    return {rotation * local, rotation};
}

void CameraMultiTarget::onAfterFrame() {
    if (!_targets || _targets->empty() || !_targets->front()) {
        lead_ = nullptr;  // holding: the next lead starts afresh
        return;
    }
    const PositionAndRotation goal = TargetPositionAndRotation(*_targets);
    const sky::Object* lead = _targets->front().get();
    const glm::vec3 leadNow = lead->transform().position();
    if (lead != lead_) leadWas_ = leadNow;  // a new lead is glided to, not jumped with
    lead_ = lead;
    // A fresh velocity every frame: the glide is a fixed fraction of the gap per frame time. It
    // smooths the camera's offset from the lead, so a fast plane is not left behind.
    glm::vec3 velocity{0.0f};
    sky::Transform& t = transform();
    const glm::vec3 offset = sky::math::smoothDamp(t.position() - leadWas_, goal.Position - leadNow, velocity, MoveSmoothTime,
                                                   world().time().deltaTime);
    leadWas_ = leadNow;
    t.setPosition(leadNow + offset);
    t.setRotation(goal.Rotation);
}

void CameraMultiTarget::describe(sky::Describer& d) {
    d.field("Pitch", Pitch);
    d.field("Yaw", Yaw);
    d.field("Roll", Roll);
    d.field("PaddingLeft", PaddingLeft);
    d.field("PaddingRight", PaddingRight);
    d.field("PaddingUp", PaddingUp);
    d.field("PaddingDown", PaddingDown);
    d.field("MoveSmoothTime", MoveSmoothTime);
    d.field("xRotatingSpeed", xRotatingSpeed);
    d.field("yRotatingSpeed", yRotatingSpeed);
    d.field("Targets", Targets);
    d.field("drag", drag);
    d.field("lerp", lerp);
    d.field("LerpCamExternally", LerpCamExternally);
    d.field("externalYawVal", externalYawVal);
    d.field("externalPadupVal", externalPadupVal);
    d.field("externalPadDownVal", externalPadDownVal);
    d.field("externalLerpSpeed", externalLerpSpeed);
    d.op("beginDragUI", &CameraMultiTarget::beginDragUI);
    d.op("endDragUI", &CameraMultiTarget::endDragUI);
}
