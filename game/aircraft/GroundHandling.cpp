/*
 * Steers the wheels and holds the wings level while the plane rolls at or below take-off speed. It
 * reads isOnGround, ForwardSpeed, RollAngle and RollInput from the AeroplaneController on the same
 * object and adds its own torque to the shared rigid body.
 */
#include "game/aircraft/GroundHandling.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/ui/joystick.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/JoystickManager.h"

void GroundHandling::onCreate() {
    plane_ = object().getComponent<AeroplaneController>();
    body_ = object().getComponent<sky::RigidBody>();
}

void GroundHandling::onPhysicsStep() {
    sky::RigidBody* body = body_;
    if (!plane_ || !plane_->isActiveAndEnabled() || !body || body->isKinematic) return;
    const bool rolling = plane_->isOnGround && plane_->ForwardSpeed <= static_cast<float>(plane_->takeOffSpeed);
    float stick = 0.0f;
    if (JoystickManager* jm = JoystickManager::instance.get(); jm && jm->variableJoyStick) stick = jm->variableJoyStick->horizontal();
    // At the half speed of 8 the factor is 8 / 16, so 30 degrees become 15. A half speed of 0
    // turns the fading off.
    const float fade = steerHalfSpeed > 0.0f ? steerHalfSpeed / (steerHalfSpeed + plane_->ForwardSpeed) : 1.0f;
    // Done before the return below so that the wheels straighten once the plane lifts off.
    for (const auto& w : steeredWheels)
        if (w) w->steerAngle = rolling ? stick * maxSteerAngle * fade : 0.0f;
    if (!rolling) return;
    // The gear takes the aileron torque (the flight model's roll term, undone here), and a
    // spring and damper on the bank bring the wings back level. A turn about +nose rolls left.
    const glm::vec3 nose = object().transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 v = body->velocity();
    // Normalising a zero velocity would yield NaN and poison the torque.
    const float along = glm::length(v) > 0.0f ? glm::dot(nose, glm::normalize(v)) : 0.0f;
    const float aileron = plane_->RollInput * plane_->m_RollEffect * plane_->ForwardSpeed * along * along;
    const float rate = glm::dot(body->angularVelocity(), nose);
    // Banked 0.1 rad to the right with stiffness 4, this gives 0.4 times the roll effect about the
    // nose, which rolls left, back to level.
    const float level = plane_->m_RollEffect * (levelStiffness * plane_->RollAngle - levelDamping * rate);
    body->addTorque(nose * (aileron + level));
}

void GroundHandling::describe(sky::Describer& d) {
    d.field("steeredWheels", steeredWheels);
    d.field("maxSteerAngle", maxSteerAngle);
    d.field("steerHalfSpeed", steerHalfSpeed);
    d.field("levelStiffness", levelStiffness);
    d.field("levelDamping", levelDamping);
}
