#pragma once
// LineRenderer: a polyline drawn as a camera-facing ribbon (guide lines on the map, trails).
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/renderer.h"

namespace sky {

class LineRenderer : public Renderer {
    SKY_COMPONENT(LineRenderer)
public:
    /// Ribbon width at the first and last point, world units.
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    /// Points are world positions (else local to the object).
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Resizes the point list (new points at the origin); negative counts read as 0.
    void setPositionCount(int n);
    /// Sets point `i`; an index outside 0..count-1 logs one line and changes nothing.
    void setPosition(int i, glm::vec3 p);
    /// Point `i`, or the origin (and one log line) when out of range.
    glm::vec3 getPosition(int i) const;
    void setPositions(std::vector<glm::vec3> points) { positions_ = std::move(points); }
    const std::vector<glm::vec3>& positions() const { return positions_; }
    /// The points in world space.
    std::vector<glm::vec3> worldPositions() const;

    void describe(Describer& d) override;

protected:
    void registerWith(RenderSystem& rs) override;
    void unregisterFrom(RenderSystem& rs) override;

private:
    friend class RenderSystem;
    std::vector<glm::vec3> positions_;
    int slot_ = -1;
};

}  // namespace sky
