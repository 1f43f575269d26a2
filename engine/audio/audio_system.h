#pragma once
// AudioSystem: the world's mixer. At the end of every frame it renders the real time that passed
// from every active source into one stereo block and hands it to the device.
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/system.h"

namespace sky {

class World;
class AudioSource;

class AudioSystem : public WorldSystem {
public:
    /// Mixes for `world` into `device` (a NullAudioDevice when none is given).
    explicit AudioSystem(World& world, std::unique_ptr<AudioDevice> device = nullptr);
    ~AudioSystem() override;

    /// The global audio pause: sources that do not ignore it fall silent and hold their place.
    void setPaused(bool on);
    bool paused() const { return paused_; }
    /// The app went to the background: nothing plays or advances, whatever ignores the pause.
    /// Independent of setPaused, so resuming the app keeps the player's mute.
    void setSuspended(bool on) { suspended_ = on; }
    bool suspended() const { return suspended_; }
    /// Gain over the whole mix, 0..1.
    float masterVolume = 1.0f;
    /// Gain of the music sources and of every other source (effects), 0..1, under the master.
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    /// Longest stretch one frame may render, seconds (a longer stall skips ahead).
    float maxBlockSeconds = 0.25f;

    AudioDevice& device() { return *device_; }
    /// Swaps the output device (the desktop build opens a sound card after start-up).
    void setDevice(std::unique_ptr<AudioDevice> d);
    /// The device as a NullAudioDevice, or nullptr when it is another kind.
    NullAudioDevice* nullDevice();

    /// Renders `frames` stereo frames from every live source and submits them. endFrame() calls
    /// it with the frame's real time; tests and benchmarks may call it directly.
    void mix(std::size_t frames);
    /// The block mix() rendered last, interleaved stereo, clamped to [-1, 1].
    std::span<const float> lastBlock() const { return block_; }

    void endFrame() override;
    void componentDestroyed(Component& c) override;
    bool watchesDestroyed(const Component& c) const override;

    // ---- used by AudioSource ----
    /// A source became active / inactive (repeats are ignored).
    void addSource(AudioSource& s);
    void removeSource(AudioSource& s);
    /// Records a request with the current real time.
    void record(AudioEvent e);
    /// Whether the device keeps requests (when not, sources skip building them).
    bool recording() const { return device_ && device_->recordsEvents(); }

private:
    World& world_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    std::vector<float> block_;
    double pendingFrames_ = 0.0;
    bool paused_ = false;
    bool suspended_ = false;
};

}  // namespace sky
