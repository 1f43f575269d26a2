#pragma once
// A frames-per-second readout on its object's Text: the mean of the per-frame rates over each
// updateInterval, shown as "{0:F2} FPS". It runs on real time, so it keeps reading while paused.
#include "engine/core/object.h"

namespace sky {
class Text;
}

class FpsChecker : public sky::Component {
    SKY_COMPONENT(FpsChecker)
public:
    /// Seconds (real time) between two readouts.
    float updateInterval = 0.5f;
    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;
    sky::Ref<sky::Text> guiText;

    void onStart() override;
    void onFrame() override;
    void describe(sky::Describer& d) override;
};
