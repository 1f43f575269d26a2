#pragma once
// AudioClip: a sound as mono float samples at the mixer's rate. Clips are immutable and shared.
// A clip may be made lazily: its length is known from the start (a source that nobody hears still
// advances and ends on time), its samples are rendered on their first use, once, by whichever
// thread asks first.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sky {

/// The one sample rate of clips and of the mixer's output, in Hz.
inline constexpr int kAudioSampleRate = 48000;

class AudioClip {
public:
    /// Makes the samples of a lazy clip.
    using Render = std::function<std::vector<float>()>;

    /// A clip of these samples.
    AudioClip(std::string name, std::vector<float> samples);
    /// A clip of `frames` samples that `render` makes on the first call of samples(); what it
    /// returns is cut or padded with silence to `frames`.
    AudioClip(std::string name, std::size_t frames, Render render);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Name shown in logs and in the null device's record.
    std::string name;

    /// Number of samples, known without rendering them.
    std::size_t frames() const { return frames_; }
    bool empty() const { return frames_ == 0; }
    /// Length in seconds.
    float length() const { return static_cast<float>(frames_) / kAudioSampleRate; }
    /// Mono samples in [-1, 1] at kAudioSampleRate (rendered now when the clip is lazy and this
    /// is the first call; safe from several threads).
    const std::vector<float>& samples() const;

private:
    std::size_t frames_;
    mutable Render render_;
    mutable std::once_flag rendered_;
    mutable std::vector<float> samples_;
};

/// Clips are shared by every source that plays them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Wraps samples into a shared clip.
inline AudioClipPtr makeClip(std::string name, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}
/// A shared clip of `frames` samples rendered on first use.
inline AudioClipPtr makeLazyClip(std::string name, std::size_t frames, AudioClip::Render render) {
    return std::make_shared<const AudioClip>(std::move(name), frames, std::move(render));
}

}  // namespace sky
