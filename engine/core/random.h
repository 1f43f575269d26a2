#pragma once
#include <cstdint>
#include <random>

namespace sky {

/// The world's one seedable random source; with the same seed every draw repeats.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    /// Restarts the sequence from `seed`.
    void seed(std::uint64_t s) { gen_.seed(s); }
    /// Uniform integer in [lo, hi) (hi exclusive); returns lo when the range is empty.
    int range(int lo, int hi);
    /// Uniform float in [lo, hi] (inclusive); returns lo when hi <= lo.
    float range(float lo, float hi);
    /// Uniform float in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    /// The next raw 64-bit draw (a seed for another source).
    std::uint64_t draw() { return gen_(); }

private:
    std::mt19937_64 gen_;
};

}  // namespace sky
