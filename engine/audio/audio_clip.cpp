/*
 * Keeps a clip's samples, rendering a lazy clip's on demand under guard_, while made_ tells
 * samples never rendered from samples dropped.
 */
#include "engine/audio/audio_clip.h"

namespace sky {

AudioClip::AudioClip(std::string n, std::vector<float> samples)
    : name(std::move(n)), frames_(samples.size()), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string n, std::size_t frames, Render render)
    : name(std::move(n)), frames_(frames), render_(std::move(render)) {}

// Called with guard_ held.
void AudioClip::make() const {
    if (!render_) return;
    samples_ = render_();
    samples_.resize(frames_, 0.0f);
    made_ = Made::Yes;
}

const std::vector<float>& AudioClip::samples() const {
    const std::lock_guard lock(guard_);
    // A dropped clip is rendered again here, while prepare() leaves it alone; a clip of given
    // samples stays Not and make() returns at once.
    if (made_ != Made::Yes) make();
    return samples_;
}

void AudioClip::prepare() const {
    const std::lock_guard lock(guard_);
    if (made_ == Made::Not) make();
}

void AudioClip::dropSamples() const {
    const std::lock_guard lock(guard_);
    if (!render_) return;
    samples_ = {};
    made_ = Made::Dropped;
}

}  // namespace sky
