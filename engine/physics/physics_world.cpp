/*
 * Mirrors the rigid bodies, colliders and wheels of a scene into a Bullet world, advances it one
 * fixed step at a time and answers ray queries. Components own their Bullet objects; the world
 * keeps raw pointers to them in lists, indexed by each component's slot. A step compares fields
 * and transform versions with the applied and synced copies and passes on what changed. It then
 * applies drag and wheels, simulates, sweeps fast bodies, writes poses back to the transforms and
 * sends contact hooks last. Interpolated poses shown between steps have to be undone by beginFrame
 * before a step reads the transforms.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_util.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/ray_shapes.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"

namespace sky {

// An object without a broadphase handle is not in the world, so it is only freed. That lets an
// ObjectPtr own an object from the moment it is made, before it is added.
void detail::WorldRemover::operator()(btCollisionObject* o) const {
    if (world && o->getBroadphaseHandle()) {
        if (auto* rb = btRigidBody::upcast(o)) world->removeRigidBody(rb);
        else world->removeCollisionObject(o);
    }
    delete o;  // virtual destructor; Bullet's aligned operator delete
}

void detail::ShapeDeleter::operator()(btCollisionShape* s) const { delete s; }

namespace {

constexpr float kFriction = 0.6f;
constexpr float kSleepLinear = 0.05f;   // units/s below which a body may fall asleep
constexpr float kSleepAngular = 0.05f;  // radians/s
constexpr float kSweepPenetration = 0.01f;  // a swept body is left this far into what it hit
// castRay multiplies the direction by the length, so an infinite distance must be cut to a finite
// one before it gets there.
constexpr float kMaxRayLength = 1.0e7f;
constexpr int kRebalanceAfter = 64;  // static colliders added before the broadphase is rebuilt

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Taking the magnitude means a scale that only changes sign compares equal to appliedScale_, and
// the shape is not rebuilt.
glm::vec3 absScale(const Transform& t) { return glm::abs(t.lossyScale()); }

}  // namespace

// The body's simulation frame (at its centre of mass) from its object's pose.
void PhysicsWorld::frameFromObject(const RigidBody& b, glm::vec3& pos, glm::quat& rot) {
    const Transform& t = b.transform();
    rot = t.rotation();
    // Bullet puts a body's origin at its centre of mass, the engine at the object's origin. For an
    // unrotated object at (0, 2, 0) with a centre of mass of (0, -0.5, 0), the frame sits at (0,
    // 1.5, 0). It reads appliedCom_, not the editable field, so that writeBack undoes exactly the
    // same offset.
    pos = t.position() + rot * b.appliedCom_;
}

// Every object whose bounds a ray crosses; the exact test per shape follows.
struct PhysicsWorld::RayCandidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>& objects;
    RayCandidates(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>& into) : objects(into) {
        objects.clear();
        const btVector3 d = (to - from).normalized();
        // A zero component gets a huge inverse in place of a division by zero. A ray from the
        // origin to (0, 0, 10) has direction (0, 0, 1), inverse (large, large, 1) and m_lambda_max
        // 10. The two ends must differ or normalising fails; castRay sees to that by refusing a
        // length of zero.
        for (int a = 0; a < 3; ++a) m_rayDirectionInverse[a] = d[a] == btScalar(0) ? BT_LARGE_FLOAT : btScalar(1) / d[a];
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = d.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Sweep of one child shape of a fast body: every collider it passes, with the time of impact.
struct PhysicsWorld::SweepCollector : btCollisionWorld::ConvexResultCallback {
    struct Hit {
        Collider* other;
        // How far along the sweep the hit lies: 0 at the pose before the step, 1 at the pose after
        // it.
        float fraction;
        glm::vec3 normal;
    };
    const RigidBody* self = nullptr;
    std::vector<Hit>* out = nullptr;

    // Replaces Bullet's group and mask test, so the sweep also sees triggers. A body's compound
    // and the triggers riding it carry the same body in their handles, which keeps a body from
    // hitting itself.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* h = detail::handleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return h && h->body != self;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const auto* h = detail::handleOf(r.m_hitCollisionObject);
        // For a hit on a compound, Bullet passes the child index in m_triangleIndex. That index
        // picks the collider out of the body's shapes, as the compound's own handle names none.
        Collider* c = ContactTracker::colliderAt(h, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        out->push_back({c, static_cast<float>(r.m_hitFraction), detail::toGlm(n)});
        return m_closestHitFraction;  // stays 1: every hit is reported
    }
};

// Which collider pairs Bullet should test at all (see the contact rules in the header).
class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
public:
    // Two statics or two parts of one body never pair. A trigger pairs with whatever else remains,
    // kinematic or not, while solids need at least one body that can be pushed. So a kinematic
    // platform gets no pair with a static wall but does get one with a static trigger zone. It
    // reads the applied flags, so these may change only while the object is out of the broadphase.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* h0 = detail::handleOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const auto* h1 = detail::handleOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!h0 || !h1) return false;
        if (!h0->body && !h1->body) return false;
        if (h0->body == h1->body) return false;
        const bool trigger = (h0->collider && h0->collider->appliedTrigger_) || (h1->collider && h1->collider->appliedTrigger_);
        if (trigger) return true;
        return (h0->body && !h0->body->appliedKinematic_) || (h1->body && !h1->body->appliedKinematic_);
    }
};

// ---- construction ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    // Bullet's world only borrows the configuration, dispatcher, broadphase and solver, so they
    // are made first and have to live as long as it does.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    filter_ = std::make_unique<PairFilter>();
    contacts_ = std::make_unique<ContactTracker>();
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_->setGravity(detail::toBt(gravity_));
    // Static colliders only move when code moves them; their bounds are refreshed then.
    dynamics_->setForceUpdateAllAabbs(false);
    // Bullet then handles overlapping pairs in a sorted order instead of the order of its hash
    // table, which keeps contacts repeatable from run to run.
    dynamics_->getDispatchInfo().m_deterministicOverlappingPairs = true;
    // The world time of the last simulated step. interpolationAlpha measures from it how far the
    // current frame has run past that step.
    stepClock_ = world.time().time;
    lastDt_ = world.time().fixedDeltaTime;
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (rare: objects normally go first) drop their Bullet side.
    contacts_->clear();
    // Resetting object_ takes it out of dynamics_, so this has to happen while the Bullet world
    // still exists. With physics_ cleared, the component counts as outside any physics world.
    const auto release = [](Collider& c) {
        c.object_.reset();
        c.physics_ = nullptr;
        c.body_ = nullptr;
    };
    for (RigidBody* b : bodies_) {
        for (Collider* c : b->shapes_) release(*c);
        for (Collider* c : b->triggers_) release(*c);
        for (WheelCollider* w : b->wheels_) {
            w->physics_ = nullptr;
            w->body_ = nullptr;
        }
        b->shapes_.clear();
        b->triggers_.clear();
        b->wheels_.clear();
        // The body goes before its compound because it holds a plain pointer to that shape.
        b->body_.reset();
        b->compound_.reset();
        b->physics_ = nullptr;
    }
    for (Collider* c : statics_) {
        // watch_ is a member of this world, so a transform that kept pointing at it would be left
        // with a dangling watcher. A watcher set by someone else stays.
        if (c->transform().watcher() == &watch_) c->transform().setWatcher(nullptr);
        release(*c);
    }
    for (WheelCollider* w : idleWheels_) w->physics_ = nullptr;
}

PhysicsWorld& enablePhysics(World& world) {
    // Calling this again returns the existing system, so a world does not end up with two
    // simulations.
    if (auto* p = world.system<PhysicsWorld>()) return *p;
    return world.addSystem(std::make_unique<PhysicsWorld>(world));
}

PhysicsWorld& PhysicsWorld::of(World& world) {
    if (auto* p = world.system<PhysicsWorld>()) return *p;
    logWarning("a physics component was activated in a world without physics; enabling physics now");
    return enablePhysics(world);
}

void PhysicsWorld::setGravity(glm::vec3 g) {
    SKY_CHECK(finite(g), "setGravity: gravity must be finite");
    gravity_ = g;
    dynamics_->setGravity(detail::toBt(g));
    // Gravity is held per body, as addBody turns off Bullet's world gravity for each one. Bodies
    // with gravity off keep their zero, and the others are woken because a sleeping body would not
    // start to fall by itself.
    for (RigidBody* b : bodies_) {
        if (!b->appliedGravity_) continue;
        b->bt()->setGravity(detail::toBt(g));
        b->bt()->activate(true);
    }
}

// ---- registration ----------------------------------------------------------------------------

RigidBody* PhysicsWorld::nearestBody(const Object& o) const {
    // The search starts at the object itself and counts only bodies registered here. A body being
    // removed clears its physics_ first, so its colliders find the next body up or none. With two
    // bodies on one object, the first in component order wins.
    for (const Object* p = &o; p; p = p->parent())
        for (const auto& comp : p->components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->physics_ == this) return rb;
    return nullptr;
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.physics_) return;
    c.physics_ = this;
    // The id survives leaving and coming back, so a collider that is switched off and on keeps its
    // place in the order of contacts.
    if (c.id_ == 0) c.id_ = nextId_++;
    attach(c, nearestBody(c.object()));
}

void PhysicsWorld::removeCollider(Collider& c, bool endContacts) {
    if (c.physics_ != this) return;
    // Taken before detach clears it, because the body's object must hear the exit hooks too. The
    // collider is already out of the world when those hooks run.
    RigidBody* formerBody = c.body_;
    detach(c);
    c.physics_ = nullptr;
    // A scene being unloaded ends its contacts silently: its other objects are going too, and
    // their handlers must not run against a half-destroyed scene.
    if (endContacts && !world_.tearingDown()) contacts_->colliderRemoved(c, formerBody);
    else contacts_->forget(c);
}

bool PhysicsWorld::buildShape(Collider& c) {
    c.appliedCenter_ = c.center;
    c.appliedScale_ = absScale(c.transform());
    // Assigning shape_ frees the old shape while a collision object or compound may still point at
    // it. Callers have to hand over the new one before Bullet next reads it, which syncCollider
    // does through setCollisionShape and compoundDirty_.
    c.shape_ = c.makeShape(c.appliedScale_, c.body_ != nullptr);
    c.appliedKey_ = c.geometryKey();  // after: making the shape may have filled in the geometry
    // Zero thickness stands for no usable shape, and rebuildCompound leaves such a collider out of
    // the sweep threshold.
    c.thickness_ = c.shape_ ? c.thickness(c.appliedScale_) : 0.0f;
    if (!c.shape_) {
        c.shape_ = detail::makeShape<btEmptyShape>();  // keeps its place until the geometry is fixed
        return false;
    }
    return true;
}

void PhysicsWorld::placeCollider(Collider& c) {
    const Transform& t = c.transform();
    const glm::vec3 wp = t.transformPoint(c.center);
    const glm::quat wr = t.rotation();
    if (RigidBody* b = c.body_) {
        glm::vec3 fp;
        glm::quat fr;
        frameFromObject(*b, fp, fr);
        const glm::quat inv = glm::conjugate(fr);
        // The pose is relative to the body's centre of mass, not its object. With the body's
        // object at (10, 0, 0), a centre of mass of (0, -0.5, 0), no rotation and a collider at
        // (10, 1, 0), the local position is (0, 1.5, 0).
        c.localPos_ = inv * (wp - fp);
        c.localRot_ = glm::normalize(inv * wr);
        // With the collider at version 12 and the body at 7 this stores 5. If the body then moves,
        // they become 13 and 8, still 5 apart, and syncCollider knows the local pose holds. A move
        // of the collider alone changes the difference.
        c.syncedBelowBody_ = t.version() - b->transform().version();
    }
    if (c.object_) {
        c.object_->setWorldTransform(detail::toBt(wp, wr));
        // While attach is placing a new object it has no handle yet, and its bounds are worked out
        // when it is added.
        if (c.object_->getBroadphaseHandle()) dynamics_->updateSingleAabb(c.object_.get());
    }
}

void PhysicsWorld::attach(Collider& c, RigidBody* body) {
    c.body_ = body;
    c.appliedTrigger_ = c.isTrigger;
    buildShape(c);
    c.syncedVersion_ = c.transform().version();
    // A solid collider on a body has no collision object of its own: it becomes a child of the
    // body's compound. Triggers and statics go on below and get their own object. Placing comes
    // before the rebuild, which copies localPos_ and localRot_ into the compound.
    if (body && !c.appliedTrigger_) {
        c.handle_ = {nullptr, body};
        body->shapes_.push_back(&c);
        placeCollider(c);
        rebuildCompound(*body);
        return;
    }
    c.handle_ = {&c, body};
    auto obj = detail::makeObject<btCollisionObject>(dynamics_.get());
    obj->setCollisionShape(c.shape_.get());
    obj->setUserPointer(&c.handle_);
    obj->setFriction(kFriction);
    // The no-response flag keeps contacts being detected but stops them from pushing, which is
    // what trigger hooks need.
    int flags = c.appliedTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    obj->setCollisionFlags(flags);
    // Riding triggers move every step; static ones sleep so Bullet skips their bounds.
    obj->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.object_ = std::move(obj);
    placeCollider(c);
    dynamics_->addCollisionObject(c.object_.get());
    if (body) {
        c.slot_ = static_cast<int>(body->triggers_.size());
        body->triggers_.push_back(&c);
        rebuildCompound(*body);  // the sweep threshold counts triggers too
    } else {
        c.slot_ = static_cast<int>(statics_.size());
        statics_.push_back(&c);
        watchStatic(c);
        ++staticsSinceRebalance_;
        // Each new static restarts the wait, so rebalance does not run in the middle of a scene
        // being filled.
        quietSteps_ = 0;
    }
}

void PhysicsWorld::StaticWatch::transformMoved(Object& o) {
    // Runs whenever a watched transform moves, so it only queues; syncTransforms does the Bullet
    // work at the next step. moveQueued_ keeps a collider moved ten times between two steps in the
    // queue once.
    for (const auto& comp : o.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get());
            c && c->physics_ == physics && !c->body_ && c->slot_ >= 0 && !c->moveQueued_) {
            c->moveQueued_ = true;
            physics->movedStatics_.push_back(c);
        }
}

void PhysicsWorld::watchStatic(Collider& c) {
    watch_.physics = this;
    // A transform holds one watcher, so the statics on one object share it. unwatchStatic
    // therefore leaves it in place while another of them still needs it.
    c.transform().setWatcher(&watch_);
}

void PhysicsWorld::unwatchStatic(Collider& c) {
    // Takes the collider out of the queue too, or the next syncTransforms would follow a pointer
    // to a collider that has left and may be freed.
    if (c.moveQueued_) {
        std::erase(movedStatics_, &c);
        c.moveQueued_ = false;
    }
    Transform& t = c.transform();
    if (t.watcher() != &watch_) return;
    for (const auto& comp : c.object().components())  // another static of ours on the object keeps it
        if (auto* o = dynamic_cast<Collider*>(comp.get()); o && o != &c && o->physics_ == this && !o->body_ && o->slot_ >= 0)
            return;
    t.setWatcher(nullptr);
}

void PhysicsWorld::detach(Collider& c) {
    RigidBody* b = c.body_;
    auto swapOut = [&](std::vector<Collider*>& list) {
        // Fills the gap with the last entry and corrects that entry's slot, so removal does not
        // shift the list. A slot of -1 becomes a huge index here and fails the bounds check.
        const auto i = static_cast<std::size_t>(c.slot_);
        if (i >= list.size() || list[i] != &c) return;
        list[i] = list.back();
        list[i]->slot_ = static_cast<int>(i);
        list.pop_back();
    };
    // Goes by appliedTrigger_, which tells how the collider was attached; isTrigger may have been
    // edited since. The rebuild is skipped when the body is itself being removed, as its compound
    // is about to go.
    if (b && !c.appliedTrigger_) {
        std::erase(b->shapes_, &c);  // keeps the others' order (child indices)
        c.body_ = nullptr;
        if (b->physics_ == this && b->body_) rebuildCompound(*b);
    } else if (b) {
        swapOut(b->triggers_);
        c.object_.reset();
        c.body_ = nullptr;
        if (b->physics_ == this && b->body_) rebuildCompound(*b);
    } else {
        swapOut(statics_);
        unwatchStatic(c);
        c.object_.reset();
    }
    c.slot_ = -1;
    c.handle_ = {};
}

void PhysicsWorld::rebuildCompound(RigidBody& b) {
    auto* comp = static_cast<btCompoundShape*>(b.compound_.get());
    while (comp->getNumChildShapes() > 0) comp->removeChildShapeByIndex(comp->getNumChildShapes() - 1);
    float thinnest = 0.0f;
    auto consider = [&](const Collider& c) {
        // Zero means nothing found yet, so the first usable thickness is taken as it is and later
        // ones only lower it.
        if (c.thickness_ > 0.0f && c.sweepable()) thinnest = thinnest > 0.0f ? std::min(thinnest, c.thickness_) : c.thickness_;
    };
    for (std::size_t i = 0; i < b.shapes_.size(); ++i) {
        Collider* c = b.shapes_[i];
        // The slot doubles as the compound's child index. Contact lookup, castRay and
        // updateChildTransform rely on shapes_ and the children being in the same order.
        c->slot_ = static_cast<int>(i);
        comp->addChildShape(detail::toBt(c->localPos_, c->localRot_), c->shape_.get());
        consider(*c);
    }
    for (const Collider* c : b.triggers_) consider(*c);
    // Half the thinnest part: with colliders 0.2 and 1.0 thick the threshold is 0.1, and a body
    // moving further than that in one step is swept. A threshold of 0 turns the sweep off.
    b.ccdThreshold_ = thinnest * 0.5f;
    b.compoundDirty_ = false;
    refreshMassProps(b);
    btRigidBody* rb = b.bt();
    if (rb->getBroadphaseHandle()) {
        // Old manifolds name children by index; drop them so the next step finds the pairs afresh.
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(rb->getBroadphaseHandle(), dispatcher_.get());
        dynamics_->updateSingleAabb(rb);
        rb->activate(true);
    }
}

void PhysicsWorld::refreshMassProps(RigidBody& b) {
    btRigidBody* rb = b.bt();
    // The flags are read before setMassProps, because Bullet sets its static flag by itself when
    // the mass is zero. Writing them back afterwards leaves a kinematic body marked as kinematic
    // only.
    int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.appliedKinematic_) {
        rb->setMassProps(0.0f, btVector3(0, 0, 0));
        rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        const float m = b.goodMass_;
        // A cube of side 1 has inertia m * (1 + 1) / 12 about each axis, so a mass of 3 gives 0.5.
        btVector3 inertia(m / 6.0f, m / 6.0f, m / 6.0f);  // a unit cube when there is no shape
        if (!b.shapes_.empty()) {
            b.compound_->calculateLocalInertia(m, inertia);
            // Bullet takes a zero inertia as an axis that cannot turn at all, so each axis gets at
            // least a ten-thousandth of the mass.
            const float floor = m * 1e-4f;  // flat shapes must still be able to turn
            inertia.setValue(std::max(inertia.x(), floor), std::max(inertia.y(), floor), std::max(inertia.z(), floor));
        }
        rb->setMassProps(m, inertia);
        rb->setCollisionFlags(flags);
        // A body that was kinematic may still be barred from sleeping; this lets it fall asleep
        // like any other dynamic body.
        if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
    }
    const Freeze f = b.appliedConstraints_;
    // A factor of 0 cancels pushes along that world axis but leaves velocity the body already has.
    // Callers mask the velocity themselves after a change of constraints.
    rb->setLinearFactor(btVector3(has(f, Freeze::PositionX) ? 0 : 1, has(f, Freeze::PositionY) ? 0 : 1,
                                  has(f, Freeze::PositionZ) ? 0 : 1));
    rb->setAngularFactor(btVector3(has(f, Freeze::RotationX) ? 0 : 1, has(f, Freeze::RotationY) ? 0 : 1,
                                   has(f, Freeze::RotationZ) ? 0 : 1));
    // setMassProps changes only the local inertia; this turns it into world space for the body's
    // current rotation.
    rb->updateInertiaTensor();
}

void PhysicsWorld::addBody(RigidBody& b) {
    if (b.physics_) return;
    for (const auto& comp : b.object().components())
        if (auto* other = dynamic_cast<RigidBody*>(comp.get()); other && other != &b && other->physics_ == this)
            logWarning("{} has two rigid bodies; the second one gets no colliders", b.object().path());
    b.physics_ = this;
    if (b.id_ == 0) b.id_ = nextId_++;
    b.handle_ = {nullptr, &b};
    b.compound_ = detail::makeShape<btCompoundShape>(true, 0);
    // Mass and inertia here are placeholders until refreshMassProps sets the real ones. There is
    // no motion state, so poses go in and out through the world transform directly.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound_.get(), btVector3(1, 1, 1));
    info.m_friction = kFriction;
    info.m_restitution = 0.0f;
    info.m_linearDamping = 0.0f;  // drag is applied by the engine, with its own law
    info.m_angularDamping = 0.0f;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b.body_ = detail::makeObject<btRigidBody>(dynamics_.get(), info);
    btRigidBody* rb = b.bt();
    rb->setUserPointer(&b.handle_);
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);  // gravity is set per body

    // goodMass_ holds the last usable mass. A zero, negative or NaN value leaves it alone, so
    // Bullet is not given a bad mass.
    if (b.mass > 0.0f && std::isfinite(b.mass)) b.goodMass_ = b.mass;
    b.appliedMass_ = b.goodMass_;
    b.appliedKinematic_ = b.isKinematic;
    b.appliedGravity_ = b.useGravity;
    b.appliedConstraints_ = b.constraints;
    b.appliedCom_ = b.centerOfMass;
    rb->setGravity(b.appliedGravity_ ? detail::toBt(gravity_) : btVector3(0, 0, 0));

    glm::vec3 fp;
    glm::quat fr;
    frameFromObject(b, fp, fr);
    rb->setWorldTransform(detail::toBt(fp, fr));
    rb->setInterpolationWorldTransform(rb->getWorldTransform());
    refreshMassProps(b);
    if (!b.appliedKinematic_) {
        // Restores the velocity saved by removeBody, so a body that is switched off and on carries
        // on moving, less what its constraints freeze.
        rb->setLinearVelocity(detail::toBt(b.heldVelocity_) * rb->getLinearFactor());
        rb->setAngularVelocity(detail::toBt(b.heldAngular_) * rb->getAngularFactor());
    }
    // The flag against world gravity has to be set by now, since adding a body without it would
    // overwrite the gravity chosen above. The pair filter also reads the applied fields from here
    // on.
    dynamics_->addRigidBody(rb);
    b.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    bodiesSorted_ = false;

    // Colliders and wheels below that now find this body nearest move onto it.
    for (Collider* c : b.object().getComponentsInChildren<Collider>(false)) {
        // Takes over statics as well as colliders held by a body further up. Those with a nearer
        // body between them and this one stay where they are.
        if (c->physics_ != this || c->body_ == &b || nearestBody(c->object()) != &b) continue;
        detach(*c);
        attach(*c, &b);
    }
    for (WheelCollider* w : b.object().getComponentsInChildren<WheelCollider>(false)) {
        if (w->physics_ != this || w->body_ == &b || nearestBody(w->object()) != &b) continue;
        removeWheel(*w);
        addWheel(*w);
    }
    const Transform& t = b.transform();
    // Both ends start at the current pose, so the first interpolated frame does not blend from a
    // stale one.
    b.interpFrom_ = b.interpTo_ = t.position();
    b.interpFromRot_ = b.interpToRot_ = t.rotation();
    recordVersions(b);
}

void PhysicsWorld::removeBody(RigidBody& b) {
    if (b.physics_ != this) return;
    if (b.simulated()) {
        // Kept for addBody, as the Bullet body and its velocity are freed below.
        b.heldVelocity_ = detail::toGlm(b.bt()->getLinearVelocity());
        b.heldAngular_ = detail::toGlm(b.bt()->getAngularVelocity());
    }
    // Restore the exact pose if an interpolated one is showing.
    if (b.showingInterpolated_ && b.transform().version() == b.syncedVersion_)
        b.transform().setPositionAndRotation(b.interpTo_, b.interpToRot_);
    b.showingInterpolated_ = false;

    const auto i = static_cast<std::size_t>(b.slot_);
    if (i < bodies_.size() && bodies_[i] == &b) {
        bodies_[i] = bodies_.back();
        bodies_[i]->slot_ = static_cast<int>(i);
        bodies_.pop_back();
        bodiesSorted_ = false;
    }
    b.slot_ = -1;
    b.physics_ = nullptr;  // nearestBody skips it from here on

    // Works on copies, because detach and removeWheel take entries out of the body's own lists
    // during the loops.
    std::vector<Collider*> riders = b.shapes_;
    riders.insert(riders.end(), b.triggers_.begin(), b.triggers_.end());
    const std::vector<WheelCollider*> wheels = b.wheels_;
    for (Collider* c : riders) {
        // Let its contacts end with the body still named as its own, then re-home what stays.
        const bool stays = c->isActiveAndEnabled() && !c->object().destroyPending();
        if (!stays) {
            removeCollider(*c, true);
            continue;
        }
        // Detaching and attaching again, rather than removing and adding, keeps the collider
        // registered, so its contacts are not ended.
        detach(*c);
        attach(*c, nearestBody(c->object()));
    }
    for (WheelCollider* w : wheels) {
        removeWheel(*w);
        if (w->isActiveAndEnabled() && !w->object().destroyPending()) addWheel(*w);
    }
    b.shapes_.clear();
    b.triggers_.clear();
    b.wheels_.clear();
    b.body_.reset();
    b.compound_.reset();
    b.handle_ = {};
}

void PhysicsWorld::addWheel(WheelCollider& w) {
    if (w.physics_) return;
    w.physics_ = this;
    w.body_ = nearestBody(w.object());
    // A wheel with no body above it waits in the idle list, where the step only probes. addBody
    // moves it over when a body appears.
    auto& list = w.body_ ? w.body_->wheels_ : idleWheels_;
    w.slot_ = static_cast<int>(list.size());
    list.push_back(&w);
}

void PhysicsWorld::removeWheel(WheelCollider& w) {
    if (w.physics_ != this) return;
    auto& list = w.body_ ? w.body_->wheels_ : idleWheels_;
    std::erase(list, &w);  // keeps the wheel order (the grip pass depends on it)
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->slot_ = static_cast<int>(i);
    w.physics_ = nullptr;
    w.body_ = nullptr;
    w.slot_ = -1;
    // Clears the ground state, so a wheel out of the simulation does not go on reporting its last
    // contact and load.
    w.grounded_ = false;
    w.load_ = 0.0f;
}

void PhysicsWorld::componentDestroyed(Component& c) {
    if (auto* col = dynamic_cast<Collider*>(&c)) removeCollider(*col, true);
    else if (auto* rb = dynamic_cast<RigidBody*>(&c)) removeBody(*rb);
    else if (auto* w = dynamic_cast<WheelCollider*>(&c)) removeWheel(*w);
}

bool PhysicsWorld::watchesDestroyed(const Component& c) const {
    // Names the same three component types that componentDestroyed handles; the two lists have to
    // change together.
    return dynamic_cast<const Collider*>(&c) || dynamic_cast<const RigidBody*>(&c) || dynamic_cast<const WheelCollider*>(&c);
}

// ---- synchronisation -------------------------------------------------------------------------

void PhysicsWorld::recordVersions(RigidBody& b) {
    // Marks the present transforms as seen, so the next sync does not take them for moves made by
    // code.
    b.syncedVersion_ = b.transform().version();
    for (Collider* c : b.shapes_) c->syncedVersion_ = c->transform().version();
    for (Collider* c : b.triggers_) c->syncedVersion_ = c->transform().version();
}

void PhysicsWorld::carryVersions(RigidBody& b) {
    // A move of the body (or above it) grows every shape's version by what it grew the body's: one
    // walk up the chain instead of one per shape, and a shape code moved meanwhile stays out of step.
    const std::uint64_t v = b.transform().version(), grown = v - b.syncedVersion_;
    b.syncedVersion_ = v;
    if (grown == 0) return;
    // If the body went from version 10 to 12, each shape's synced version grows by 2. A shape that
    // code also moved once has grown by 3, still differs, and is caught by the next sync.
    for (Collider* c : b.shapes_) c->syncedVersion_ += grown;
    for (Collider* c : b.triggers_) c->syncedVersion_ += grown;
}

void PhysicsWorld::applySettings(RigidBody& b) {
    btRigidBody* rb = b.bt();
    if (!rb) return;
    // The error is logged once per bad spell: a valid mass clears the flag, so a later bad value
    // is logged again.
    if (b.mass > 0.0f && std::isfinite(b.mass)) {
        b.goodMass_ = b.mass;
        b.badMassLogged_ = false;
    } else if (!b.badMassLogged_) {
        b.badMassLogged_ = true;
        logError("RigidBody on {}: mass {} is not positive; keeping {}", b.object().path(), b.mass, b.goodMass_);
    }
    if (b.isKinematic != b.appliedKinematic_) {
        dynamics_->removeRigidBody(rb);  // pair filtering depends on it: re-file the body
        b.appliedKinematic_ = b.isKinematic;
        if (b.appliedKinematic_) {
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
        }
        // Recorded here because refreshMassProps applies them too; the mass and constraint check
        // further down then finds nothing left to do.
        b.appliedMass_ = b.goodMass_;
        b.appliedConstraints_ = b.constraints;
        refreshMassProps(b);
        rb->setInterpolationWorldTransform(rb->getWorldTransform());
        dynamics_->addRigidBody(rb);
        rb->activate(true);
    }
    if (b.centerOfMass != b.appliedCom_ && finite(b.centerOfMass)) {
        b.appliedCom_ = b.centerOfMass;
        // The object stays put while Bullet's origin moves inside it. For an object at height 2
        // whose centre of mass goes from 0 to -0.5, the frame drops to 1.5 and a shape at the
        // object's origin goes from local 0 to +0.5. Hence each shape is placed again after the
        // frame has moved.
        teleport(b);
        for (Collider* c : b.shapes_) placeCollider(*c);
        for (Collider* c : b.triggers_) placeCollider(*c);
        rebuildCompound(b);
    }
    if (b.goodMass_ != b.appliedMass_ || b.constraints != b.appliedConstraints_) {
        b.appliedMass_ = b.goodMass_;
        b.appliedConstraints_ = b.constraints;
        refreshMassProps(b);
        if (!b.appliedKinematic_) {
            // Axes frozen just now still carry their old speed, which the factors alone would let
            // run on.
            rb->setLinearVelocity(rb->getLinearVelocity() * rb->getLinearFactor());
            rb->setAngularVelocity(rb->getAngularVelocity() * rb->getAngularFactor());
        }
        rb->activate(true);
    }
    if (b.useGravity != b.appliedGravity_) {
        b.appliedGravity_ = b.useGravity;
        rb->setGravity(b.appliedGravity_ ? detail::toBt(gravity_) : btVector3(0, 0, 0));
        rb->activate(true);
    }
}

void PhysicsWorld::teleport(RigidBody& b) {
    btRigidBody* rb = b.bt();
    glm::vec3 fp;
    glm::quat fr;
    frameFromObject(b, fp, fr);
    rb->setWorldTransform(detail::toBt(fp, fr));
    rb->setInterpolationWorldTransform(rb->getWorldTransform());
    if (rb->getBroadphaseHandle()) dynamics_->updateSingleAabb(rb);
    rb->activate(true);
    const Transform& t = b.transform();
    // Makes the jump instant on screen: with equal ends there is nothing to blend. Clearing
    // showingInterpolated_ keeps beginFrame from putting the earlier pose back. The body's
    // velocity is left as it was.
    b.interpFrom_ = b.interpTo_ = t.position();
    b.interpFromRot_ = b.interpToRot_ = t.rotation();
    b.showingInterpolated_ = false;
    b.syncedVersion_ = t.version();
}

PhysicsWorld::SyncResult PhysicsWorld::syncCollider(Collider& c) {
    // Only reported here, not carried out, because the caller is looping over the very lists a
    // rebuild would change.
    if (c.isTrigger != c.appliedTrigger_) return SyncResult::Rebuild;
    const bool reshaped = c.center != c.appliedCenter_ || c.geometryEdited();
    const std::uint64_t v = c.transform().version();
    if (!reshaped && v == c.syncedVersion_) return SyncResult::Kept;
    // A move may be a re-parenting that puts the collider under another body (or none); a plane's
    // colliders move every step, and the search up its components is not free.
    if (v != c.syncedVersion_ && c.syncedReparentings_ != world_.reparentings()) {
        if (nearestBody(c.object()) != c.body_) return SyncResult::Rehome;
        c.syncedReparentings_ = world_.reparentings();
    }
    c.syncedVersion_ = v;
    const bool rescaled = absScale(c.transform()) != c.appliedScale_;
    // A shape carried by its body as the body moves keeps its place in the body's compound: the
    // body's steps and moves would otherwise re-place every child, and re-weigh the body, each step.
    // (Only the step's pass over the bodies syncs a body's colliders: its synced version is current.)
    if (!reshaped && !rescaled && c.body_ && !c.appliedTrigger_ && v - c.body_->syncedVersion_ == c.syncedBelowBody_)
        return SyncResult::Kept;
    if (reshaped || rescaled) {
        buildShape(c);
        if (c.object_) {
            // The cached pairs go as well: Bullet chooses a pair's collision algorithm by the
            // types of its two shapes, and the old choice may not fit the new shape.
            c.object_->setCollisionShape(c.shape_.get());
            if (c.object_->getBroadphaseHandle())
                broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(c.object_->getBroadphaseHandle(), dispatcher_.get());
        }
        placeCollider(c);
        if (c.body_) c.body_->compoundDirty_ = true;  // new child shape, or a new sweep threshold
        return SyncResult::Kept;
    }
    placeCollider(c);
    // A dirty compound may still point at a sibling's freed shape, and updateChildTransform reads
    // every child to refit the bounds. It is left alone then, as the coming rebuild takes in this
    // pose anyway. Otherwise the moved child changes the inertia, hence massDirty_.
    if (c.body_ && !c.appliedTrigger_ && !c.body_->compoundDirty_) {
        auto* comp = static_cast<btCompoundShape*>(c.body_->compound_.get());
        comp->updateChildTransform(c.slot_, detail::toBt(c.localPos_, c.localRot_), true);
        c.body_->massDirty_ = true;
    }
    return SyncResult::Kept;
}

void PhysicsWorld::syncTransforms() {
    // Detaching and attaching change the body and static lists, so such colliders are collected
    // during the loops and handled after them.
    std::vector<std::pair<Collider*, SyncResult>> redo;
    const auto sync = [&](Collider* c) {
        if (const SyncResult r = syncCollider(*c); r != SyncResult::Kept) redo.emplace_back(c, r);
    };
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        RigidBody& b = *bodies_[i];
        applySettings(b);
        const bool moved = b.transform().version() != b.syncedVersion_;
        // teleport also brings the body's synced version up to date, which syncCollider needs when
        // it compares a collider's version with the body's.
        if (moved) teleport(b);
        if (b.appliedKinematic_) {
            // A kinematic body only moves when code moves it (its Bullet velocity stays zero): left
            // where it is, it sleeps as a static collider does, and Bullet skips its bounds and its
            // kinematic bookkeeping; moved, it is awake for good again.
            btRigidBody* rb = b.bt();
            if (moved) rb->forceActivationState(DISABLE_DEACTIVATION);
            else if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ISLAND_SLEEPING);
        }
        for (Collider* c : b.shapes_) sync(c);
        for (Collider* c : b.triggers_) sync(c);
        // A rebuild refreshes the mass properties itself, so one of the two is enough.
        if (b.compoundDirty_) rebuildCompound(b);
        else if (b.massDirty_) refreshMassProps(b);
        b.massDirty_ = false;
    }
    // Statics: their shape fields are cheap to compare; their transforms only when they moved.
    for (std::size_t i = 0; i < statics_.size(); ++i) {
        // The check is bound by memory (thousands of colliders all over the heap): ask for the
        // lines a few colliders ahead while this one is compared.
        if (i + 8 < statics_.size()) {
            const auto* ahead = reinterpret_cast<const char*>(&statics_[i + 8]->appliedKey_);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        Collider* c = statics_[i];
        if (c->isTrigger != c->appliedTrigger_) redo.emplace_back(c, SyncResult::Rebuild);
        else if (c->center != c->appliedCenter_ || c->geometryEdited()) sync(c);
    }
    for (Collider* c : movedStatics_) {  // (a trigger flip is already in redo)
        c->moveQueued_ = false;
        if (c->isTrigger == c->appliedTrigger_) sync(c);
    }
    movedStatics_.clear();
    for (auto [c, r] : redo) {
        if (r == SyncResult::Rehome) {  // its contacts carry on: the pairs are the same colliders
            detach(*c);
            attach(*c, nearestBody(c->object()));
            continue;
        }
        // A collider changing between solid and trigger ends its contacts like a removal.
        removeCollider(*c, true);
        // Checked only now, since the exit hooks sent by the removal may have disabled the
        // collider.
        if (c->isActiveAndEnabled()) addCollider(*c);
    }
}

void PhysicsWorld::sortBodies() {
    bool sorted = true;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        RigidBody& b = *bodies_[i];
        int depth = 0;
        for (const Object* p = b.object().parent(); p; p = p->parent()) ++depth;
        // Parents have to come before children: writeBack sets world poses in this order, and
        // moving a parent's transform carries the child along, so the child's own pose must be
        // written after it. Depth is counted afresh each step because objects can be re-parented.
        // Equal depths fall back to registration order, which keeps runs alike.
        b.depth_ = depth;
        if (i > 0) {
            const RigidBody& a = *bodies_[i - 1];
            if (a.depth_ > b.depth_ || (a.depth_ == b.depth_ && a.id_ > b.id_)) sorted = false;
        }
    }
    if (sorted && bodiesSorted_) return;
    std::sort(bodies_.begin(), bodies_.end(), [](const RigidBody* x, const RigidBody* y) {
        return x->depth_ != y->depth_ ? x->depth_ < y->depth_ : x->id_ < y->id_;
    });
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot_ = static_cast<int>(i);
    bodiesSorted_ = true;
}

// ---- the step --------------------------------------------------------------------------------

void PhysicsWorld::applyDrag(float dt) {
    for (RigidBody* b : bodies_) {
        if (!b->simulated()) continue;
        btRigidBody* rb = b->bt();
        if (!rb->isActive()) continue;
        // Negative, infinite and NaN drag count as none.
        const float d = b->drag > 0.0f && std::isfinite(b->drag) ? b->drag : 0.0f;
        const float ad = b->angularDrag > 0.0f && std::isfinite(b->angularDrag) ? b->angularDrag : 0.0f;
        // Dividing slows a body but never turns it round. With drag 100, a 0.02 s step and speed
        // 10 this gives 10 / 3, about 3.33, where multiplying by 1 - 100 * 0.02 would give -10.
        if (d > 0.0f) rb->setLinearVelocity(rb->getLinearVelocity() / (1.0f + d * dt));
        if (ad > 0.0f) rb->setAngularVelocity(rb->getAngularVelocity() / (1.0f + ad * dt));
    }
}

void PhysicsWorld::rebalance() {
    // Colliders added one by one leave the broadphase trees lopsided; ray casts walk them, so a
    // scene's worth of new statics earns a rebuild.
    // Wait a few steps: Bullet files unmoving proxies into its fixed tree over its first steps.
    if (staticsSinceRebalance_ < kRebalanceAfter || ++quietSteps_ < 4) return;
    // Reached on the fourth step in a row without a new static, once at least 64 have been added.
    // The cast relies on the constructor having made a btDbvtBroadphase.
    staticsSinceRebalance_ = 0;
    static_cast<btDbvtBroadphase*>(broadphase_.get())->optimize();
}

void PhysicsWorld::physicsStep(float dt) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0.0f)) return;
    lastDt_ = dt;
    syncTransforms();
    rebalance();
    sortBodies();
    applyDrag(dt);
    for (RigidBody* b : bodies_) {
        if (b->wheels_.empty()) continue;
        if (b->simulated()) WheelCollider::stepBody(*b, dt);
        else
            for (WheelCollider* w : b->wheels_) w->probe();
    }
    for (WheelCollider* w : idleWheels_) w->probe();
    for (RigidBody* b : bodies_) {
        btRigidBody* rb = b->bt();
        const btTransform& t = rb->getWorldTransform();
        // The pose and velocity just before Bullet runs: the sweep starts from this pose, and
        // hooks report relative velocity as it was before the step.
        b->prevFramePos_ = detail::toGlm(t.getOrigin());
        b->prevFrameRot_ = detail::toGlm(t.getRotation());
        b->prevVelocity_ = detail::toGlm(rb->getLinearVelocity());
        b->prevAngular_ = detail::toGlm(rb->getAngularVelocity());
    }
    // Zero substeps makes Bullet take exactly one step of dt. It keeps no leftover time of its
    // own, so stepClock_ and the simulation advance together.
    dynamics_->stepSimulation(dt, 0, dt);
    // The order matters: the sweep may pull a body back, so it comes before the poses reach the
    // transforms. Hooks go out last, so handlers see final poses, and crossings_ is emptied before
    // them because they may remove colliders it points to.
    sweepFastBodies();
    writeBack();
    stepClock_ += dt;
    contacts_->gather(*dispatcher_);
    for (const auto& [a, b] : crossings_) contacts_->addCrossing(*a, *b);
    crossings_.clear();
    contacts_->dispatch();
}

bool PhysicsWorld::sweepMayHit(const RigidBody& b, const btTransform& before, const btTransform& now) const {
    // The box of every swept shape at both ends, grown by what the body's turn may sweep out:
    // with nothing else in it, no shape of the body can meet anything on the way.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    btScalar reach = 0;
    const auto add = [&](const Collider& c) {
        if (!c.sweepable() || !c.shape_ || !c.shape_->isConvex()) return;
        const btTransform local = detail::toBt(c.localPos_, c.localRot_);
        btVector3 a, z;
        for (const btTransform& at : {before * local, now * local}) {
            c.shape_->getAabb(at, a, z);
            lo.setMin(a);
            hi.setMax(z);
        }
        // Bounds how far any point of the shape lies from the body's centre of mass: the shape's
        // own radius about its origin plus the offset of that origin.
        reach = std::max(reach, c.shape_->getAngularMotionDisc() + local.getOrigin().length());
    };
    for (const Collider* c : b.shapes_) add(*c);
    for (const Collider* c : b.triggers_) add(*c);
    if (lo.x() > hi.x()) return false;  // nothing to sweep
    const glm::quat turn = glm::conjugate(b.prevFrameRot_) * detail::toGlm(now.getRotation());
    // The w of a unit quaternion is the cosine of half the angle. Its magnitude picks the shorter
    // way round, and the clamp keeps rounding from handing acos a value above 1. With w = 0.966
    // the angle is about 0.52 radians, so a reach of 1 grows the box by about 1.15.
    const btScalar angle = 2 * std::acos(std::clamp(std::abs(turn.w) / glm::length(turn), 0.0f, 1.0f));
    const btScalar grow = 2 * reach * angle + btScalar(0.1);
    return anythingIn(lo - btVector3(grow, grow, grow), hi + btVector3(grow, grow, grow), &b);
}

void PhysicsWorld::sweepFastBodies() {
    crossings_.clear();
    std::vector<SweepCollector::Hit> hits;
    for (RigidBody* b : bodies_) {
        if (!b->simulated() || b->ccdThreshold_ <= 0.0f) continue;
        btRigidBody* rb = b->bt();
        if (!rb->isActive()) continue;
        const btTransform now = rb->getWorldTransform();
        const glm::vec3 delta = detail::toGlm(now.getOrigin()) - b->prevFramePos_;
        const float d = glm::length(delta);
        // A shape 0.2 thick gives a threshold of 0.1; at 30 units/s and a 0.02 s step the body
        // covers 0.6 and is swept.
        if (d <= b->ccdThreshold_) continue;
        const glm::vec3 dir = delta / d;
        const btTransform before = detail::toBt(b->prevFramePos_, b->prevFrameRot_);
        if (!sweepMayHit(*b, before, now)) continue;
        float block = 1.0f;
        struct Crossing {
            Collider* self;
            Collider* other;
            float fraction;
        };
        std::vector<Crossing> crossed;
        auto sweep = [&](Collider& c) {
            // The cast to btConvexShape below is valid only for convex shapes, so placeholders and
            // triangle meshes are passed over.
            if (!c.sweepable() || !c.shape_ || !c.shape_->isConvex()) return;
            const btTransform local = detail::toBt(c.localPos_, c.localRot_);
            SweepCollector cb;
            cb.self = b;
            cb.out = &hits;
            hits.clear();
            dynamics_->convexSweepTest(static_cast<const btConvexShape*>(c.shape_.get()), before * local, now * local, cb, 0.0f);
            for (const auto& h : hits) {
                // A trigger on either side is noted and does not block. A solid blocks only if it
                // was not already touched at the start and its surface faces the motion, so a body
                // sliding over a floor is not stopped by it.
                if (h.other->appliedTrigger_ || c.appliedTrigger_) crossed.push_back({&c, h.other, h.fraction});
                else if (h.fraction > 0.0f && glm::dot(h.normal, dir) < -0.01f) block = std::min(block, h.fraction);
            }
        };
        for (Collider* c : b->shapes_) sweep(*c);
        for (Collider* c : b->triggers_) sweep(*c);
        if (block < 1.0f) {
            // Stop where it hit, a little inside, so the next step's contact stops it for real.
            const float t = std::min(1.0f, block + kSweepPenetration / d);
            // With a move of 2 units blocked at 0.25, t is 0.25 + 0.01 / 2 = 0.255 and the body
            // ends 0.51 along its path. The velocity is kept, so the next step's contact can
            // answer it.
            const glm::vec3 p = b->prevFramePos_ + delta * t;
            const glm::quat q = glm::slerp(b->prevFrameRot_, detail::toGlm(now.getRotation()), t);
            rb->setWorldTransform(detail::toBt(p, q));
            rb->setInterpolationWorldTransform(rb->getWorldTransform());
            dynamics_->updateSingleAabb(rb);
        }
        // Triggers beyond the blocking point were never reached: with a block at 0.25, one crossed
        // at 0.1 is reported and one at 0.6 is dropped.
        for (const auto& x : crossed)
            if (x.fraction <= block) crossings_.emplace_back(x.self, x.other);
    }
}

void PhysicsWorld::writeBack() {
    for (RigidBody* b : bodies_) {
        if (!b->simulated()) continue;
        btRigidBody* rb = b->bt();
        // Shifted before the sleep check, so a body that has just come to rest gets two equal ends
        // and does not replay its last move.
        b->interpFrom_ = b->interpTo_;
        b->interpFromRot_ = b->interpToRot_;
        // A sleeping root body has not moved; one under a parent may have been carried.
        if (!rb->isActive() && !b->object().parent()) continue;
        const btTransform& t = rb->getWorldTransform();
        const glm::quat q = glm::normalize(detail::toGlm(t.getRotation()));
        // The reverse of frameFromObject: from Bullet's centre of mass back to the object's
        // origin.
        const glm::vec3 p = detail::toGlm(t.getOrigin()) - q * b->appliedCom_;
        b->transform().setPositionAndRotation(p, q);
        b->interpTo_ = p;
        b->interpToRot_ = q;
        b->showingInterpolated_ = false;
        for (Collider* c : b->triggers_) {
            // A riding trigger is a separate kinematic object that Bullet does not move with the
            // body, so it is set from the body's new frame and its stored local pose.
            c->object_->setWorldTransform(t * detail::toBt(c->localPos_, c->localRot_));
            dynamics_->updateSingleAabb(c->object_.get());
        }
    }
    // Without this the next syncTransforms would take the step's own writes for moves by code and
    // teleport the bodies.
    for (RigidBody* b : bodies_) carryVersions(*b);
}

// ---- interpolation ---------------------------------------------------------------------------

float PhysicsWorld::interpolationAlpha() {
    const double dt = world_.time().fixedDeltaTime > 0.0f ? world_.time().fixedDeltaTime : lastDt_;
    // Time since the last step: with a step of 0.02 s, a clock of 1.0 and a world time of 1.005,
    // the result is 0.25.
    double r = world_.time().time - stepClock_;
    if (r > dt) {  // steps were dropped (slow frame): carry on from here
        stepClock_ = world_.time().time - dt;
        r = dt;
    }
    return static_cast<float>(std::clamp(r / dt, 0.0, 1.0));
}

void PhysicsWorld::beginFrame() {
    // Steps and game code see the exact simulation pose, never the smoothed one.
    for (RigidBody* b : bodies_) {
        if (!b->showingInterpolated_) continue;
        b->showingInterpolated_ = false;
        if (b->transform().version() != b->syncedVersion_) continue;  // code moved it: that wins
        b->transform().setPositionAndRotation(b->interpTo_, b->interpToRot_);
        // Putting the pose back raises the transform's version, which must not look like a move by
        // code.
        carryVersions(*b);
    }
}

// ---- queries ---------------------------------------------------------------------------------

Object* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }
RigidBody* RaycastHit::rigidBody() const { return collider ? collider->attachedRigidBody() : nullptr; }

float PhysicsWorld::rayLength(glm::vec3 origin, glm::vec3 dir, float maxDistance) const {
    if (std::isfinite(maxDistance)) return std::min(maxDistance, kMaxRayLength);
    // An endless ray only needs to reach where it leaves the world's bounds.
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    float exit = kMaxRayLength;
    for (int a = 0; a < 3; ++a) {
        // The smallest distance over the three axes is where the ray leaves the box, so dir must
        // be unit length. With bounds from -50 to 50, a ray from the origin along z gets 50, plus
        // 1 of slack. From z = 60 going outward it gets a negative value, clamped to 0, and
        // castRay finds nothing.
        if (dir[a] > 0.0f) exit = std::min(exit, (hi[a] - origin[a]) / dir[a]);
        else if (dir[a] < 0.0f) exit = std::min(exit, (lo[a] - origin[a]) / dir[a]);
    }
    return std::isfinite(exit) ? std::clamp(exit + 1.0f, 0.0f, kMaxRayLength) : kMaxRayLength;
}

bool PhysicsWorld::anythingIn(const btVector3& lo, const btVector3& hi, const RigidBody* self) const {
    struct Any : btBroadphaseAabbCallback {
        const RigidBody* self;
        bool found = false;
        explicit Any(const RigidBody* s) : self(s) {}
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* h = detail::handleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            // Compares bounding boxes only, so it may report something that is never touched; for
            // sweepMayHit that costs just a needless sweep. Without a body to leave out, whatever
            // is found counts.
            if (!h || !self || h->body != self) found = true;
            return !found;
        }
    } any(self);
    broadphase_->aabbTest(lo, hi, any);
    return any.found;
}

void PhysicsWorld::castRay(glm::vec3 origin, glm::vec3 dir, float length, std::uint32_t mask, bool triggers,
                           bool all, const RigidBody* ignore, std::vector<RaycastHit>& out) const {
    out.clear();
    if (!(length > 0.0f)) return;
    const btVector3 from = detail::toBt(origin), d = detail::toBt(dir);
    const btVector3 to = from + d * length;
    // The candidate list is a buffer kept between queries to save allocations, so two queries on
    // one world must not run at the same time.
    RayCandidates candidates(from, to, rayCandidates_);
    broadphase_->rayTest(from, to, candidates);
    // Live fields: a trigger flag or layer set a moment ago already counts for queries.
    const auto accepts = [&](const Collider& c) {
        return (triggers || !c.isTrigger) && (mask & layerBit(c.object().layer)) != 0;
    };
    const auto test = [&](Collider& c, const btTransform& xf, const btCollisionObject* owner) {
        if (!accepts(c)) return;
        btScalar t = 0;
        btVector3 n;
        if (!detail::rayShape(c.shape_.get(), xf, owner, from, d, length, t, n)) return;
        if (!all && !out.empty()) {
            const RaycastHit& best = out.front();
            // Equal distances go to the lower registration id, so the winner does not depend on
            // the order in which the broadphase lists its candidates.
            if (t > best.distance || (t == best.distance && c.id_ > best.collider->id_)) return;
            out.clear();
        }
        RaycastHit hit;
        hit.distance = static_cast<float>(t);
        hit.point = detail::toGlm(from + d * t);
        hit.normal = detail::toGlm(n);
        hit.collider = Ref<Collider>(c);
        out.push_back(std::move(hit));
    };
    for (const btCollisionObject* obj : candidates.objects) {
        const auto* h = detail::handleOf(obj);
        if (!h || (ignore && h->body == ignore)) continue;
        if (h->collider) {
            test(*h->collider, obj->getWorldTransform(), obj);
        } else if (h->body) {
            // A body's compound is tested child by child, so the hit names the collider it struck.
            // The index into shapes_ matches the compound's child index, as rebuildCompound sets
            // it up.
            const auto* comp = static_cast<const btCompoundShape*>(h->body->compound_.get());
            for (std::size_t i = 0; i < h->body->shapes_.size(); ++i)
                test(*h->body->shapes_[i], obj->getWorldTransform() * comp->getChildTransform(static_cast<int>(i)), obj);
        }
    }
}

bool PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, TriggerQuery triggers) const {
    SKY_CHECK(finite(origin), "raycast: origin is not finite", false);
    const float len = glm::length(direction);
    SKY_CHECK(len > 0.0f && std::isfinite(len), "raycast: direction must be non-zero and finite", false);
    SKY_CHECK(!std::isnan(maxDistance), "raycast: maxDistance is NaN", false);
    std::vector<RaycastHit>& hits = rayHits_;
    // The direction is normalised first, so its length does not matter and distances come out in
    // world units.
    castRay(origin, direction / len, rayLength(origin, direction / len, maxDistance), layerMask, triggers == TriggerQuery::Collide,
            false, nullptr, hits);
    if (hits.empty()) return false;
    hit = std::move(hits.front());
    // Emptied at once, so the shared buffer holds no references to colliders between queries. On a
    // miss the caller's hit is left untouched.
    hits.clear();
    return true;
}

bool PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                           TriggerQuery triggers) const {
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::linecast(glm::vec3 from, glm::vec3 to, RaycastHit& hit, std::uint32_t layerMask,
                            TriggerQuery triggers) const {
    SKY_CHECK(finite(from) && finite(to), "linecast: end points must be finite", false);
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    // Coinciding end points count as no hit; they have no direction to cast along.
    if (!(len > 0.0f)) return false;
    return raycast(from, d / len, hit, len, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, TriggerQuery triggers) const {
    std::vector<RaycastHit> hits;
    SKY_CHECK(finite(origin), "raycastAll: origin is not finite", hits);
    const float len = glm::length(direction);
    SKY_CHECK(len > 0.0f && std::isfinite(len), "raycastAll: direction must be non-zero and finite", hits);
    SKY_CHECK(!std::isnan(maxDistance), "raycastAll: maxDistance is NaN", hits);
    castRay(origin, direction / len, rayLength(origin, direction / len, maxDistance), layerMask, triggers == TriggerQuery::Collide,
            true, nullptr, hits);
    const auto idOf = [](const RaycastHit& h) { return h.collider ? h.collider->id_ : 0; };
    std::sort(hits.begin(), hits.end(), [&](const RaycastHit& x, const RaycastHit& y) {
        return x.distance != y.distance ? x.distance < y.distance : idOf(x) < idOf(y);
    });
    // A mesh can be hit on several faces: keep each collider's nearest hit.
    std::vector<RaycastHit> unique;
    unique.reserve(hits.size());
    // The hits are sorted by now, so the first one seen for a collider is its nearest: of hits at
    // 3 and 5 on the same collider, only the one at 3 is kept.
    for (auto& h : hits)
        if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit& u) { return u.collider == h.collider; }))
            unique.push_back(std::move(h));
    return unique;
}

}  // namespace sky
