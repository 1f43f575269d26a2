#include "engine/physics/box_collider.h"

#include <algorithm>

#include "engine/physics/bullet_util.h"

namespace sky {

namespace {
constexpr float kMinHalfExtent = 0.001f;  // a flat box still needs some depth
constexpr float kMargin = 0.04f;

glm::vec3 halfExtents(glm::vec3 size, glm::vec3 scale) {
    return glm::max(glm::abs(size) * scale * 0.5f, glm::vec3(kMinHalfExtent));
}
}  // namespace

BoxCollider::BoxCollider(glm::vec3 s, glm::vec3 c) : size(s) {
    center = c;
    keyFields(&size.x, 3);
}

void BoxCollider::describe(Describer& d) {
    Collider::describe(d);
    d.field("size", size);
}

detail::ShapePtr BoxCollider::makeShape(glm::vec3 scale, bool) {
    const glm::vec3 h = halfExtents(size, scale);
    auto shape = detail::makeShape<btBoxShape>(detail::toBt(h));
    // Bullet keeps the margin inside the box; a thin box needs a thinner one.
    shape->setMargin(std::min(kMargin, 0.2f * std::min({h.x, h.y, h.z})));
    return shape;
}

detail::GeometryKey BoxCollider::geometryKey() const { return {{size.x, size.y, size.z}}; }

float BoxCollider::thickness(glm::vec3 scale) const {
    const glm::vec3 h = halfExtents(size, scale);
    return 2.0f * std::min({h.x, h.y, h.z});
}

}  // namespace sky
