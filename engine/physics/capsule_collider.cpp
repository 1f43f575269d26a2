/*
 * Turns a radius, total height and axis number into a Bullet capsule, or a sphere when the caps
 * leave no room for a cylinder. Shape and thickness both go through dims, so they agree on the
 * scaled radius. The unscaled fields form the key that reveals edits.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/bullet_util.h"

namespace sky {

CapsuleCollider::CapsuleCollider(float r, float h, int dir, glm::vec3 c) : radius(r), height(h), direction(dir) {
    center = c;
}

void CapsuleCollider::describe(Describer& d) {
    Collider::describe(d);
    d.field("radius", radius);
    d.field("height", height);
    d.field("direction", direction);
}

int CapsuleCollider::axis() const { return direction >= 0 && direction <= 2 ? direction : 1; }

// The caps must stay round, so the radius takes the larger of the two scales across the axis.
// Radius 0.5, height 2, direction 1 and scale (1, 2, 3) give r = 1.5 and h = 4.
void CapsuleCollider::dims(glm::vec3 scale, float& r, float& h) const {
    const int a = axis();
    const float across = a == 0 ? std::max(scale.y, scale.z) : a == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y);
    r = radius * across;
    h = std::abs(height) * scale[a];
}

detail::ShapePtr CapsuleCollider::makeShape(glm::vec3 scale, bool) {
    if (axis() != direction) logWarning("CapsuleCollider on {}: direction {} is not 0, 1 or 2; using y", object().path(), direction);
    float r = 0.0f, h = 0.0f;
    dims(scale, r, h);
    SKY_CHECK(r > 0.0f && std::isfinite(r) && std::isfinite(h),
              fmt::format("CapsuleCollider on {}: radius {} is not positive", object().path(), radius), nullptr);
    // Bullet's capsule height excludes the caps: h = 4 with r = 1.5 leaves a cylinder of 1.
    const float cylinder = std::max(0.0f, h - 2.0f * r);
    if (cylinder <= 0.0f) return detail::makeShape<btSphereShape>(r);
    switch (axis()) {
        case 0: return detail::makeShape<btCapsuleShapeX>(r, cylinder);
        case 2: return detail::makeShape<btCapsuleShapeZ>(r, cylinder);
        default: return detail::makeShape<btCapsuleShape>(r, cylinder);
    }
}

// direction is an int, so keyFields, which compares a run of floats, cannot serve here.
detail::GeometryKey CapsuleCollider::geometryKey() const {
    return {{radius, height, static_cast<float>(direction)}};
}

float CapsuleCollider::thickness(glm::vec3 scale) const {
    float r = 0.0f, h = 0.0f;
    dims(scale, r, h);
    return 2.0f * r;
}

}  // namespace sky
