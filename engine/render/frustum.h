#pragma once
// View frustum planes, for culling boxes against a camera.
#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace sky {

class Frustum {
public:
    Frustum() = default;
    /// The six planes of a clip matrix (projection × view, GL depth range -1..1).
    explicit Frustum(const glm::mat4& viewProjection);
    /// False only when the box lies wholly outside some plane (an empty box is never visible).
    bool intersects(const Bounds& box) const;

private:
    glm::vec4 planes_[6]{};
};

}  // namespace sky
