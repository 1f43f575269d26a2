/*
 * Keeps the list of active sources and turns each frame's real time into a block of samples.
 * endFrame() converts the time to whole frames and calls mix(), which lets each source that is not
 * held add itself to the block, then clamps it and submits it. Sources join and leave through
 * addSource() and removeSource(), and their requests pass through record() to the device.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace sky {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioDevice> device)
    : world_(world), device_(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {
    // Sources that came to life before the system was added join now.
    for (Object* r : world_.roots())
        for (AudioSource* s : r->getComponentsInChildren<AudioSource>())
            if (s->isActiveAndEnabled()) addSource(*s);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setPaused(bool on) {
    // Only a real change is recorded, so repeated calls leave no extra Pause or Resume events.
    if (on == paused_) return;
    paused_ = on;
    record({on ? AudioEventKind::Pause : AudioEventKind::Resume, "", "", 1.0f, 1.0f, false, true, 0.0});
}

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> d) {
    device_ = d ? std::move(d) : std::make_unique<NullAudioDevice>();
}

// The system owns the device, so the pointer dangles after setDevice().
NullAudioDevice* AudioSystem::nullDevice() { return dynamic_cast<NullAudioDevice*>(device_.get()); }

void AudioSystem::mix(std::size_t frames) {
    // Cleared before the early return, so lastBlock() is silent while suspended; nothing is
    // submitted then.
    block_.assign(frames * 2, 0.0f);
    if (suspended_ || frames == 0) return;
    const float master = std::clamp(masterVolume, 0.0f, 1.0f);
    const float music = master * std::clamp(musicVolume, 0.0f, 1.0f);
    const float effects = master * std::clamp(effectsVolume, 0.0f, 1.0f);
    const bool heard = device_->wantsSamples();
    for (AudioSource* s : sources_) {
        if (paused_ && !s->ignoreListenerPause) continue;
        if (heard) s->mixInto(block_, s->music ? music : effects);
        else s->skip(frames);
    }
    // Sources add up freely and may pass 1 together, so the limit is applied once to the finished
    // sum.
    for (float& x : block_) x = std::clamp(x, -1.0f, 1.0f);
    device_->submit(block_);
}

void AudioSystem::endFrame() {
    const double maxFrames = static_cast<double>(maxBlockSeconds) * kAudioSampleRate;
    // Capped at 12000 frames with the default 0.25 s: a one-second stall adds 48000 and the excess
    // is dropped.
    pendingFrames_ = std::min(pendingFrames_ + static_cast<double>(world_.time().unscaledDeltaTime) * kAudioSampleRate, maxFrames);
    const auto frames = static_cast<std::size_t>(std::floor(pendingFrames_));
    // The fraction carries over, so 480.48 frames render 480 and leave 0.48 for the next frame.
    // Time is used up even while suspended, so no backlog builds.
    pendingFrames_ -= static_cast<double>(frames);
    mix(frames);
}

void AudioSystem::componentDestroyed(Component& c) {
    if (auto* s = dynamic_cast<AudioSource*>(&c)) removeSource(*s);
}

bool AudioSystem::watchesDestroyed(const Component& c) const { return dynamic_cast<const AudioSource*>(&c); }

void AudioSystem::addSource(AudioSource& s) {
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

void AudioSystem::removeSource(AudioSource& s) { std::erase(sources_, &s); }

void AudioSystem::record(AudioEvent e) {
    // Replaces the 0.0 that callers pass as the time.
    e.time = world_.time().unscaledTime;
    device_->record(e);
}

}  // namespace sky
