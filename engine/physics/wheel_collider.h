#pragma once
// WheelCollider: a ray-cast wheel of the nearest rigid body above it. Every step a ray from the
// wheel's top down its object's -up axis finds the ground; a spring-damper suspension carries the
// body, the tyre rolls along its forward axis with little resistance (motor and brake act there)
// and grips sideways. The wheel is not a shape: ray casts and contacts do not see it.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sky {

class Collider;
class PhysicsWorld;
class RigidBody;

/// Where and how a wheel touches the ground.
struct WheelHit {
    /// Contact point on the ground, world space.
    glm::vec3 point{0.0f};
    /// Ground normal at the point.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// The tyre's rolling direction along the ground (steer included).
    glm::vec3 forwardDir{0.0f, 0.0f, 1.0f};
    /// The tyre's sideways direction along the ground (to its right).
    glm::vec3 sidewaysDir{1.0f, 0.0f, 0.0f};
    /// Suspension force this step, newtons.
    float force = 0.0f;
    /// Rolling speed of the contact along forwardDir, units/s.
    float forwardSlip = 0.0f;
    /// Sliding speed of the contact along sidewaysDir, units/s.
    float sidewaysSlip = 0.0f;
    /// The ground collider.
    Ref<Collider> collider;
};

class WheelCollider : public Component {
    SKY_COMPONENT(WheelCollider)
public:
    /// A wheel with the default tyre and suspension below.
    WheelCollider() = default;
    /// Leaves the physics world if still in it.
    ~WheelCollider() override;

    /// Tyre radius, world units.
    float radius = 0.5f;
    /// Suspension travel below the wheel's top position, world units.
    float suspensionDistance = 0.3f;
    /// Spring stiffness, newtons per unit of compression.
    float spring = 35000.0f;
    /// Damper, newtons per unit/s of compression speed.
    float damper = 4500.0f;
    /// Drive torque on the axle, N·m (positive rolls forward).
    float motorTorque = 0.0f;
    /// Brake torque, N·m (≥ 0).
    float brakeTorque = 0.0f;
    /// Steering angle about the wheel's up axis, degrees (positive turns right).
    float steerAngle = 0.0f;
    /// Grip along the rolling direction (drive and brake), as a friction coefficient.
    float forwardFriction = 1.0f;
    /// Grip across the tyre, as a friction coefficient.
    float sidewaysFriction = 1.0f;
    /// Rolling resistance as a fraction of the load.
    float rollingResistance = 0.01f;
    /// Wheel top (fully compressed centre) in the object's local space.
    glm::vec3 center{0.0f};

    /// True when the wheel touched the ground in the last step.
    bool isGrounded() const { return grounded_; }
    /// The last contact; false (and `hit` untouched) when airborne.
    bool groundHit(WheelHit& hit) const;
    /// Compression of the suspension in the last step, world units (0 = fully extended).
    float compression() const { return compression_; }
    /// Wheel spin, revolutions per minute.
    float rpm() const { return rpm_; }
    /// Pose for drawing the tyre: centre on the suspension, turned by steer and spin.
    void worldPose(glm::vec3& position, glm::quat& rotation) const;
    /// The body the wheel carries, or nullptr.
    RigidBody* attachedRigidBody() const { return body_; }

    void onActivate() override;
    void onDeactivate() override;
    void describe(Describer& d) override;

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    /// One step of every wheel of a dynamic body: rays, suspension, then tyre grip.
    static void stepBody(RigidBody& body, float dt);
    /// Casts the wheel's ray; updates grounded_, hit_ and compression_.
    bool probe();
    /// Off the ground: what a ray that hits nothing leaves.
    void lift();
    bool validSize() const;
    /// Whether anything but the body could lie under any of its wheels.
    static bool groundNear(const RigidBody& body);
    /// Suspension force for this step (newtons along the wheel's up), kept stable for light bodies.
    float suspensionForce(float dt, int groundedWheels);
    /// Works out the drive, brake, rolling resistance and sideways grip impulse (kept in grip_);
    /// `share` is this wheel's part of the load.
    void applyGrip(float dt, float share);

    PhysicsWorld* physics_ = nullptr;
    RigidBody* body_ = nullptr;
    int slot_ = -1;
    bool grounded_ = false;
    float load_ = 0.0f;          // suspension force of this step, newtons
    glm::vec3 grip_{0.0f};       // tyre impulse of this step, N·s
    WheelHit hit_;
    float hitDistance_ = 0.0f;
    float compression_ = 0.0f;
    float rpm_ = 0.0f;
    float spin_ = 0.0f;          // radians, for worldPose
    bool stiffnessLogged_ = false;
};

}  // namespace sky
