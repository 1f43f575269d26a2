#pragma once
// RigidBody: makes its object move under forces, gravity and contacts. The colliders at or below
// the object (down to the next rigid body) form its shape. The object's transform follows the
// simulation after every step; moving the transform from code teleports the body.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/physics/bullet_fwd.h"

namespace sky {

class Collider;
class PhysicsWorld;
class WheelCollider;

/// How addForce / addTorque interpret their vector.
enum class ForceMode {
    Force,           ///< newtons, integrated over the next step (mass-dependent)
    Impulse,         ///< newton-seconds, applied at once (mass-dependent)
    Acceleration,    ///< units/s², integrated over the next step (ignores mass)
    VelocityChange,  ///< units/s, applied at once (ignores mass)
};

/// Axes a rigid body may not move along or turn about (world axes); combine with |.
enum class Freeze : std::uint8_t {
    None = 0,
    PositionX = 1 << 0,
    PositionY = 1 << 1,
    PositionZ = 1 << 2,
    RotationX = 1 << 3,
    RotationY = 1 << 4,
    RotationZ = 1 << 5,
    Position = PositionX | PositionY | PositionZ,
    Rotation = RotationX | RotationY | RotationZ,
    All = Position | Rotation,
};
/// Combines frozen axes.
constexpr Freeze operator|(Freeze a, Freeze b) { return Freeze(std::uint8_t(a) | std::uint8_t(b)); }
/// The axes frozen in both.
constexpr Freeze operator&(Freeze a, Freeze b) { return Freeze(std::uint8_t(a) & std::uint8_t(b)); }
/// True when every axis of `flag` is frozen in `set`.
constexpr bool has(Freeze set, Freeze flag) { return (std::uint8_t(set) & std::uint8_t(flag)) == std::uint8_t(flag); }

class RigidBody : public Component {
    SKY_COMPONENT(RigidBody)
public:
    /// A body of 1 kg with gravity; it joins the world's physics when its object is active.
    RigidBody();
    /// Leaves the physics world if still in it.
    ~RigidBody() override;

    // Settings: plain fields; edits apply at the next step or the next call below, whichever is first.
    /// Mass in kilograms (> 0; a bad value is logged and the last good one kept).
    float mass = 1.0f;
    /// Linear drag: every step v ← v / (1 + drag·dt) (1/s, ≥ 0).
    float drag = 0.0f;
    /// Angular drag: every step ω ← ω / (1 + angularDrag·dt) (1/s, ≥ 0).
    float angularDrag = 0.05f;
    /// Gravity acts on the body.
    bool useGravity = true;
    /// Moved only by its transform; forces are ignored; contacts with dynamic bodies and triggers are reported.
    bool isKinematic = false;
    /// Rendered pose smoothed between steps (the simulation pose stays exact).
    bool interpolate = false;
    /// Frozen axes (world axes).
    Freeze constraints = Freeze::None;
    /// Centre of mass in the object's local axes (world units, scale ignored).
    glm::vec3 centerOfMass{0.0f};

    /// Linear velocity of the object's origin, world units/s (zero when kinematic or not simulated).
    glm::vec3 velocity() const;
    /// Sets the velocity at once (frozen axes stay zero); ignored with a log line when not finite.
    void setVelocity(glm::vec3 v);
    /// Angular velocity in world axes, radians/s.
    glm::vec3 angularVelocity() const;
    /// Sets the angular velocity at once; ignored with a log line when not finite.
    void setAngularVelocity(glm::vec3 w);
    /// Velocity of a world point moving with the body, world units/s.
    glm::vec3 pointVelocity(glm::vec3 worldPoint) const;

    /// Simulation pose of the object's origin (exact even while the rendered pose is interpolated).
    glm::vec3 position() const;
    glm::quat rotation() const;
    /// Teleports the body and its object at once.
    void setPosition(glm::vec3 p);
    void setRotation(glm::quat q);
    /// World position of the centre of mass.
    glm::vec3 worldCenterOfMass() const;

    /// Pushes the body through its centre of mass (world axes); ignored when kinematic or not finite.
    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    /// addForce in the body's own axes.
    void addRelativeForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    /// Turns the body (world axes; N·m for Force, N·m·s for Impulse); depends on the inertia.
    void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    /// addTorque in the body's own axes.
    void addRelativeTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    /// Pushes at a world point, which also turns the body.
    void addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);

    /// Wakes a sleeping body (and applies pending setting edits).
    void wakeUp();
    /// Puts the body to sleep until something touches or pushes it.
    void sleep();
    /// True when the simulation has put the body to sleep.
    bool isSleeping() const;

    /// Colliders that make up the body (triggers included), in attachment order.
    std::vector<Collider*> colliders() const;

    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;
    void describe(Describer& d) override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class WheelCollider;
    friend class Collider;

    btRigidBody* bt() const;
    void applySettings();        // pushes edited fields to Bullet (no-op when unchanged)
    bool simulated() const;      // in a world and dynamic
    glm::vec3 frameToObject(const glm::vec3& framePos, const glm::quat& rot) const;

    PhysicsWorld* physics_ = nullptr;
    detail::PhysicsHandle handle_;
    detail::ShapePtr compound_;        // a btCompoundShape
    detail::ObjectPtr body_;
    std::vector<Collider*> shapes_;    // compound children, index = child index
    std::vector<Collider*> triggers_;  // trigger colliders riding on the body
    std::vector<WheelCollider*> wheels_;
    std::uint64_t syncedVersion_ = ~0ull;
    std::uint64_t id_ = 0;            // per physics world, in registration order
    int slot_ = -1;
    int depth_ = 0;
    bool compoundDirty_ = false;
    bool massDirty_ = false;
    float ccdThreshold_ = 0.0f;        // a step longer than this is swept (0: never)
    // What Bullet was last given.
    float appliedMass_ = -1.0f;
    float goodMass_ = 1.0f;
    bool appliedKinematic_ = false;
    bool appliedGravity_ = true;
    Freeze appliedConstraints_ = Freeze::None;
    glm::vec3 appliedCom_{0.0f};
    // Kept while out of a world, so a re-activated body carries on.
    glm::vec3 heldVelocity_{0.0f};
    glm::vec3 heldAngular_{0.0f};
    // Snapshot before the step (relative velocities of contacts, fast-body sweeps).
    glm::vec3 prevFramePos_{0.0f};
    glm::quat prevFrameRot_{1, 0, 0, 0};
    glm::vec3 prevVelocity_{0.0f};
    glm::vec3 prevAngular_{0.0f};
    // Interpolation: the object poses at the last two steps.
    glm::vec3 interpFrom_{0.0f}, interpTo_{0.0f};
    glm::quat interpFromRot_{1, 0, 0, 0}, interpToRot_{1, 0, 0, 0};
    bool showingInterpolated_ = false;
    bool badMassLogged_ = false;
};

}  // namespace sky
