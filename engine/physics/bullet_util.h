#pragma once
// Internal to engine/physics: GLM <-> Bullet conversions and helpers to make owned Bullet objects.
// Nothing outside this folder includes it.
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/physics/bullet_fwd.h"

namespace sky::detail {

inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(glm::vec3 p, const glm::quat& q) { return btTransform(toBt(q), toBt(p)); }

inline const PhysicsHandle* handleOf(const btCollisionObject* o) {
    return o ? static_cast<const PhysicsHandle*>(o->getUserPointer()) : nullptr;
}

/// Wraps a freshly made Bullet collision object in its owner.
template <class T, class... A>
ObjectPtr makeObject(btDiscreteDynamicsWorld* world, A&&... args) {
    return ObjectPtr(std::make_unique<T>(std::forward<A>(args)...).release(), WorldRemover{world});
}

/// Wraps a freshly made Bullet shape in its owner.
template <class T, class... A>
ShapePtr makeShape(A&&... args) {
    return ShapePtr(std::make_unique<T>(std::forward<A>(args)...).release());
}

}  // namespace sky::detail
