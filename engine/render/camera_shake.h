#pragma once
// CameraShake: shakes the main camera (the one tagged "MainCamera") for a moment once its object
// starts, strongest at first and fading out: an explosion felt as well as seen. The offset is
// taken off again before the cameras move, so a camera that holds still does not drift.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sky {

class Object;

class CameraShake : public Component {
    SKY_COMPONENT(CameraShake)
public:
    /// Largest offset, world units, at the start.
    float amplitude = 0.6f;
    /// Seconds the shake lasts.
    float duration = 0.8f;
    /// Shakes per second.
    float frequency = 18.0f;

    void onStart() override;
    void onFrame() override;
    void onAfterFrame() override;
    void onDestroy() override { onFrame(); }
    void describe(Describer& d) override;

private:
    Ref<Object> camera_;
    glm::vec3 applied_{0.0f};
    float age_ = 0.0f;
};

}  // namespace sky
