#pragma once
// AudioSystem: the world's sound. At the end of every frame it hands OpenAL every live voice for
// the real time that passed (placed around the listener, the main camera), runs the mix through
// the master stage (headroom, the music ducked under voices, a limiter) and gives the block to the
// device. Where nobody listens (headless runs) nothing is mixed, but every sound still advances
// and ends on time.
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/master_limiter.h"
#include "engine/audio/spatial_mixer.h"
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

    // ---- the player's volumes, 0..1: gains on the buses, under the master ----
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    float voicesVolume = 1.0f;

    // ---- the master stage (set in content) ----
    /// Gain before the limiter, dB: room for many sources at once.
    float headroomDb = -6.0f;
    /// The highest level a sample leaves at, dBFS.
    float limiterCeilingDb = -1.5f;
    /// What the music falls to while a voice plays (a gain, 0..1), and how fast it falls and
    /// comes back, seconds.
    float duckGain = 0.35f;
    float duckAttackSeconds = 0.08f;
    float duckReleaseSeconds = 0.6f;
    /// Doppler: the speed of sound in metres per second, and how strongly motion shifts the pitch
    /// (1 as in air, 0 none).
    float speedOfSound = 343.0f;
    float dopplerFactor = 1.0f;
    /// How quickly a source's velocity follows its movement, seconds.
    float velocitySmoothingSeconds = 0.08f;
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
    /// The block mix() rendered last, interleaved stereo.
    std::span<const float> lastBlock() const { return block_; }
    /// The music's ducking gain now (1 = not ducked).
    float duck() const { return duck_; }
    /// Whether OpenAL is mixing (false headless, or when no OpenAL could be opened).
    bool mixing() const { return spatial_ != nullptr; }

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
    /// A fresh voice id (never 0).
    std::uint32_t nextVoiceId() { return ++lastVoiceId_ ? lastVoiceId_ : ++lastVoiceId_; }

private:
    float busGain(AudioBus b) const;
    ListenerState listener(float dt);
    bool openMixer();

    World& world_;
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<SpatialMixer> spatial_;
    bool mixerFailed_ = false;
    MasterLimiter limiter_;
    float limiterBuiltFor_ = 0.0f;
    std::vector<AudioSource*> sources_;
    std::vector<float> block_;
    double pendingFrames_ = 0.0;
    glm::vec3 listenerLast_{0.0f};
    glm::vec3 listenerVelocity_{0.0f};
    bool listenerPlaced_ = false;
    float duck_ = 1.0f;
    std::uint32_t lastVoiceId_ = 0;
    bool paused_ = false;
    bool suspended_ = false;
};

}  // namespace sky
