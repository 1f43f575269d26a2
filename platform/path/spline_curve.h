#pragma once
// SplineCurve: a smooth path through control points (a Catmull-Rom curve, sampled into a polyline
// with its arc-length table), answering the point, the direction and the rotation at a distance
// along it and the closest distance along it to a point. A value type: copy it, compare it, keep it.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky {

/// What a distance past either end of a path means (the values content and scripts use).
enum class PathEnd { Loop = 0, Reverse = 1, Stop = 2 };

class SplineCurve {
public:
    SplineCurve() = default;
    /// Builds the curve through `controls` (world units); `closed` joins the last point to the
    /// first. `samplesPerSegment` (at least 1) sets how finely each span is measured.
    SplineCurve(std::vector<glm::vec3> controls, bool closed, int samplesPerSegment = 16);

    /// No control point at all: every query answers the origin (callers check this first).
    bool empty() const { return points_.empty(); }
    /// Length along the curve, world units (0 for fewer than two distinct points).
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    bool closed() const { return closed_; }
    const std::vector<glm::vec3>& controls() const { return controls_; }
    /// The sampled polyline (what a debug line draws).
    const std::vector<glm::vec3>& points() const { return points_; }

    /// `distance` (world units) folded onto [0, length] by `end`: Loop wraps, Reverse bounces,
    /// Stop clamps.
    float foldDistance(float distance, PathEnd end) const;
    /// The point at `distance` along the curve; the origin when empty.
    glm::vec3 pointAtDistance(float distance, PathEnd end = PathEnd::Loop) const;
    /// Unit direction of travel at `distance` (the curve's own direction, also while a Reverse
    /// path is run backwards); +z when the curve has no length.
    glm::vec3 directionAtDistance(float distance, PathEnd end = PathEnd::Loop) const;
    /// Rotation facing the direction at `distance`, world up kept up.
    glm::quat rotationAtDistance(float distance, PathEnd end = PathEnd::Loop) const;
    /// Distance along the curve of the curve's point nearest to `p`; 0 when empty.
    float closestDistanceAlongPath(glm::vec3 p) const;

private:
    // Sample index i and fraction t in [0, 1] toward sample i + 1 for a folded distance.
    void locate(float folded, std::size_t& i, float& t) const;

    std::vector<glm::vec3> controls_;
    std::vector<glm::vec3> points_;
    std::vector<float> cumulative_;  // distance along the curve at each sample
    bool closed_ = false;
};

}  // namespace sky
