#include "engine/audio/master_limiter.h"

#include <algorithm>
#include <cmath>

namespace sky {

MasterLimiter::MasterLimiter(float ceilingDb, float lookAheadSeconds, float releaseSeconds, int sampleRate)
    : ceiling_(std::pow(10.0f, std::min(ceilingDb, 0.0f) / 20.0f)),
      release_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 0.001f) * float(sampleRate)))),
      lookAhead_(std::max<std::size_t>(1, std::size_t(std::lround(std::max(lookAheadSeconds, 0.0f) * float(sampleRate))))),
      delay_(lookAhead_ * 2, 0.0f),
      need_(lookAhead_, 1.0f) {
    // The gain may fall all the way within the look-ahead: a peak's need is known that early.
    attackStep_ = 1.0f / float(lookAhead_);
}

void MasterLimiter::process(std::span<float> stereo) {
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t f = 0; f < frames; ++f) {
        float l = stereo[2 * f], r = stereo[2 * f + 1];
        if (!std::isfinite(l) || !std::isfinite(r)) l = r = 0.0f;  // a broken voice is silenced, not passed on
        const float peak = std::max(std::fabs(l), std::fabs(r));
        const float req = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        // Out goes the frame of one look-ahead ago; in comes this one.
        const float outL = delay_[2 * head_], outR = delay_[2 * head_ + 1];
        const float outNeed = need_[head_];
        delay_[2 * head_] = l;
        delay_[2 * head_ + 1] = r;
        need_[head_] = req;
        head_ = (head_ + 1) % lookAhead_;
        const float target = std::min(outNeed, *std::min_element(need_.begin(), need_.end()));
        if (target < gain_) gain_ = std::max(target, gain_ - attackStep_);
        else gain_ += (target - gain_) * release_;
        const float g = std::min(gain_, outNeed);
        stereo[2 * f] = outL * g;
        stereo[2 * f + 1] = outR * g;
    }
}

}  // namespace sky
