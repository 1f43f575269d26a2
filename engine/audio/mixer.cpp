/*
 * Reads a clip at a fractional position and adds the result to a stereo buffer, or moves that
 * position on without producing sound. The position kept in the Voice is the state carried from
 * call to call, so consecutive blocks join up. Both functions return false once a clip that does
 * not loop has run out.
 */
#include "engine/audio/mixer.h"

#include <cmath>

namespace sky {

bool mixVoice(Voice& v, std::span<float> out, float gain, float pitch) {
    if (!v.active()) return false;
    const auto& s = v.clip->samples();
    const float* src = s.data();
    float* o = out.data();
    const double n = static_cast<double>(s.size());
    const double last = n - 1.0;
    const std::size_t frames = out.size() / 2;
    if (pitch <= 0.0f) return true;
    if (v.loop) v.position = std::fmod(v.position, n);
    const float g = gain * v.gain;
    std::size_t f = 0;
    while (f < frames) {
        if (v.position >= n) {
            if (!v.loop) return false;
            // One step at high pitch can pass the end by more than a clip length, so this takes a
            // remainder: position 10.5 in a 4-sample loop becomes 2.5.
            v.position = std::fmod(v.position, n);
        }
        // Short of the clip's last sample the next one is always there: a loop with no checks.
        double pos = v.position;
        for (; f < frames && pos < last; ++f, pos += pitch) {
            const auto i = static_cast<std::size_t>(pos);
            const float frac = static_cast<float>(pos - static_cast<double>(i));
            const float x = (src[i] + (src[i + 1] - src[i]) * frac) * g;
            o[2 * f] += x;
            o[2 * f + 1] += x;
        }
        v.position = pos;
        if (f == frames || pos >= n) continue;
        // On the last sample: towards the first again when looping, towards silence otherwise.
        const auto i = static_cast<std::size_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(i));
        // At position 3.5 of a 4-sample clip this gives half of src[3] plus half of src[0] when
        // looping, or half of src[3] alone.
        const float next = v.loop ? src[0] : 0.0f;
        const float x = (src[i] + (next - src[i]) * frac) * g;
        o[2 * f] += x;
        o[2 * f + 1] += x;
        v.position += pitch;
        ++f;
    }
    return v.loop || v.position < n;
}

bool advanceVoice(Voice& v, std::size_t frames, float pitch) {
    if (!v.active()) return false;
    if (pitch <= 0.0f) return true;
    const double n = static_cast<double>(v.clip->frames());
    v.position += static_cast<double>(pitch) * static_cast<double>(frames);
    if (v.loop) v.position = std::fmod(v.position, n);
    return v.loop || v.position < n;
}

}  // namespace sky
