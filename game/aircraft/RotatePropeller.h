#pragma once
// Spins its object (a propeller) around a centre point, a fixed turn every frame.
#include "engine/core/object.h"

class RotatePropeller : public sky::Component {
    SKY_COMPONENT(RotatePropeller)
public:
    // Degrees turned per frame about world forward.
    static constexpr float kDegreesPerFrame = 1500.0f;

    sky::Ref<sky::Object> center;

    void onFrame() override;
    void describe(sky::Describer& d) override;
};
