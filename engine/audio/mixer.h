#pragma once
// A voice: one clip playing from a position. Sources keep their voices' place here (the sound
// itself is mixed by OpenAL); mixVoice is the plain software mixer the benchmarks compare with.
#include <cstdint>
#include <span>

#include "engine/audio/audio_clip.h"

namespace sky {

/// One playing clip.
struct Voice {
    /// What plays (a voice without samples is finished).
    AudioClipPtr clip;
    /// Read position in samples (fractional when pitched).
    double position = 0.0;
    /// Gain 0..1 of this voice on its own (a one-shot's volume; 1 for a source's main clip).
    float gain = 1.0f;
    bool loop = false;
    /// Names this start of the clip for the mixer (0: none).
    std::uint32_t id = 0;

    /// True while there is something left to play.
    bool active() const { return clip && !clip->empty() && (loop || position < clip->frames()); }
};

/// Adds `voice` into interleaved stereo `out` at `gain` (both channels), reading the clip at
/// `pitch` samples per output frame (linear interpolation; pitch <= 0 plays nothing and holds the
/// position). Advances the voice; returns false once a non-looping voice has run out.
bool mixVoice(Voice& voice, std::span<float> out, float gain, float pitch);
/// Moves `voice` on by `frames` output frames at `pitch` as mixVoice would, adding nothing
/// anywhere (for sound nobody hears); returns false once a non-looping voice has run out.
bool advanceVoice(Voice& voice, std::size_t frames, float pitch);

}  // namespace sky
