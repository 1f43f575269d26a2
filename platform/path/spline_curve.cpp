/*
 * Samples a smooth curve through control points into a polyline and records the distance travelled
 * at each sample. Distance queries fold their input onto the path, let locate find the span and
 * fraction, and interpolate between samples. The nearest-point search works the other way, from a
 * position back to a distance.
 */
#include "platform/path/spline_curve.h"
#include <limits>

#include <algorithm>
#include <cmath>

#include "engine/math/math.h"

namespace sky {

namespace {

// Uniform Catmull-Rom through p1 (t = 0) and p2 (t = 1).
glm::vec3 catmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

// Closing needs at least three points; with fewer the path stays open. The test reads controls_,
// which is declared before closed_ and so is already filled.
SplineCurve::SplineCurve(std::vector<glm::vec3> controls, bool closed, int samplesPerSegment)
    : controls_(std::move(controls)), closed_(closed && controls_.size() > 2) {
    const std::size_t n = controls_.size();
    if (n == 0) return;
    const int samples = std::max(samplesPerSegment, 1);
    // Neighbours past the ends wrap on a closed path, so with 4 points index -1 gives 3. On an
    // open path they clamp, repeating the end point.
    const auto at = [&](long i) {
        if (closed_) return controls_[static_cast<std::size_t>(((i % static_cast<long>(n)) + static_cast<long>(n)) % static_cast<long>(n))];
        return controls_[static_cast<std::size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    points_.push_back(controls_.front());
    const long spans = closed_ ? static_cast<long>(n) : static_cast<long>(n) - 1;
    // k starts at 1 because each span's start is already stored as the end of the one before. Four
    // open points at 16 samples give 3 * 16 + 1 = 49 points.
    for (long s = 0; s < spans; ++s)
        for (int k = 1; k <= samples; ++k)
            points_.push_back(catmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), static_cast<float>(k) / samples));
    cumulative_.assign(points_.size(), 0.0f);
    for (std::size_t i = 1; i < points_.size(); ++i)
        cumulative_[i] = cumulative_[i - 1] + glm::distance(points_[i - 1], points_[i]);
}

float SplineCurve::foldDistance(float distance, PathEnd end) const {
    const float len = length();
    // A path without length or a distance that is not finite answers 0, so neither reaches the
    // folding below.
    if (!(len > 0.0f) || !std::isfinite(distance)) return 0.0f;
    switch (end) {
        // On a path of length 10, distance 12 becomes 2 with Loop, 8 with Reverse and 10 with
        // Stop.
        case PathEnd::Loop: return math::repeat(distance, len);
        case PathEnd::Reverse: return math::pingPong(distance, len);
        case PathEnd::Stop: break;
    }
    return std::clamp(distance, 0.0f, len);
}

void SplineCurve::locate(float folded, std::size_t& i, float& t) const {
    // The first sample whose distance lies beyond `folded`; the span before it holds the point.
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), folded);
    // Needs at least two samples. The clamp keeps the full length inside the last span, with t =
    // 1. For distances 0, 2, 5 and folded 3, hi is 2, i is 1 and t is 1/3.
    const std::size_t hi = std::clamp<std::size_t>(static_cast<std::size_t>(it - cumulative_.begin()), 1, points_.size() - 1);
    i = hi - 1;
    const float span = cumulative_[hi] - cumulative_[i];
    t = span > 0.0f ? std::clamp((folded - cumulative_[i]) / span, 0.0f, 1.0f) : 0.0f;
}

glm::vec3 SplineCurve::pointAtDistance(float distance, PathEnd end) const {
    if (points_.empty()) return glm::vec3(0.0f);
    if (points_.size() == 1) return points_.front();
    std::size_t i = 0;
    float t = 0.0f;
    locate(foldDistance(distance, end), i, t);
    return glm::mix(points_[i], points_[i + 1], t);
}

glm::vec3 SplineCurve::directionAtDistance(float distance, PathEnd end) const {
    if (!(length() > 0.0f)) return {0.0f, 0.0f, 1.0f};
    std::size_t i = 0;
    float t = 0.0f;
    locate(foldDistance(distance, end), i, t);
    // Blend the directions of the spans either side of a sample, so the turn is smooth.
    const auto spanDir = [&](std::size_t k) {
        const glm::vec3 d = points_[k + 1] - points_[k];
        const float l = glm::length(d);
        return l > 0.0f ? d / l : glm::vec3(0.0f);
    };
    glm::vec3 d = spanDir(i);
    // The middle of a span uses its own direction, and the neighbour's share grows to half at a
    // sample. Both sides therefore meet at the same mix there, with no jump.
    if (t > 0.5f && i + 2 < points_.size()) d = glm::mix(d, spanDir(i + 1), t - 0.5f);
    else if (t < 0.5f && i > 0) d = glm::mix(spanDir(i - 1), d, t + 0.5f);
    const float l = glm::length(d);
    // Opposite directions can cancel to zero, which has no unit vector, so +z stands in.
    return l > 0.0f ? d / l : glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::quat SplineCurve::rotationAtDistance(float distance, PathEnd end) const {
    return math::lookRotation(directionAtDistance(distance, end));
}

float SplineCurve::closestDistanceAlongPath(glm::vec3 p) const {
    if (points_.size() < 2) return 0.0f;
    float best = 0.0f, bestSq = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const glm::vec3 a = points_[i], ab = points_[i + 1] - a;
        const float lenSq = glm::dot(ab, ab);
        // Projects p onto the span, held between its ends. For a span from (0,0,0) to (4,0,0) and
        // p = (1,3,0), t is 4 / 16 = 0.25.
        const float t = lenSq > 0.0f ? std::clamp(glm::dot(p - a, ab) / lenSq, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 q = a + ab * t;
        const float dSq = glm::dot(p - q, p - q);
        // On a tie the earlier span wins, giving the smaller distance along the path.
        if (dSq < bestSq) {
            bestSq = dSq;
            best = cumulative_[i] + t * (cumulative_[i + 1] - cumulative_[i]);
        }
    }
    return best;
}

}  // namespace sky
