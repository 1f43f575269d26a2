/*
 * Holds a rigid body's public state and force calls, passing them to a Bullet body once the world
 * has made one. Without that body, velocities go to held fields and the pose comes from the
 * transform, so getters and setters still work. Settings are plain fields, so velocity and force
 * calls push pending edits to Bullet first, then decide by what was applied. Each frame an
 * interpolating body may show a blended pose on its transform, while position and rotation keep
 * reading the exact simulated one.
 */
#include "engine/physics/rigid_body.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_util.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace sky {

namespace {
bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Zeroes the frozen world axes, testing position flags when linear is true and rotation flags
// otherwise: (1, 2, 3) with PositionY frozen gives (1, 0, 3).
glm::vec3 maskFrozen(glm::vec3 v, Freeze f, bool linear) {
    const Freeze x = linear ? Freeze::PositionX : Freeze::RotationX;
    const Freeze y = linear ? Freeze::PositionY : Freeze::RotationY;
    const Freeze z = linear ? Freeze::PositionZ : Freeze::RotationZ;
    return {has(f, x) ? 0.0f : v.x, has(f, y) ? 0.0f : v.y, has(f, z) ? 0.0f : v.z};
}
}  // namespace

RigidBody::RigidBody() = default;

// The world keeps raw pointers to its bodies, so one destroyed while registered must leave first
// or they would dangle.
RigidBody::~RigidBody() {
    if (physics_) physics_->removeBody(*this);
}

// Null until a Bullet body exists, so callers test body_ or simulated() before dereferencing.
btRigidBody* RigidBody::bt() const { return body_ ? static_cast<btRigidBody*>(body_.get()) : nullptr; }

// Reads the kinematic state last given to Bullet, not the isKinematic field; an edit counts only
// after applySettings().
bool RigidBody::simulated() const { return body_ && !appliedKinematic_; }

void RigidBody::applySettings() {
    if (physics_) physics_->applySettings(*this);
}

void RigidBody::onActivate() { PhysicsWorld::of(world()).addBody(*this); }

void RigidBody::onDeactivate() {
    if (physics_) physics_->removeBody(*this);
}

void RigidBody::onFrame() {
    if (!interpolate || !physics_ || !simulated()) return;
    // A version other than the last synced one means a move not yet taken in; blending over it
    // would lose that move.
    if (transform().version() != syncedVersion_) return;  // code moved it this frame: leave it there
    const float a = physics_->interpolationAlpha();
    // With a = 0.25 and steps at x = 2 and x = 4, the object is shown at 2.5, behind the
    // simulation.
    const glm::vec3 p = glm::mix(interpFrom_, interpTo_, a);
    const glm::quat q = glm::slerp(interpFromRot_, interpToRot_, a);
    transform().setPositionAndRotation(p, q);
    // Records the write above as the layer's own, so it isn't mistaken for a move by code.
    physics_->carryVersions(*this);
    showingInterpolated_ = true;
}

void RigidBody::describe(Describer& d) {
    d.field("mass", mass);
    d.field("drag", drag);
    d.field("angularDrag", angularDrag);
    d.field("useGravity", useGravity);
    d.field("isKinematic", isKinematic);
    d.field("interpolate", interpolate);
    d.field("centerOfMass", centerOfMass);
}

// ---- state -----------------------------------------------------------------------------------

glm::vec3 RigidBody::velocity() const {
    if (!body_) return heldVelocity_;
    if (appliedKinematic_) return glm::vec3(0.0f);
    return detail::toGlm(bt()->getLinearVelocity());
}

void RigidBody::setVelocity(glm::vec3 v) {
    SKY_CHECK(finite(v), "RigidBody::setVelocity: velocity is not finite");
    // Must precede the kinematic test below, which reads applied state.
    applySettings();
    v = maskFrozen(v, constraints, true);
    if (!body_) {
        heldVelocity_ = v;
        return;
    }
    if (appliedKinematic_) return;
    bt()->setLinearVelocity(detail::toBt(v));
    // Bullet doesn't wake a body when its velocity is set. Zero is left out so that stopping a
    // sleeping body doesn't wake it.
    if (v != glm::vec3(0.0f)) bt()->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const {
    if (!body_) return heldAngular_;
    if (appliedKinematic_) return glm::vec3(0.0f);
    return detail::toGlm(bt()->getAngularVelocity());
}

void RigidBody::setAngularVelocity(glm::vec3 w) {
    SKY_CHECK(finite(w), "RigidBody::setAngularVelocity: angular velocity is not finite");
    applySettings();
    w = maskFrozen(w, constraints, false);
    if (!body_) {
        heldAngular_ = w;
        return;
    }
    if (appliedKinematic_) return;
    bt()->setAngularVelocity(detail::toBt(w));
    if (w != glm::vec3(0.0f)) bt()->activate(true);
}

glm::vec3 RigidBody::pointVelocity(glm::vec3 worldPoint) const {
    if (!simulated()) return glm::vec3(0.0f);
    const btRigidBody* rb = bt();
    // Adds the spin's share, ω × r, with r measured from the centre of mass: v = (1, 0, 0), ω =
    // (0, 0, 2) and r = (0, 1, 0) give (-1, 0, 0).
    return detail::toGlm(rb->getVelocityInLocalPoint(detail::toBt(worldPoint) - rb->getCenterOfMassPosition()));
}

glm::vec3 RigidBody::position() const {
    if (!body_) return transform().position();
    const btTransform& t = bt()->getWorldTransform();
    // Bullet's origin is the centre of mass, so the rotated offset is taken off. With offset (0,
    // 1, 0), a 90° turn about z and Bullet's origin at (5, 0, 0), the object is at (6, 0, 0).
    return detail::toGlm(t.getOrigin()) - rotation() * appliedCom_;
}

glm::quat RigidBody::rotation() const {
    if (!body_) return transform().rotation();
    return glm::normalize(detail::toGlm(bt()->getWorldTransform().getRotation()));
}

void RigidBody::setPosition(glm::vec3 p) {
    SKY_CHECK(finite(p), "RigidBody::setPosition: position is not finite");
    // The transform may hold a blended rotation; the exact one goes back first so the teleport
    // doesn't adopt the blend.
    if (body_ && showingInterpolated_) transform().setRotation(rotation());
    transform().setPosition(p);
    if (physics_) physics_->teleport(*this);
}

void RigidBody::setRotation(glm::quat q) {
    SKY_CHECK(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) && glm::length(q) > 0.0f,
              "RigidBody::setRotation: rotation is not a finite non-zero quaternion");
    if (body_ && showingInterpolated_) transform().setPosition(position());
    transform().setRotation(glm::normalize(q));
    if (physics_) physics_->teleport(*this);
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    // Uses the field directly, while a live body reports the centre last applied to Bullet.
    if (!body_) return transform().position() + transform().rotation() * centerOfMass;
    return detail::toGlm(bt()->getCenterOfMassPosition());
}

// ---- forces ----------------------------------------------------------------------------------

void RigidBody::addForce(glm::vec3 force, ForceMode mode) {
    SKY_CHECK(finite(force), "RigidBody::addForce: force is not finite");
    applySettings();
    // A zero force returns before activate(), so it never wakes a sleeping body.
    if (!simulated() || force == glm::vec3(0.0f)) return;
    btRigidBody* rb = bt();
    rb->activate(true);
    const btVector3 f = detail::toBt(force);
    switch (mode) {
        case ForceMode::Force: rb->applyCentralForce(f); break;
        // Bullet divides by mass, so multiplying first cancels it: 3 units/s² on 2 kg becomes a
        // force of 6. goodMass_ stands in for mass, which may hold a rejected value.
        case ForceMode::Acceleration: rb->applyCentralForce(f * goodMass_); break;
        case ForceMode::Impulse: rb->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: rb->applyCentralImpulse(f * goodMass_); break;
    }
}

void RigidBody::addRelativeForce(glm::vec3 force, ForceMode mode) { addForce(rotation() * force, mode); }

void RigidBody::addTorque(glm::vec3 torque, ForceMode mode) {
    SKY_CHECK(finite(torque), "RigidBody::addTorque: torque is not finite");
    applySettings();
    if (!simulated() || torque == glm::vec3(0.0f)) return;
    btRigidBody* rb = bt();
    rb->activate(true);
    btVector3 t = detail::toBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Scale by the world inertia tensor so the change ignores the body's inertia.
        const btMatrix3x3& r = rb->getWorldTransform().getBasis();
        // Bullet keeps inertia as three values along the body's axes, so the torque is turned into
        // those axes (the transpose undoes the rotation), scaled and turned back. Asking for 3
        // rad/s² about an axis of inertia 2 gives a torque of 6.
        const btVector3 local = r.transpose() * t;
        t = r * (local * rb->getLocalInertia());
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) rb->applyTorque(t);
    else rb->applyTorqueImpulse(t);
}

void RigidBody::addRelativeTorque(glm::vec3 torque, ForceMode mode) { addTorque(rotation() * torque, mode); }

void RigidBody::addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    SKY_CHECK(finite(force) && finite(worldPoint), "RigidBody::addForceAtPosition: force or point is not finite");
    applySettings();
    if (!simulated() || force == glm::vec3(0.0f)) return;
    btRigidBody* rb = bt();
    rb->activate(true);
    // The lever arm starts at the centre of mass, in world axes; a push through that centre causes
    // no turn.
    const btVector3 rel = detail::toBt(worldPoint) - rb->getCenterOfMassPosition();
    const btVector3 f = detail::toBt(force);
    switch (mode) {
        case ForceMode::Force: rb->applyForce(f, rel); break;
        // Only mass is cancelled here; the resulting turn still depends on the inertia.
        case ForceMode::Acceleration: rb->applyForce(f * goodMass_, rel); break;
        case ForceMode::Impulse: rb->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: rb->applyImpulse(f * goodMass_, rel); break;
    }
}

void RigidBody::wakeUp() {
    applySettings();
    // Tests body_ rather than simulated(), so kinematic bodies are woken too; Bullet skips those
    // unless activation is forced.
    if (body_) bt()->activate(true);
}

void RigidBody::sleep() {
    applySettings();
    if (!simulated()) return;
    btRigidBody* rb = bt();
    // Cleared so the body doesn't resume its old motion on waking.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}

bool RigidBody::isSleeping() const { return simulated() && !bt()->isActive(); }

std::vector<Collider*> RigidBody::colliders() const {
    // Returns a copy, solid colliders before triggers, so callers may attach or detach while
    // walking it.
    std::vector<Collider*> out = shapes_;
    out.insert(out.end(), triggers_.begin(), triggers_.end());
    return out;
}

}  // namespace sky
