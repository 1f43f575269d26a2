/*
 * Borrows the world's main camera between take and giveBack; outside that span the empty reference
 * makes fly return at once. Yaw and pitch are kept as plain angles, so roll stays zero and pitch
 * can be limited.
 */
#include "app/replay/free_camera.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"

namespace app {

void FreeCamera::take(sky::World& world) {
    sky::Camera* cam = sky::Camera::main(world);
    camera_ = cam ? sky::Ref<sky::Object>(cam->object()) : sky::Ref<sky::Object>();
    if (!camera_) return;
    position_ = camera_->transform().position();
    rotation_ = camera_->transform().rotation();
    const glm::vec3 e = camera_->transform().eulerAngles();
    yaw_ = e.y;
    // Brings the pitch into the signed range that fly clamps: 350 degrees becomes -10, where
    // clamping 350 itself would jump to 89.
    pitch_ = e.x > 180.0f ? e.x - 360.0f : e.x;
}

void FreeCamera::fly(const sky::Input& input, float dt) {
    if (!camera_) return;
    sky::Transform& t = camera_->transform();
    if (input.pointerButton(0) || input.action("Look")) {
        yaw_ += turn * input.axis("Mouse X");
        pitch_ = std::clamp(pitch_ - turn * input.axis("Mouse Y"), -89.0f, 89.0f);
    }
    const glm::quat q = sky::math::fromEuler({pitch_, yaw_, 0.0f});
    const glm::vec3 move = q * glm::vec3(input.axis("Horizontal"), input.axis("Throttle"), input.axis("Vertical"));
    t.setPositionAndRotation(t.position() + move * speed * dt, q);
}

void FreeCamera::giveBack() {
    if (camera_) camera_->transform().setPositionAndRotation(position_, rotation_);
    camera_ = {};
}

}  // namespace app
