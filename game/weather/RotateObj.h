#pragma once
// Turns its object by `axis` (Euler degrees about its local axes) every frame: a radar dish, a
// beacon. The step is per frame, as designed, so the speed follows the frame rate.
#include <glm/glm.hpp>

#include "engine/core/object.h"

class RotateObj : public sky::Component {
    SKY_COMPONENT(RotateObj)
public:
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    /// Never read.
    int count = 0;

    void onFrame() override;
    void describe(sky::Describer& d) override;
};
