#pragma once
// Collider: the base of every collision shape component (box, sphere, capsule, mesh). A collider
// belongs to the nearest rigid body at or above its object and becomes part of that body's shape;
// with no body above it, it is static. Trigger colliders report overlaps and never push.
#include "engine/core/float_bits.h"
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/bullet_fwd.h"

namespace sky {

class Object;
class PhysicsWorld;
class RigidBody;

/// One point of a collision contact, in world space.
struct ContactPoint {
    /// Where the surfaces meet, world units.
    glm::vec3 point{0.0f};
    /// Unit normal pointing from the other collider toward this one.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// Signed distance between the surfaces (negative: penetration), world units.
    float separation = 0.0f;
};

/// What a collision hook receives: the other party and the contact, as seen from this collider.
struct Collision {
    /// Most contact points a collision carries.
    static constexpr int kMaxPoints = 4;
    /// The other collider.
    Ref<Collider> collider;
    /// The other collider's object (its tag decides most game rules).
    Ref<Object> object;
    /// The other collider's rigid body; empty when it is static.
    Ref<RigidBody> rigidBody;
    /// This side's collider (the hook may sit on the body's object, above it).
    Ref<Collider> thisCollider;
    /// Velocity of the other collider relative to this one at the contact, before the step (units/s).
    glm::vec3 relativeVelocity{0.0f};
    /// Storage of the contact points; the first pointCount are valid.
    std::array<ContactPoint, kMaxPoints> points{};
    int pointCount = 0;
    /// The contact points (at most kMaxPoints).
    std::span<const ContactPoint> contacts() const { return {points.data(), static_cast<std::size_t>(pointCount)}; }
};

/// A world-space axis-aligned box around a collider, world units.
struct ColliderBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    /// Middle of the box.
    glm::vec3 center() const { return (min + max) * 0.5f; }
    /// Edge lengths.
    glm::vec3 size() const { return max - min; }
};

namespace detail {
/// A collider's shape parameters, compared step to step to see field edits.
struct GeometryKey {
    std::array<float, 6> v{};
    friend bool operator==(const GeometryKey&, const GeometryKey&) = default;
};
}  // namespace detail

class Collider : public Component {
public:
    /// Colliders are added with Object::addComponent of a concrete shape.
    Collider();
    /// Leaves the physics world (without hooks) if still in it.
    ~Collider() override;

    // The fields (isTrigger, center, rollingResistance) are declared last, beside what each step
    // compares them with.

    /// The rigid body this collider is part of, or nullptr when static (or not in a physics world).
    RigidBody* attachedRigidBody() const { return body_; }
    /// World-space bounds of the shape as last synchronised; a zero box when not in a physics world.
    ColliderBounds bounds() const;
    /// True while the collider takes part in a physics world.
    bool inPhysicsWorld() const { return physics_ != nullptr; }

    void onActivate() override;
    void onDeactivate() override;
    void describe(Describer& d) override;

protected:
    /// Builds the Bullet shape for a world scale (absolute lossy scale); nullptr when the collider
    /// has no valid geometry (logged by the subclass).
    virtual detail::ShapePtr makeShape(glm::vec3 scale, bool onBody) = 0;
    /// The shape parameters as they stand (fields a designer may edit).
    virtual detail::GeometryKey geometryKey() const = 0;
    /// Smallest thickness of the shape at a scale (world units); the fast-body sweep keys off it.
    virtual float thickness(glm::vec3 scale) const = 0;
    /// False for shapes that cannot be swept (triangle meshes).
    virtual bool sweepable() const { return true; }
    /// Leaves the physics world without hooks; for destructors of shapes owning extra Bullet data.
    void leavePhysics();
    /// For a shape whose geometry key is just `count` float fields in a row from `first`: every
    /// step compares them in place for every collider, without calling geometryKey().
    void keyFields(const float* first, int count) {
        keyFields_ = first;
        keyCount_ = count;
    }

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class RigidBody;

    /// True when the geometry fields differ from what the Bullet shape was built from.
    bool geometryEdited() const {
        // Bit for bit, so a NaN field counts as one edit rather than one every step.
        for (int i = 0; i < keyCount_; ++i)
            if (floatBits(keyFields_[i]) != floatBits(appliedKey_.v[static_cast<std::size_t>(i)]))
                return true;
        return keyFields_ ? false : geometryKey() != appliedKey_;
    }

    PhysicsWorld* physics_ = nullptr;  // set while registered
    RigidBody* body_ = nullptr;        // the body whose compound (or trigger list) holds it
    detail::PhysicsHandle handle_;
    detail::ShapePtr shape_;
    detail::ObjectPtr object_;         // own collision object when static or a trigger
    std::uint64_t id_ = 0;             // per physics world, in registration order (sorts contacts)
    std::uint64_t syncedVersion_ = ~0ull;
    std::uint64_t syncedReparentings_ = ~0ull;  // the world's count when body_ was last checked
    // Its version less its body's when localPos_ was found: the same again, only the body (or
    // something above it) moved, and the pose in the body frame stands.
    std::uint64_t syncedBelowBody_ = ~0ull;
    int slot_ = -1;                    // index in the world's static list or the body's lists
    float thickness_ = 0.0f;
    bool moveQueued_ = false;          // a static whose transform moved since the last step
    // Pose of the shape in the body frame when attached to a body.
    glm::vec3 localPos_{0.0f};
    glm::quat localRot_{1, 0, 0, 0};
    glm::vec3 appliedScale_{1.0f};
    // What the Bullet side was built from, beside the fields it is compared with every step (for
    // every static too): with a shape's own fields right after them, one or two cache lines.
    const float* keyFields_ = nullptr;
    int keyCount_ = 0;
    detail::GeometryKey appliedKey_{};
    glm::vec3 appliedCenter_{0.0f};
    bool appliedTrigger_ = false;

public:
    /// Trigger colliders report enter/stay/exit and let everything pass; edits apply at the next step.
    bool isTrigger = false;
    /// Centre of the shape in the object's local space (world units before scale).
    glm::vec3 center{0.0f};
    /// Extra rolling resistance of this surface for wheels on it, a fraction of their load
    /// (grass and sand drag at a tyre; pavement adds nothing).
    float rollingResistance = 0.0f;
};

}  // namespace sky
