#pragma once
// Internal to engine/physics: exact ray tests against single shapes. Bullet's own ray test walks
// boxes, spheres and capsules with an iterative cast whose error grows with the shape's size (a
// runway-sized box is missed outright), so those are solved in closed form here; other shapes go
// to Bullet.
#include <btBulletDynamicsCommon.h>

namespace sky::detail {

/// Nearest entry of a ray (unit `dir`, `length` long) into `shape` at `xf`: distance and world
/// normal. A ray starting inside a box, sphere or capsule does not hit it. `owner` is the Bullet
/// object the shape belongs to (for the shapes Bullet tests).
bool rayShape(const btCollisionShape* shape, const btTransform& xf, const btCollisionObject* owner,
              const btVector3& from, const btVector3& dir, btScalar length, btScalar& distance, btVector3& normal);

}  // namespace sky::detail
