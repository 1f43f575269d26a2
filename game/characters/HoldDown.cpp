/*
 * Each activation starts a sequence that plays the clip three times through the object's audio
 * source, waiting `delay` after each one.
 */
#include "game/characters/HoldDown.h"

#include "engine/audio/audio_source.h"

namespace {
constexpr int kBeeps = 3;
}

void HoldDown::onActivate() { startSequence(beep()); }

sky::Sequence HoldDown::beep() {
    count = 0;
    while (count < kBeeps) {
        // A missing source or clip still counts as a beep, so the sequence ends either way.
        if (auto* source = getComponent<sky::AudioSource>(); source && ac) source->playOneShot(ac, beepVolume);
        count += 1;
        co_await sky::waitSeconds(delay);
    }
}

void HoldDown::describe(sky::Describer& d) {
    d.field("delay", delay);
    d.field("count", count);
    d.field("beepVolume", beepVolume);
}
