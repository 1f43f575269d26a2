#pragma once
// A hint that beeps three times, `delay` seconds apart, each time it is shown.
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

class HoldDown : public sky::Component {
    SKY_COMPONENT(HoldDown)
public:
    /// The beep.
    sky::AudioClipPtr ac;
    /// Seconds between beeps.
    float delay = 0.5f;
    /// Beeps given since the hint was shown.
    int count = 0;
    /// Loudness of each beep (a fraction of the source's volume).
    float beepVolume = 0.2f;

    void onActivate() override;
    void describe(sky::Describer& d) override;

private:
    sky::Sequence beep();
};
