/*
 * Joins a collider to its world's physics on activation, takes it out on deactivation or
 * destruction, and reads its world bounds from the placed Bullet shape.
 */
#include "engine/physics/collider.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_util.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace sky {

Collider::Collider() = default;

Collider::~Collider() { leavePhysics(); }

// Passing false skips the hooks, where onDeactivate passes true; with physics_ null this does
// nothing.
void Collider::leavePhysics() {
    if (physics_) physics_->removeCollider(*this, false);
}

void Collider::onActivate() { PhysicsWorld::of(world()).addCollider(*this); }

void Collider::onDeactivate() {
    if (physics_) physics_->removeCollider(*this, true);
}

void Collider::describe(Describer& d) {
    d.field("isTrigger", isTrigger);
    d.field("rollingResistance", rollingResistance);
    d.field("center", center);
}

ColliderBounds Collider::bounds() const {
    ColliderBounds b;
    if (!physics_ || !shape_) return b;
    btVector3 lo, hi;
    if (object_) {
        shape_->getAabb(object_->getWorldTransform(), lo, hi);
    } else if (body_ && body_->bt()) {
        // Without its own collision object, the shape is placed by its pose in the body frame
        // first, then by the body's transform.
        shape_->getAabb(body_->bt()->getWorldTransform() * detail::toBt(localPos_, localRot_), lo, hi);
    } else {
        return b;
    }
    b.min = detail::toGlm(lo);
    b.max = detail::toGlm(hi);
    return b;
}

}  // namespace sky
