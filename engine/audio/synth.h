#pragma once
// Synth: a small offline synthesiser that lays notes (tones or noise, with envelopes, pitch and
// filter sweeps) into a buffer and turns it into a clip. It keeps the score and renders it only
// when the samples are wanted, so a clip's length is known at once and its samples cost nothing
// until it is first heard. Deterministic: the same notes and seed give the same samples on every
// run.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sky {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
enum class FilterKind { None, LowPass, HighPass, BandPass };

/// Attack-decay-sustain-release. Times in seconds, sustain a level 0..1; the release ends the note.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;
    /// The level 0..1 at `t` seconds into a note of `duration` seconds.
    float at(float t, float duration) const;
};

/// One sound laid into the buffer.
struct Note {
    Waveform wave = Waveform::Sine;
    /// Start and length, seconds.
    float start = 0.0f;
    float duration = 0.1f;
    /// Pitch at the start and at the end (0: no sweep), Hz; the sweep is exponential.
    float frequency = 440.0f;
    float frequencyEnd = 0.0f;
    /// Peak level 0..1.
    float gain = 0.5f;
    Envelope envelope;
    /// A resonant filter whose cutoff sweeps from `cutoff` to `cutoffEnd` (0: fixed), Hz.
    FilterKind filter = FilterKind::None;
    float cutoff = 1000.0f;
    float cutoffEnd = 0.0f;
    /// 0.5 (soft) .. 10 (ringing).
    float resonance = 0.7f;
    /// Pitch wobble: rate in Hz, depth in semitones.
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;
    /// Level wobble: rate in Hz, depth 0..1.
    float tremoloRate = 0.0f;
    float tremoloDepth = 0.0f;
};

/// A note of `wave` from `start` for `dur` seconds at `freq` Hz and peak `gain`.
inline Note tone(Waveform wave, float start, float dur, float freq, float gain, Envelope env = {}) {
    Note n;
    n.wave = wave;
    n.start = start;
    n.duration = dur;
    n.frequency = freq;
    n.gain = gain;
    n.envelope = env;
    return n;
}

/// Noise through a filter at `cutoff` Hz.
inline Note noise(float start, float dur, float gain, FilterKind filter, float cutoff, Envelope env = {}) {
    Note n = tone(Waveform::Noise, start, dur, 1.0f, gain, env);
    n.filter = filter;
    n.cutoff = cutoff;
    return n;
}

/// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float midiPitch(int note);

class Synth {
public:
    /// A silent buffer of `seconds` (at least one sample); `seed` drives the noise.
    explicit Synth(float seconds, std::uint32_t seed = 1);

    /// Adds a note; the part past the buffer's end is cut off.
    Synth& add(const Note& n);
    /// Runs the whole buffer through a filter (cutoff in Hz).
    Synth& filter(FilterKind kind, float cutoff, float resonance = 0.7f);
    /// Blends the last `seconds` into the start so the clip loops without a click; the clip
    /// gets shorter by that much. Equal-power blending suits noise; a linear blend suits tones
    /// that repeat exactly.
    Synth& makeLoopable(float seconds, bool equalPower = true);
    /// Scales so the loudest sample is `peak` (no change for silence).
    Synth& normalize(float peak = 0.9f);

    /// A uniform random number in [0, 1) from the synth's own seeded source (for recipes that
    /// scatter notes).
    float random();

    /// How many samples the sound has after every step so far.
    std::size_t frames() const { return frames_; }
    /// Renders the sound now.
    std::vector<float> samples() const;
    /// The sound as a shared clip, rendered on its first use.
    AudioClipPtr clip(std::string name) const;

private:
    struct NoteStep {
        Note note;
        std::uint32_t noiseSeed;
    };
    struct FilterStep {
        FilterKind kind;
        float cutoff, resonance;
    };
    struct LoopStep {
        std::size_t fade;
        bool equalPower;
    };
    struct NormalizeStep {
        float peak;
    };
    using Step = std::variant<NoteStep, FilterStep, LoopStep, NormalizeStep>;

    std::size_t bufferFrames_;
    std::size_t frames_;
    std::vector<Step> steps_;
    std::uint32_t rng_;
};

}  // namespace sky
