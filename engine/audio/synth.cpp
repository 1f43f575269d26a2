/*
 * Records notes, filters, loop blends and normalisation as a list of steps, then replays them in
 * order over a silent buffer when samples are wanted. Order therefore matters: a filter or
 * normalisation affects only what was added before it. The length is tracked while recording, so
 * it is known without rendering. Random draws also happen while recording, which makes repeated
 * renders of one score identical.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sky {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Chamberlin state-variable filter: one structure for low, high and band pass.
struct Svf {
    float low = 0.0f, band = 0.0f;
    float f = 0.0f, q = 1.0f;
    // The upper limit of a sixth of the sample rate gives f = 2 sin(pi/6) = 1, which keeps the
    // filter from blowing up at high cutoffs. q is damping, so more resonance makes it smaller: 10
    // gives 0.1.
    void tune(float cutoff, float resonance) {
        f = 2.0f * std::sin(std::numbers::pi_v<float> * std::clamp(cutoff, 10.0f, kAudioSampleRate / 6.0f) / kAudioSampleRate);
        q = 1.0f / std::clamp(resonance, 0.5f, 10.0f);
    }
    float step(float x, FilterKind kind) {
        // The order is part of the filter: low uses the previous band, high uses the new low, and
        // band then uses the new high.
        low += f * band;
        const float high = x - low - q * band;
        band += f * high;
        switch (kind) {
            case FilterKind::LowPass: return low;
            case FilterKind::HighPass: return high;
            case FilterKind::BandPass: return band;
            default: return x;
        }
    }
};

// Expects phase in [0, 1). The triangle starts at -1, crosses 0 at 0.25, peaks at 1 at 0.5 and
// falls back.
float wave(Waveform w, float phase, float noise) {
    switch (w) {
        case Waveform::Sine: return std::sin(kTwoPi * phase);
        case Waveform::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case Waveform::Saw: return 2.0f * phase - 1.0f;
        case Waveform::Triangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Waveform::Noise: return noise;
    }
    return 0.0f;
}

}  // namespace

float midiPitch(int note) { return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f); }

// Attack 0.1, decay 0.1 and sustain 0.5 give 1 - 0.5 * 0.05 / 0.1 = 0.75 at t = 0.15. The release
// multiplies that level, so a note too short to finish its attack or decay still fades to zero.
float Envelope::at(float t, float duration) const {
    if (t < 0.0f || t >= duration) return 0.0f;
    const float r = std::min(release, duration);
    float level;
    if (attack > 0.0f && t < attack) level = t / attack;
    else if (decay > 0.0f && t < attack + decay) level = 1.0f + (sustain - 1.0f) * (t - attack) / decay;
    else level = sustain;
    const float untilEnd = duration - t;
    if (r > 0.0f && untilEnd < r) level *= untilEnd / r;
    return level;
}

namespace {

// xorshift32: small, fast and the same everywhere.
std::uint32_t nextRandom(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Keeps 24 bits, which a float holds exactly; converting all 32 could round up to 1.0 and break
// the [0, 1) range.
float unitRandom(std::uint32_t& state) { return static_cast<float>(nextRandom(state) >> 8) / 16777216.0f; }

void addNote(std::vector<float>& samples, const Note& n, std::uint32_t noiseState) {
    const auto first = static_cast<std::ptrdiff_t>(std::lround(n.start * kAudioSampleRate));
    const auto count = static_cast<std::ptrdiff_t>(std::lround(n.duration * kAudioSampleRate));
    if (count <= 0) return;
    // The lower limits keep the sweep ratios below from dividing by zero. A sweep from 440 to 880
    // Hz passes about 622 Hz halfway, an equal musical interval on each side.
    const float f0 = std::max(1.0f, n.frequency);
    const float c0 = std::max(10.0f, n.cutoff);
    // Exponential sweeps as a constant ratio per sample.
    const double freqStep = std::pow(static_cast<double>(n.frequencyEnd > 0.0f ? n.frequencyEnd : f0) / f0, 1.0 / count);
    const double cutStep = std::pow(static_cast<double>(n.cutoffEnd > 0.0f ? n.cutoffEnd : c0) / c0, 1.0 / count);
    // An exact comparison works here: with no sweep the ratio is exactly 1, and so is any power of
    // it.
    const bool sweepCut = cutStep != 1.0;
    Svf svf;
    svf.tune(c0, n.resonance);
    double freq = f0, cut = c0;
    float phase = 0.0f;
    for (std::ptrdiff_t k = 0; k < count; ++k) {
        const float t = static_cast<float>(k) / kAudioSampleRate;
        float fk = static_cast<float>(freq);
        if (n.vibratoDepth != 0.0f) fk *= std::exp2(n.vibratoDepth / 12.0f * std::sin(kTwoPi * n.vibratoRate * t));
        const float noise = n.wave == Waveform::Noise ? unitRandom(noiseState) * 2.0f - 1.0f : 0.0f;
        float x = wave(n.wave, phase, noise);
        // Phase is accumulated instead of computed from time, so a sweep or vibrato changes the
        // pitch without a jump in the waveform.
        phase += fk / kAudioSampleRate;
        phase -= std::floor(phase);
        if (n.filter != FilterKind::None) {
            if (sweepCut && (k & 31) == 0) svf.tune(static_cast<float>(cut), n.resonance);  // retune every 32 samples
            x = svf.step(x, n.filter);
        }
        float level = n.gain * n.envelope.at(t, n.duration);
        // Swings between full level and 1 - depth, starting at full: depth 0.4 dips to 0.6.
        if (n.tremoloDepth != 0.0f) level *= 1.0f - n.tremoloDepth * 0.5f * (1.0f - std::cos(kTwoPi * n.tremoloRate * t));
        const std::ptrdiff_t at = first + k;
        // Samples outside the buffer are skipped but still computed, so a note starting before
        // zero enters with the right phase, filter state and level.
        if (at >= 0 && at < static_cast<std::ptrdiff_t>(samples.size())) samples[static_cast<std::size_t>(at)] += x * level;
        freq *= freqStep;
        cut *= cutStep;
    }
}

// The tail fades out over the start as the start fades in, so what follows the last kept sample
// is the tail's own continuation.
void foldLoop(std::vector<float>& samples, std::size_t fade, bool equalPower) {
    // The faded head and tail must not overlap, so a blend longer than half the buffer is ignored.
    if (fade == 0 || fade * 2 > samples.size()) return;
    const std::size_t keep = samples.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        // With 10 samples and a fade of 2, sample 0 becomes old sample 8, which is what followed
        // sample 7, now the last one.
        const float a = static_cast<float>(i) / static_cast<float>(fade);
        // Sine and cosine keep the summed power constant for unrelated signals such as noise; the
        // linear weights sum to 1, which preserves tones that match.
        const float in = equalPower ? std::sin(a * std::numbers::pi_v<float> * 0.5f) : a;
        const float out = equalPower ? std::cos(a * std::numbers::pi_v<float> * 0.5f) : 1.0f - a;
        samples[i] = samples[i] * in + samples[keep + i] * out;
    }
    samples.resize(keep);
}

}  // namespace

// A zero seed becomes 1 because xorshift never leaves a zero state.
Synth::Synth(float seconds, std::uint32_t seed)
    : bufferFrames_(std::max<std::size_t>(1, static_cast<std::size_t>(std::max(0.0f, seconds) * kAudioSampleRate))),
      frames_(bufferFrames_),
      rng_(seed ? seed : 1u) {}

float Synth::random() { return unitRandom(rng_); }

Synth& Synth::add(const Note& n) {
    // Each noise note draws from its own stream, seeded from the synth's: the score's random
    // draws do not depend on how long the noise before them lasted.
    const std::uint32_t noiseSeed = n.wave == Waveform::Noise ? (nextRandom(rng_) | 1u) : 1u;
    steps_.emplace_back(NoteStep{n, noiseSeed});
    return *this;
}

Synth& Synth::filter(FilterKind kind, float cutoff, float resonance) {
    steps_.emplace_back(FilterStep{kind, cutoff, resonance});
    return *this;
}

Synth& Synth::makeLoopable(float seconds, bool equalPower) {
    const auto fade = static_cast<std::size_t>(std::max(0.0f, seconds) * kAudioSampleRate);
    // The same test as in foldLoop, so frames() stays equal to the length samples() will return.
    if (fade == 0 || fade * 2 > frames_) return *this;
    frames_ -= fade;
    steps_.emplace_back(LoopStep{fade, equalPower});
    return *this;
}

Synth& Synth::normalize(float peak) {
    steps_.emplace_back(NormalizeStep{peak});
    return *this;
}

std::vector<float> Synth::samples() const {
    std::vector<float> out(bufferFrames_, 0.0f);
    for (const Step& step : steps_) {
        if (const auto* n = std::get_if<NoteStep>(&step)) {
            addNote(out, n->note, n->noiseSeed);
        } else if (const auto* f = std::get_if<FilterStep>(&step)) {
            Svf svf;
            svf.tune(f->cutoff, f->resonance);
            for (float& s : out) s = svf.step(s, f->kind);
        } else if (const auto* l = std::get_if<LoopStep>(&step)) {
            foldLoop(out, l->fade, l->equalPower);
        } else if (const auto* p = std::get_if<NormalizeStep>(&step)) {
            float m = 0.0f;
            for (float s : out) m = std::max(m, std::abs(s));
            // Silence has no peak to divide by, so it is left alone.
            if (m > 0.0f)
                for (float& s : out) s *= p->peak / m;
        }
    }
    return out;
}

AudioClipPtr Synth::clip(std::string name) const {
    // Captures a copy of the whole score: the Synth can be changed or destroyed afterwards without
    // affecting this clip.
    return makeLazyClip(std::move(name), frames_, [score = *this] { return score.samples(); });
}

}  // namespace sky
