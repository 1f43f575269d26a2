#include "app/desktop/sound_device.h"

#include <SDL.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/core/saturate.h"

namespace app {
namespace {

// The default output at the mixer's rate; 0 and `error` set when there is none.
SDL_AudioDeviceID openOutput(std::string& error) {
    SDL_AudioSpec want{}, have{};
    want.freq = sky::kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) error = std::string("no sound device: ") + SDL_GetError();
    return id;
}

}  // namespace

SoundDevice::~SoundDevice() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDevice::submit(std::span<const float> stereo) {
    if (stereo.empty()) return;
    const Uint32 queued = SDL_GetQueuedAudioSize(device_);
    const Uint32 limit = sky::saturateCast<Uint32>(maxLatencySeconds * sky::kAudioSampleRate) * 2 * sizeof(float);
    if (queued > limit) return;
    SDL_QueueAudio(device_, stereo.data(), Uint32(stereo.size_bytes()));
}

SoundDeviceOpener::SoundDeviceOpener() {
    // The subsystem starts here, on the thread that started the others (SDL counts them unguarded);
    // only opening the output, the slow part, goes to the other thread.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        finish(0, std::string("no sound: ") + SDL_GetError());
        return;
    }
    started_ = true;
#ifdef __EMSCRIPTEN__
    std::string error;
    const SDL_AudioDeviceID id = openOutput(error);
    finish(id, std::move(error));
#else
    thread_ = std::thread([this] {
        std::string error;
        const SDL_AudioDeviceID id = openOutput(error);
        finish(id, std::move(error));
        if (id) sky::renderStockSounds();
    });
#endif
}

SoundDeviceOpener::~SoundDeviceOpener() {
    if (thread_.joinable()) thread_.join();
    if (taken_ && device_) return;  // the device quits the subsystem when it goes
    if (device_) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDeviceOpener::finish(unsigned device, std::string error) {
    const std::lock_guard lock(guard_);
    device_ = device;
    error_ = std::move(error);
    ready_ = true;
}

std::unique_ptr<SoundDevice> SoundDeviceOpener::take(bool wait) {
    if (wait && thread_.joinable()) thread_.join();
    if (!ready_) return nullptr;
    const std::lock_guard lock(guard_);
    if (taken_) return nullptr;
    taken_ = true;
    if (!device_) {
        // The subsystem stays up until the opener goes: stopping it can take a tenth of a second
        // (the drivers' device watchers), a hitch in play, unnoticed at the end.
        sky::logWarning("{}; playing silently", error_);
        return nullptr;
    }
    std::unique_ptr<SoundDevice> d(new SoundDevice());  // it quits the subsystem when it goes
    d->device_ = device_;
    started_ = false;
    SDL_PauseAudioDevice(device_, 0);
    return d;
}

}  // namespace app
