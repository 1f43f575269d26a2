#pragma once
// CharacterController: the walking pilot. A capsule on a dynamic rigid body (rotation frozen) that
// walks where an on-screen stick points, relative to a view camera's heading, turns to face its way,
// steps up small ledges, walks up gentle slopes but not steep ones, and is stopped by walls through
// the body's own contacts. Its switches (gravity, kinematic, collider) are those of its body and
// capsule, so a vehicle can carry it. The two shoulders with their arm IK solvers are the model's.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace sky {

class Animator;
class CapsuleCollider;
class Joystick;
class RigidBody;

class CharacterController : public Component {
    SKY_COMPONENT(CharacterController)
public:
    /// Walking speed at full stick, units/s.
    float moveSpeed = 2.5f;
    /// Most degrees the body turns per second toward where it walks.
    float turnSpeed = 540.0f;
    /// Highest ledge walked up without a jump, units.
    float stepHeight = 0.35f;
    /// Steepest ground walked up, degrees.
    float maxSlope = 40.0f;
    /// Stick deflections at or below this stand still.
    float deadZone = 0.1f;
    /// How far below the feet ground still counts as under them, units.
    float groundProbe = 0.25f;

    /// The stick that walks the body.
    Ref<Joystick> joystick;
    /// The camera whose heading "stick up" walks along; none: the world's +z.
    Ref<Object> viewCamera;
    /// The model's animator and its bool that says the body walks ("" for none).
    Ref<Animator> animator;
    std::string moveParameter = "Walking";
    /// The model's shoulders, each with an ArmIK (set when a character is chosen).
    Ref<Object> leftShoulder;
    Ref<Object> rightShoulder;

    /// Gravity on the body.
    void setGravity(bool on);
    /// The body moved only by its transform (carried by a vehicle).
    void setKinematic(bool on);
    /// The capsule collides (off: passes through everything).
    void setColliderEnabled(bool on);
    /// Enables or disables the arm IK solvers of both shoulders.
    void setArmIK(bool on);

    /// True when ground was under the feet in the last step.
    bool isGrounded() const { return grounded_; }
    /// The walking velocity asked for in the last step, units/s (horizontal).
    glm::vec3 desiredVelocity() const { return desired_; }

    void onCreate() override;
    void onPhysicsStep() override;
    void onDeactivate() override;
    void describe(Describer& d) override;

private:
    glm::vec3 wanted() const;
    float feetOffset() const;  // from the body's origin down to the bottom of the capsule
    bool climbStep(glm::vec3 dir);
    // Too steep ahead (a wall, a steep ramp): the walk keeps only what does not push into it.
    void holdOffSteep(glm::vec3& v, glm::vec3 dir) const;
    void setWalking(bool on);

    RigidBody* body_ = nullptr;
    CapsuleCollider* capsule_ = nullptr;
    bool grounded_ = false;
    bool walking_ = false;
    glm::vec3 groundNormal_{0.0f, 1.0f, 0.0f};
    glm::vec3 desired_{0.0f};
};

}  // namespace sky
