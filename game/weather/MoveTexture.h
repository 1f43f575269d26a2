#pragma once
// Scrolls the "_MainTex" offset of its renderer's own material with the game clock (water,
// drifting clouds). The offset wraps to [0, 1), so long runs keep their precision.
#include "engine/core/object.h"

namespace sky {
class Renderer;
}

class MoveTexture : public sky::Component {
    SKY_COMPONENT(MoveTexture)
public:
    /// Texture offset per second of game clock.
    float scrollSpeedX = 0.5f;
    float scrollSpeedY = 0.0f;
    sky::Ref<sky::Renderer> rend;

    void onStart() override;
    void onFrame() override;
    void describe(sky::Describer& d) override;
};
