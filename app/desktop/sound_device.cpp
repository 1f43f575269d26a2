#include "app/desktop/sound_device.h"

#include <SDL.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/saturate.h"

namespace app {

std::unique_ptr<SoundDevice> SoundDevice::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = sky::kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SoundDevice> d(new SoundDevice());
    d->device_ = id;
    SDL_PauseAudioDevice(id, 0);
    return d;
}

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

}  // namespace app
