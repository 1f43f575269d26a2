#pragma once
// The control tower's radio: while its object is active, a random call now and then, never over
// the previous one.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

class ControlTowerVoices : public sky::Component {
    SKY_COMPONENT(ControlTowerVoices)
public:
    /// The radio calls, one picked at random each time.
    std::vector<sky::AudioClipPtr> voices;
    /// Pauses in whole seconds, one picked at random after each check.
    std::vector<int> delay;

    void onActivate() override;
    void describe(sky::Describer& d) override;

private:
    sky::Sequence talk();
};
