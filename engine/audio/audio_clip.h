#pragma once
// AudioClip: a sound as mono float samples at the mixer's rate. Clips are immutable and shared.
// A clip may be made lazily: its length is known from the start (a source that nobody hears still
// advances and ends on time), its samples are rendered on their first use by whichever thread
// asks first, and may be dropped again once the sound library holds a copy.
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
    /// Mono samples in [-1, 1] at kAudioSampleRate (rendered now when the clip is lazy and they
    /// are not made yet; safe from several threads).
    const std::vector<float>& samples() const;
    /// Frees a lazy clip's samples once a copy is held elsewhere (the sound library's buffer);
    /// samples() renders them again if they are wanted after all. A clip made of given samples
    /// has nothing to make them again from and keeps them. No other thread may be reading them.
    void dropSamples() const;
    /// Renders a lazy clip's samples ahead of their first use, unless they are made or dropped.
    void prepare() const;

private:
    void make() const;

    std::size_t frames_;
    Render render_;
    mutable std::mutex guard_;
    enum class Made { Not, Yes, Dropped };
    mutable Made made_ = Made::Not;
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
