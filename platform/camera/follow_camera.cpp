/*
 * Keeps a rig behind and above its target: place() works out the goal position, snap() jumps there
 * and onAfterFrame() eases toward it, both then aiming at a point above the target.
 */
#include "platform/camera/follow_camera.h"

#include <cmath>

#include "engine/core/world.h"

namespace sky {

glm::vec3 FollowCamera::place() const {
    const Transform& car = target->transform();
    glm::vec3 back = -car.forward();
    back.y = 0.0f;
    // A target facing straight up or down leaves no horizontal direction to normalize, so world -Z
    // stands in.
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0.0f, 0.0f, -1.0f);
    return car.position() + back * distance + glm::vec3(0.0f, height, 0.0f);
}

void FollowCamera::snap() {
    if (!target) return;
    transform().setPosition(place());
    transform().lookAt(target->transform().position() + glm::vec3(0.0f, lookHeight, 0.0f));
}

void FollowCamera::onActivate() {
    if (snapOnActivate) snap();
}

void FollowCamera::onAfterFrame() {
    if (!target) return;
    const float dt = world().time().deltaTime;
    // Exponential easing keeps the pace independent of frame rate: rate 5 and dt 0.02 close about
    // 9.5% of the gap.
    const float k = 1.0f - std::exp(-followRate * dt);
    transform().setPosition(glm::mix(transform().position(), place(), k));
    transform().lookAt(target->transform().position() + glm::vec3(0.0f, lookHeight, 0.0f));
}

void FollowCamera::describe(Describer& d) {
    d.field("target", target);
    d.field("distance", distance);
    d.field("height", height);
    d.field("lookHeight", lookHeight);
    d.field("followRate", followRate);
    d.field("snapOnActivate", snapOnActivate);
    d.op("snap", &FollowCamera::snap);
}

}  // namespace sky
