/*
 * Copies tuned sound numbers onto the engine's audio system and sources; the numbers themselves
 * live in the header.
 */
#include "content/audio/mix_tuning.h"

#include "engine/core/object.h"

namespace content {

void tuneMix(sky::AudioSystem& audio) {
    const MixTuning& t = kMixTuning;
    audio.headroomDb = t.headroomDb;
    audio.limiterCeilingDb = t.limiterCeilingDb;
    audio.duckGain = t.duckGain;
    audio.duckAttackSeconds = t.duckAttackSeconds;
    audio.duckReleaseSeconds = t.duckReleaseSeconds;
    audio.speedOfSound = t.speedOfSound;
    audio.dopplerFactor = t.dopplerFactor;
}

void humInFlight(sky::Object& plane) {
    auto* hum = plane.getComponent<sky::AudioSource>();
    // A plane without a source or clip is left silent rather than treated as an error.
    if (!hum || !hum->clip) return;
    hum->playOnActivate = true;
    // playOnActivate covers later activations; a source that is already active has to be started
    // here.
    if (hum->isActiveAndEnabled()) hum->play();
}

void placeSound(sky::AudioSource& source, const SoundRange& range) {
    source.spatial = true;
    source.minDistance = range.near;
    source.maxDistance = range.far;
    source.rolloff = range.rolloff;
}

}  // namespace content
