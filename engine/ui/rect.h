#pragma once
// An axis-aligned rectangle in canvas units (origin bottom-left, y up).
#include <glm/glm.hpp>

namespace sky {

/// A rectangle by its lower-left corner and size, in canvas units.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    /// True when `p` lies inside or on the edge.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace sky
