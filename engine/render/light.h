#pragma once
// Light: the sun. A directional light shines along its object's forward axis; deactivating its
// object (night, cloudy weather) leaves the scene to ambient light.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace sky {

enum class LightType { Directional };

class Light : public Component {
    SKY_COMPONENT(Light)
public:
    LightType type = LightType::Directional;
    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    /// Multiplier of `color` (0 turns it off).
    float intensity = 1.0f;

    void describe(Describer& d) override;
    void onActivate() override;
    void onDeactivate() override;

private:
    friend class RenderSystem;
    int slot_ = -1;
};

}  // namespace sky
