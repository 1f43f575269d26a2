#pragma once
#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace sky {

/// A box collider: `size` along the object's local axes, scaled by the object's scale.
class BoxCollider : public Collider {
    SKY_COMPONENT(BoxCollider)
public:
    /// A box of `size` world units (before scale) centred at `center`.
    explicit BoxCollider(glm::vec3 size = glm::vec3(1.0f), glm::vec3 center = glm::vec3(0.0f));

    /// Edge lengths before scale, world units (negative values count as their magnitude).
    glm::vec3 size{1.0f};

    void describe(Describer& d) override;

protected:
    detail::ShapePtr makeShape(glm::vec3 scale, bool onBody) override;
    detail::GeometryKey geometryKey() const override;
    float thickness(glm::vec3 scale) const override;
};

}  // namespace sky
