#pragma once
// Keeps its object (a rain or snow emitter) at a fixed offset from the main camera, whichever
// camera that is, so the weather falls wherever the player looks.
#include <glm/glm.hpp>

#include "engine/core/object.h"

class FollowMainCamera : public sky::Component {
    SKY_COMPONENT(FollowMainCamera)
public:
    /// World-space offset from the camera, metres.
    glm::vec3 offset{0.0f, 20.0f, 0.0f};

    void onAfterFrame() override;
    void describe(sky::Describer& d) override;
};
