#pragma once
// AudioClip: a sound as mono float samples at the mixer's rate. Clips are immutable and shared.
#include <memory>
#include <string>
#include <vector>

namespace sky {

/// The one sample rate of clips and of the mixer's output, in Hz.
inline constexpr int kAudioSampleRate = 48000;

struct AudioClip {
    /// Name shown in logs and in the null device's record.
    std::string name;
    /// Mono samples in [-1, 1] at kAudioSampleRate.
    std::vector<float> samples;

    /// Length in seconds.
    float length() const { return static_cast<float>(samples.size()) / kAudioSampleRate; }
};

/// Clips are shared by every source that plays them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Wraps samples into a shared clip.
inline AudioClipPtr makeClip(std::string name, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), std::move(samples)});
}

}  // namespace sky
