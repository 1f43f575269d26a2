#pragma once
// The few Bullet names the physics components' headers need, without pulling Bullet into every
// file that includes them.
#include <memory>

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btTransform;
class btVector3;

namespace sky {

class Collider;
class RigidBody;

namespace detail {

/// What a Bullet collision object stands for; its user pointer points here. A body's compound
/// object has no collider of its own: the compound child index names the collider.
struct PhysicsHandle {
    Collider* collider = nullptr;
    RigidBody* body = nullptr;
};

/// Removes a collision object (or rigid body) from its world before freeing it.
struct WorldRemover {
    btDiscreteDynamicsWorld* world = nullptr;
    void operator()(btCollisionObject* o) const;
};
/// Owns a Bullet collision object or rigid body that may be in a world.
using ObjectPtr = std::unique_ptr<btCollisionObject, WorldRemover>;

/// Frees a Bullet shape (declared here so headers need not see Bullet's classes).
struct ShapeDeleter {
    void operator()(btCollisionShape* s) const;
};
using ShapePtr = std::unique_ptr<btCollisionShape, ShapeDeleter>;

}  // namespace detail
}  // namespace sky
