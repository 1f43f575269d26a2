#pragma once
// Meters for a rendered mix (interleaved stereo at 48 kHz): integrated loudness as broadcast meters
// read it (K-weighted, 400 ms blocks, gated), and the true peak between samples (4x oversampled).
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace skytest {

/// Integrated loudness of `stereo`, LUFS (-70 or lower for silence).
inline double integratedLoudness(std::span<const float> stereo) {
    // K-weighting at 48 kHz: a high shelf, then a high pass.
    struct Biquad {
        double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
        double run(double x) {
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    const std::size_t frames = stereo.size() / 2;
    std::vector<double> power(frames);
    for (int ch = 0; ch < 2; ++ch) {
        Biquad shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
        Biquad pass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
        for (std::size_t i = 0; i < frames; ++i) {
            const double y = pass.run(shelf.run(stereo[2 * i + std::size_t(ch)]));
            power[i] += y * y;
        }
    }
    const std::size_t block = 19200, step = 4800;
    std::vector<double> blocks;
    for (std::size_t start = 0; start + block <= frames; start += step) {
        double sum = 0;
        for (std::size_t i = start; i < start + block; ++i) sum += power[i];
        blocks.push_back(sum / double(block));
    }
    const auto lufs = [](double z) { return -0.691 + 10.0 * std::log10(std::max(z, 1e-12)); };
    const auto gatedMean = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double z : blocks)
            if (lufs(z) > gate) sum += z, ++n;
        return n ? sum / n : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) return -70.0;
    return lufs(gatedMean(lufs(absolute) - 10.0));
}

/// The highest level between and at the samples of `stereo`, dBFS (4x oversampling, windowed sinc).
inline double truePeakDb(std::span<const float> stereo) {
    constexpr int kTaps = 12, kPhases = 4;
    double kernel[kPhases][2 * kTaps];
    for (int p = 0; p < kPhases; ++p)
        for (int k = -kTaps + 1; k <= kTaps; ++k) {
            const double t = double(k) - double(p) / kPhases;
            const double sinc = t == 0.0 ? 1.0 : std::sin(M_PI * t) / (M_PI * t);
            kernel[p][k + kTaps - 1] = sinc * (0.5 + 0.5 * std::cos(M_PI * t / kTaps));
        }
    double peak = 0.0;
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t ch = 0; ch < 2; ++ch)
        for (std::size_t i = kTaps; i + kTaps < frames; ++i) {
            const float* x = &stereo[2 * (i - kTaps + 1) + ch];
            for (const auto& h : kernel) {
                double y = 0.0;
                for (int k = 0; k < 2 * kTaps; ++k) y += x[2 * k] * h[k];
                peak = std::max(peak, std::fabs(y));
            }
        }
    return 20.0 * std::log10(std::max(peak, 1e-12));
}

}  // namespace skytest
