#pragma once
#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace sky {

/// A capsule collider: a cylinder with half-sphere caps along one local axis.
class CapsuleCollider : public Collider {
    SKY_COMPONENT(CapsuleCollider)
public:
    /// A capsule of `radius` and total `height` (caps included) along `direction` (0 x, 1 y, 2 z).
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1,
                             glm::vec3 center = glm::vec3(0.0f));

    /// Radius before scale, world units (> 0).
    float radius = 0.5f;
    /// Total length including both caps, world units; a height below 2·radius makes a sphere.
    float height = 2.0f;
    /// Local axis of the capsule: 0 x, 1 y, 2 z (others count as y, with a log line).
    int direction = 1;

    void describe(Describer& d) override;

protected:
    detail::ShapePtr makeShape(glm::vec3 scale, bool onBody) override;
    detail::GeometryKey geometryKey() const override;
    float thickness(glm::vec3 scale) const override;

private:
    int axis() const;
    void dims(glm::vec3 scale, float& r, float& h) const;
};

}  // namespace sky
