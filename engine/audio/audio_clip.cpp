#include "engine/audio/audio_clip.h"

namespace sky {

AudioClip::AudioClip(std::string n, std::vector<float> samples)
    : name(std::move(n)), frames_(samples.size()), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string n, std::size_t frames, Render render)
    : name(std::move(n)), frames_(frames), render_(std::move(render)) {}

const std::vector<float>& AudioClip::samples() const {
    std::call_once(rendered_, [this] {
        if (!render_) return;
        samples_ = render_();
        samples_.resize(frames_, 0.0f);
        render_ = nullptr;  // what it captured is no longer needed
    });
    return samples_;
}

}  // namespace sky
