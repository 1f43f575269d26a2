#pragma once
// The desktop sound card behind the mixer: SDL2's audio queue, 48 kHz float stereo.
#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "engine/audio/audio_device.h"

namespace app {

class SoundDevice : public sky::AudioDevice {
public:
    ~SoundDevice() override;
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    /// Queues a block; when the queue already holds more than `maxLatencySeconds` the block is
    /// dropped, so a stall never builds up a delay between picture and sound.
    void submit(std::span<const float> stereo) override;
    float maxLatencySeconds = 0.15f;

private:
    friend class SoundDeviceOpener;  // the one way to open one
    SoundDevice() = default;
    unsigned device_ = 0;
};

/// Opens the sound card beside the first frames rather than before them (finding and opening an
/// output can take a tenth of a second), then renders the stock sounds there before they are first
/// heard. Where there are no threads (the browser) the card opens at once.
class SoundDeviceOpener {
public:
    SoundDeviceOpener();
    /// Waits for the opening thread.
    ~SoundDeviceOpener();
    SoundDeviceOpener(const SoundDeviceOpener&) = delete;
    SoundDeviceOpener& operator=(const SoundDeviceOpener&) = delete;

    /// The device, once, when it is open (`wait`: waits for it); null before, after, and when none
    /// could be opened (then said once, as a warning).
    std::unique_ptr<SoundDevice> take(bool wait = false);

private:
    void finish(unsigned device, std::string error);

    std::mutex guard_;
    std::atomic<bool> ready_{false};
    bool taken_ = false;
    bool started_ = false;  // the audio subsystem is up (quit again when no device came)
    unsigned device_ = 0;
    std::string error_;
    std::thread thread_;
};

}  // namespace app
