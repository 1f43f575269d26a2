#pragma once
// The waypoints of a landing zone's walk-off (the "Waypoints" object): path_objs are its
// descendants in hierarchy order.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"

class EditorPath : public sky::Component {
    SKY_COMPONENT(EditorPath)
public:
    std::vector<sky::Ref<sky::Object>> path_objs;
    glm::vec4 rayColor{1.0f, 1.0f, 1.0f, 1.0f};

    /// Rebuilds path_objs from every descendant in hierarchy order (the object itself excluded);
    /// content calls it once the waypoints are placed.
    void collectPoints();

    void describe(sky::Describer& d) override;

private:
    std::vector<sky::Ref<sky::Object>> theArray;
};
