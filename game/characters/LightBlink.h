#pragma once
// A signal light: a double flash, then a dark pause of `blinkDelay`, for as long as it is active.
#include "engine/core/object.h"

class LightBlink : public sky::Component {
    SKY_COMPONENT(LightBlink)
public:
    /// Seconds of darkness between double flashes.
    float blinkDelay = 1.0f;
    /// How long each flash and the gap between the two last.
    float flashSeconds = 0.2f;

    void onActivate() override;
    void describe(sky::Describer& d) override;

private:
    sky::Sequence blink();
};
