#pragma once
// The desktop sound card behind the mixer: SDL2's audio queue, 48 kHz float stereo.
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_device.h"

namespace app {

class SoundDevice : public sky::AudioDevice {
public:
    /// Opens the default output; null and `error` set to one line when there is none.
    static std::unique_ptr<SoundDevice> open(std::string& error);
    ~SoundDevice() override;
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    /// Queues a block; when the queue already holds more than `maxLatencySeconds` the block is
    /// dropped, so a stall never builds up a delay between picture and sound.
    void submit(std::span<const float> stereo) override;
    float maxLatencySeconds = 0.15f;

private:
    SoundDevice() = default;
    unsigned device_ = 0;
};

}  // namespace app
