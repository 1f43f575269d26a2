/*
 * Stores a polyline's points as given and converts them only when worldPositions is called, so
 * flipping useWorldSpace reinterprets the stored points instead of converting them.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/render_system.h"

namespace sky {

void LineRenderer::setPositionCount(int n) { positions_.resize(static_cast<std::size_t>(std::max(0, n)), glm::vec3(0.0f)); }

void LineRenderer::setPosition(int i, glm::vec3 p) {
    // On an empty line every index fails here, and the message then reads 0..-1.
    SKY_CHECK(i >= 0 && i < positionCount(),
              fmt::format("line on {}: point {} is outside 0..{}", object().path(), i, positionCount() - 1));
    positions_[static_cast<std::size_t>(i)] = p;
}

glm::vec3 LineRenderer::getPosition(int i) const {
    SKY_CHECK(i >= 0 && i < positionCount(),
              fmt::format("line on {}: point {} is outside 0..{}", object().path(), i, positionCount() - 1), glm::vec3(0.0f));
    return positions_[static_cast<std::size_t>(i)];
}

std::vector<glm::vec3> LineRenderer::worldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<glm::vec3> out;
    out.reserve(positions_.size());
    // The matrix is read at call time, so the result is a snapshot that goes stale once the object
    // moves.
    const glm::mat4& m = transform().localToWorld();
    // w = 1 lets the matrix's translation apply to the point.
    for (const auto& p : positions_) out.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
    return out;
}

void LineRenderer::describe(Describer& d) {
    d.field("startWidth", startWidth);
    d.field("endWidth", endWidth);
    d.field("positions", positions_);
}

void LineRenderer::registerWith(RenderSystem& rs) { rs.add(*this); }
void LineRenderer::unregisterFrom(RenderSystem& rs) { rs.remove(*this); }

}  // namespace sky
