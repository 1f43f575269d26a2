#include "engine/audio/mixer.h"

#include <cmath>

namespace sky {

bool mixVoice(Voice& v, std::span<float> out, float gain, float pitch) {
    if (!v.active()) return false;
    const auto& s = v.clip->samples;
    const double n = static_cast<double>(s.size());
    const std::size_t frames = out.size() / 2;
    if (pitch <= 0.0f) return true;
    if (v.loop) v.position = std::fmod(v.position, n);
    const float g = gain * v.gain;
    for (std::size_t f = 0; f < frames; ++f) {
        if (v.position >= n) {
            if (!v.loop) return false;
            v.position = std::fmod(v.position, n);
        }
        const auto i = static_cast<std::size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i));
        const std::size_t j = i + 1 < s.size() ? i + 1 : (v.loop ? 0 : i);
        const float next = (j == i && !v.loop) ? 0.0f : s[j];
        const float x = (s[i] + (next - s[i]) * frac) * g;
        out[2 * f] += x;
        out[2 * f + 1] += x;
        v.position += pitch;
    }
    return v.loop || v.position < n;
}

}  // namespace sky
