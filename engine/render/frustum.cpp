#include "engine/render/frustum.h"

namespace sky {

Frustum::Frustum(const glm::mat4& m) {
    // Gribb and Hartmann: each plane is the last row plus or minus another row.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_[0] = r3 + r0;
    planes_[1] = r3 - r0;
    planes_[2] = r3 + r1;
    planes_[3] = r3 - r1;
    planes_[4] = r3 + r2;
    planes_[5] = r3 - r2;
    for (auto& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::intersects(const Bounds& b) const {
    if (b.empty()) return false;
    for (const auto& p : planes_) {
        // The box corner farthest along the plane's normal.
        const glm::vec3 v(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
        if (glm::dot(glm::vec3(p), v) + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace sky
