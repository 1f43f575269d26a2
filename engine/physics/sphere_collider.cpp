/*
 * Builds a Bullet sphere from one radius; the shape and the reported thickness both multiply it by
 * the largest scale component, so the two agree on size.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/bullet_util.h"

namespace sky {

SphereCollider::SphereCollider(float r, glm::vec3 c) : radius(r) {
    center = c;
    keyFields(&radius, 1);
}

void SphereCollider::describe(Describer& d) {
    Collider::describe(d);
    d.field("radius", radius);
}

detail::ShapePtr SphereCollider::makeShape(glm::vec3 scale, bool) {
    const float r = radius * std::max({scale.x, scale.y, scale.z});
    // Tests the scaled radius, so a zero scale is also caught here and leaves the collider without
    // a shape.
    SKY_CHECK(r > 0.0f && std::isfinite(r), fmt::format("SphereCollider on {}: radius {} is not positive", object().path(), radius), nullptr);
    return detail::makeShape<btSphereShape>(r);
}

detail::GeometryKey SphereCollider::geometryKey() const { return {{radius}}; }

float SphereCollider::thickness(glm::vec3 scale) const { return 2.0f * radius * std::max({scale.x, scale.y, scale.z}); }

}  // namespace sky
