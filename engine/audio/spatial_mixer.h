#pragma once
// SpatialMixer: the sound of the world through OpenAL. Each playing voice of a source gets an
// OpenAL source placed where its object is, heard from the listener (the camera) with distance
// attenuation, stereo panning and doppler. On the desktop and in tests OpenAL Soft renders into a
// buffer the caller hands it (its loopback device: no sound card needed, every frame in step with
// the game); where the loopback is missing (the browser's OpenAL) it plays to the default output.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip.h"

namespace sky {

/// Where a voice is heard from: placed in the world, or at the listener (interface sounds).
struct VoicePlacement {
    bool spatial = false;
    /// World position, metres, and velocity, metres per second (spatial voices only).
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    /// Full volume up to minDistance; beyond it the level falls with the inverse distance
    /// (scaled by rolloff) down to what it is at maxDistance, metres.
    float minDistance = 10.0f;
    float maxDistance = 1000.0f;
    float rolloff = 1.0f;
};

/// What a voice asks for this block.
struct VoiceState {
    /// Identifies the voice across blocks (a new id = a new start).
    std::uint32_t id = 0;
    AudioClipPtr clip;
    /// Where in the clip the voice is, samples (used when it starts).
    double position = 0.0;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    VoicePlacement place;
};

/// The listener: the active camera, world coordinates.
struct ListenerState {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    /// Gain over everything OpenAL mixes.
    float gain = 1.0f;
};

class SpatialMixer {
public:
    /// Opens OpenAL: the loopback renderer when `preferLoopback` and the library has one, else the
    /// default output device. Null, with `error` set to one line, when neither opens.
    static std::unique_ptr<SpatialMixer> open(bool preferLoopback, std::string& error);
    ~SpatialMixer();
    SpatialMixer(const SpatialMixer&) = delete;
    SpatialMixer& operator=(const SpatialMixer&) = delete;

    /// True when render() fills buffers (the loopback); false when OpenAL plays by itself.
    bool rendersToBuffer() const { return loopback_; }
    /// Speed of sound (metres per second) and the doppler factor (0 switches doppler off).
    void setDoppler(float speedOfSound, float factor);

    /// Starts a block: every voice not updated before render() is stopped (one held by the pause
    /// is simply not updated, and starts again from its place when it is).
    void beginBlock(const ListenerState& listener);
    /// Starts, moves or changes one voice.
    void update(const VoiceState& v);
    /// Ends the block: stops the voices that were not updated, and (loopback) renders
    /// `out.size() / 2` stereo frames into `out`, interleaved.
    void render(std::span<float> out);

private:
    SpatialMixer() = default;
    struct Slot {
        unsigned source = 0;
        std::uint32_t voice = 0;
        bool seen = false;
    };
    unsigned bufferFor(const AudioClipPtr& clip);
    Slot* slotFor(const VoiceState& v, bool& started);

    void* device_ = nullptr;
    void* context_ = nullptr;
    bool loopback_ = false;
    void (*renderSamples_)() = nullptr;  // alcRenderSamplesSOFT, looked up at open
    std::vector<Slot> slots_;
    // Buffers keyed by the clip they hold; the clip is kept alive while its buffer exists.
    struct Buffer {
        AudioClipPtr clip;
        unsigned id = 0;
    };
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace sky
