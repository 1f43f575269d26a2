#pragma once
// PhysicsWorld: the world system that simulates rigid bodies on Bullet. Each fixed step it takes
// the transforms code has moved, applies drag and the wheels, steps the simulation, sweeps fast
// bodies so they cannot pass through thin walls or triggers, writes the poses back to the objects
// and sends the trigger and collision hooks. It also answers ray casts.
//
// Contact rules: a pair of colliders is reported only when one of them belongs to a rigid body.
// Trigger hooks need any body (kinematic ones too); collision hooks need a dynamic body on one side.
// Hooks go to active, enabled components of the collider's object and of its body's object.
//
// Queries see the world as of the last step plus changes made through the physics components;
// transforms moved by code since then are seen after syncTransforms() or the next step.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/bullet_fwd.h"

class btCollisionObject;
class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btTransform;
class btVector3;

namespace sky {

class Collider;
class ContactTracker;
class Object;
class RigidBody;
class WheelCollider;
class World;

/// The layer every object starts on.
inline constexpr int kDefaultLayer = 0;
/// Objects on this layer are skipped by ray casts with the default mask.
inline constexpr int kIgnoreRaycastLayer = 2;
/// A mask with every layer.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
/// The default query mask: every layer but ignore-ray-casts.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
/// The mask bit of a layer (0 for a layer outside 0..31).
constexpr std::uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

/// Whether a query reports trigger colliders.
enum class TriggerQuery { Ignore, Collide };

/// One hit of a ray cast.
struct RaycastHit {
    /// Distance from the ray's origin, world units.
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    /// Unit surface normal at the point.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// The collider hit (empty once it is destroyed).
    Ref<Collider> collider;
    /// The hit collider's object, or nullptr.
    Object* object() const;
    /// The hit collider's rigid body, or nullptr when static.
    RigidBody* rigidBody() const;
};

class PhysicsWorld : public WorldSystem {
public:
    /// Physics for `world` (use enablePhysics to add it); Bullet runs single-threaded, fixed-step.
    explicit PhysicsWorld(World& world);
    /// Detaches any component still registered, then frees Bullet's world.
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world this physics belongs to.
    World& world() const { return world_; }

    /// Gravity acceleration, world units/s² (default (0, -9.81, 0)); non-finite values are refused.
    glm::vec3 gravity() const { return gravity_; }
    /// Sets gravity for every body that uses it; a non-finite value is logged and ignored.
    void setGravity(glm::vec3 g);

    /// Nearest hit along a ray within maxDistance (infinity allowed); false on no hit, and with a
    /// log line on a zero or non-finite direction or origin.
    bool raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = math::kInfinity,
                 std::uint32_t layerMask = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::Ignore) const;
    /// raycast when only the yes/no answer matters.
    bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = math::kInfinity,
                 std::uint32_t layerMask = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::Ignore) const;
    /// Nearest hit on the segment from `from` to `to`; false when nothing lies between (or from == to).
    bool linecast(glm::vec3 from, glm::vec3 to, RaycastHit& hit, std::uint32_t layerMask = kDefaultRaycastLayers,
                  TriggerQuery triggers = TriggerQuery::Ignore) const;
    /// Every hit along a ray, nearest first (one per collider); empty on bad input (logged).
    std::vector<RaycastHit> raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = math::kInfinity,
                                       std::uint32_t layerMask = kDefaultRaycastLayers,
                                       TriggerQuery triggers = TriggerQuery::Ignore) const;

    /// Takes in transforms moved and collider fields edited since the last step, so queries see them.
    void syncTransforms();

    /// Bodies being simulated.
    std::size_t bodyCount() const { return bodies_.size(); }
    /// Colliders with no rigid body.
    std::size_t staticColliderCount() const { return statics_.size(); }
    /// Fraction (0..1) of the way from the previous step to the last one at the current frame time.
    float interpolationAlpha();

    void beginFrame() override;
    void physicsStep(float dt) override;
    void componentDestroyed(Component& c) override;
    bool watchesDestroyed(const Component& c) const override;

private:
    friend class Collider;
    friend class RigidBody;
    friend class WheelCollider;
    friend class ContactTracker;
    class PairFilter;
    struct RayCandidates;
    struct SweepCollector;

    /// The world's physics, enabled on first use (with a warning) when content forgot to.
    static PhysicsWorld& of(World& world);

    // Registration, called by the components' hooks.
    void addCollider(Collider& c);
    void removeCollider(Collider& c, bool endContacts);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void addWheel(WheelCollider& w);
    void removeWheel(WheelCollider& w);

    RigidBody* nearestBody(const Object& o) const;
    void attach(Collider& c, RigidBody* body);
    void detach(Collider& c);
    void rebuildCompound(RigidBody& b);
    void refreshMassProps(RigidBody& b);
    void placeCollider(Collider& c);        // sets its local or world pose from the transforms
    bool buildShape(Collider& c);           // (re)makes c.shape_; false when it has no geometry
    enum class SyncResult { Kept, Rehome, Rebuild };
    SyncResult syncCollider(Collider& c);   // Rehome: another body is nearest now; Rebuild: trigger flag changed
    void applySettings(RigidBody& b);
    void teleport(RigidBody& b);
    static void frameFromObject(const RigidBody& b, glm::vec3& pos, glm::quat& rot);
    float rayLength(glm::vec3 origin, glm::vec3 dir, float maxDistance) const;
    /// Whether any collider but `self`'s has bounds overlapping the box: when none does, no ray
    /// or sweep inside the box can hit anything, and it need not be cast.
    bool anythingIn(const btVector3& lo, const btVector3& hi, const RigidBody* self) const;
    bool sweepMayHit(const RigidBody& b, const btTransform& before, const btTransform& now) const;
    void castRay(glm::vec3 origin, glm::vec3 dir, float length, std::uint32_t mask, bool triggers, bool all,
                 const RigidBody* ignore, std::vector<RaycastHit>& out) const;
    void applyDrag(float dt);
    void sweepFastBodies();
    void writeBack();
    void recordVersions(RigidBody& b);
    // After the layer moved the body itself: its shapes' versions grew by as much as the body's.
    void carryVersions(RigidBody& b);
    void sortBodies();
    void rebalance();

    struct StaticWatch : TransformWatcher {
        PhysicsWorld* physics = nullptr;
        void transformMoved(Object& o) override;
    };
    void watchStatic(Collider& c);
    void unwatchStatic(Collider& c);

    World& world_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<PairFilter> filter_;
    std::unique_ptr<ContactTracker> contacts_;

    std::vector<RigidBody*> bodies_;       // parent bodies before their descendants after sortBodies
    std::vector<Collider*> statics_;
    std::vector<Collider*> movedStatics_;  // statics whose transform moved since the last step
    StaticWatch watch_;
    std::vector<WheelCollider*> idleWheels_;  // wheels with no body above them
    std::vector<std::pair<Collider*, Collider*>> crossings_;  // trigger pairs found by sweeps
    std::uint64_t nextId_ = 1;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    double stepClock_ = 0.0;               // game time the last step reached
    float lastDt_ = 0.02f;
    bool bodiesSorted_ = true;
    int staticsSinceRebalance_ = 0;
    int quietSteps_ = 0;
    // Scratch of the ray queries, kept for its capacity (a flying plane casts rays every frame).
    mutable std::vector<const btCollisionObject*> rayCandidates_;
    mutable std::vector<RaycastHit> rayHits_;
};

/// Gives a world its physics (adds a PhysicsWorld unless it has one) and returns it.
PhysicsWorld& enablePhysics(World& world);

}  // namespace sky
