#pragma once
#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace sky {

/// A sphere collider; its radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
    SKY_COMPONENT(SphereCollider)
public:
    /// A sphere of `radius` world units (before scale) centred at `center`.
    explicit SphereCollider(float radius = 0.5f, glm::vec3 center = glm::vec3(0.0f));

    /// Radius before scale, world units (> 0; otherwise the collider has no shape and logs).
    float radius = 0.5f;

    void describe(Describer& d) override;

protected:
    detail::ShapePtr makeShape(glm::vec3 scale, bool onBody) override;
    detail::GeometryKey geometryKey() const override;
    float thickness(glm::vec3 scale) const override;
};

}  // namespace sky
