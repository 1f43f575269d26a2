#pragma once
// MasterLimiter: the last stage of the mix. A look-ahead peak limiter on interleaved stereo: the
// gain falls before a peak arrives, so no sample leaves above the ceiling, and recovers smoothly
// after it. The output is delayed by the look-ahead.
#include <cstddef>
#include <span>
#include <vector>

namespace sky {

class MasterLimiter {
public:
    /// `ceilingDb`: the highest level a sample leaves at, dBFS (below 0 leaves room for the peaks
    /// between samples); `lookAheadSeconds`: how early the gain starts to fall; `releaseSeconds`:
    /// how long it takes to come back by about two thirds. Sample rate in Hz.
    MasterLimiter(float ceilingDb = -1.5f, float lookAheadSeconds = 0.003f, float releaseSeconds = 0.15f,
                  int sampleRate = 48000);

    /// Limits `stereo` in place (the look-ahead's delay carries over between calls).
    void process(std::span<float> stereo);
    /// The gain applied to the last frame, 0..1 (1 = untouched).
    float gain() const { return gain_; }
    float ceiling() const { return ceiling_; }

private:
    float ceiling_;
    float attackStep_;
    float release_;
    std::size_t lookAhead_;
    // Delayed frames, and the gain each frame of the window needs, as a ring.
    std::vector<float> delay_;
    std::vector<float> need_;
    std::size_t head_ = 0;
    float gain_ = 1.0f;
};

}  // namespace sky
