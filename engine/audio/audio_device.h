#pragma once
// AudioDevice: where the mixer's output goes. The desktop build feeds a sound card; headless runs
// and tests use NullAudioDevice, which keeps a record of every play and stop.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace sky {

enum class AudioEventKind { Play, PlayOneShot, Stop, Pause, Resume };

/// One thing the audio system was asked to do.
struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    /// Path of the source's object ("" for the global pause and resume).
    std::string source;
    /// Clip name ("" when none).
    std::string clip;
    /// Volume asked for (0..1) and the source's pitch.
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    /// False when the sound cannot be heard as it starts (global pause, no clip, zero volume).
    bool audible = true;
    /// Real time of the request, seconds since the world started.
    double time = 0.0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Takes the next block of interleaved stereo samples (L, R, ...) at kAudioSampleRate.
    virtual void submit(std::span<const float> stereo) = 0;
    /// Told of every play, stop and pause request (for logs and tests); ignored by default.
    virtual void record(const AudioEvent&) {}
    /// Whether record() keeps anything: sources build no event (no strings, no heap) otherwise.
    virtual bool recordsEvents() const { return false; }
    /// Whether the sound is heard or kept: when not, sources only advance and blocks are silent.
    virtual bool wantsSamples() const { return true; }
};

/// The device of headless runs: discards the sound (or keeps it, for tests) and records events.
class NullAudioDevice : public AudioDevice {
public:
    /// Keep every submitted sample in samples() (tests of the mix); off by default.
    bool keepSamples = false;
    /// Keep every request in events() (tests); on by default. The game's headless runs turn it off,
    /// so a sound in steady flight costs no allocation.
    bool keepEvents = true;
    /// Mix the sound at all (on by default): the game's headless runs turn it off, since nobody
    /// hears it; sources still advance as if mixed, so sounds end when they would.
    bool mix = true;

    void submit(std::span<const float> stereo) override;
    void record(const AudioEvent& e) override {
        if (keepEvents) events_.push_back(e);
    }
    bool recordsEvents() const override { return keepEvents; }
    bool wantsSamples() const override { return mix || keepSamples; }

    /// Every request so far, oldest first.
    const std::vector<AudioEvent>& events() const { return events_; }
    /// Requests of one kind (and one clip, when `clip` is not empty).
    std::vector<AudioEvent> eventsOf(AudioEventKind kind, const std::string& clip = {}) const;
    void clearEvents() { events_.clear(); }
    /// Stereo frames submitted so far.
    std::size_t framesSubmitted() const { return frames_; }
    /// The kept samples, interleaved stereo.
    const std::vector<float>& samples() const { return samples_; }
    void clearSamples() { samples_.clear(); }

private:
    std::vector<AudioEvent> events_;
    std::vector<float> samples_;
    std::size_t frames_ = 0;
};

}  // namespace sky
