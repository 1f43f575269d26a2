/*
 * Turns each frame's real time into a whole number of stereo frames, mixes them and submits the
 * block. mix() sets the ducking, places the listener, hands over the active voices of sources that
 * are not held, limits the result and only then advances the sources. Sources are kept as plain
 * pointers, so each must be removed before it dies. The OpenAL mixer is opened at the first block
 * whose sound is wanted.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace sky {
namespace {
float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Decibels to an amplitude gain: -6 dB gives about 0.5, 0 dB gives 1.
float fromDb(float db) { return std::pow(10.0f, db / 20.0f); }
}  // namespace

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioDevice> device)
    : world_(world), device_(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {
    // Sources that came to life before the system was added join now.
    for (Object* r : world_.roots())
        for (AudioSource* s : r->getComponentsInChildren<AudioSource>())
            if (s->isActiveAndEnabled()) addSource(*s);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setPaused(bool on) {
    // A repeated call records nothing, so the device sees one event per change.
    if (on == paused_) return;
    paused_ = on;
    record({on ? AudioEventKind::Pause : AudioEventKind::Resume, "", "", 1.0f, 1.0f, false, true, 0.0});
}

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> d) {
    device_ = d ? std::move(d) : std::make_unique<NullAudioDevice>();
}

NullAudioDevice* AudioSystem::nullDevice() { return dynamic_cast<NullAudioDevice*>(device_.get()); }

float AudioSystem::busGain(AudioBus b) const {
    switch (b) {
        case AudioBus::Music: return unit(musicVolume) * duck_;
        case AudioBus::Voices: return unit(voicesVolume);
        case AudioBus::Effects: break;
    }
    return unit(effectsVolume);
}

bool AudioSystem::openMixer() {
    if (spatial_) return true;
    // A failed opening is not tried again, which would otherwise happen every block.
    if (mixerFailed_) return false;
    std::string error;
    spatial_ = SpatialMixer::open(true, error);
    if (!spatial_) {
        mixerFailed_ = true;  // said once; the game plays on silent
        logWarning("{}", error);
        return false;
    }
    return true;
}

ListenerState AudioSystem::listener(float dt) {
    ListenerState l;
    if (const Camera* cam = Camera::main(world_)) {
        const Transform& t = cam->object().transform();
        l.position = t.position();
        l.forward = t.forward();
        l.up = t.up();
    }
    if (listenerPlaced_ && dt > 0.0f) {
        const glm::vec3 moved = (l.position - listenerLast_) / dt;
        const glm::vec3 v = glm::length(moved) < speedOfSound ? moved : glm::vec3(0.0f);  // a cut, not a flight
        listenerVelocity_ += (v - listenerVelocity_) * (1.0f - std::exp(-dt / std::max(velocitySmoothingSeconds, 1e-4f)));
    }
    listenerLast_ = l.position;
    listenerPlaced_ = true;
    l.velocity = listenerVelocity_;
    // The headroom can only lower the level: a positive value counts as 0 dB. Full master volume
    // at -6 dB gives about 0.5.
    l.gain = unit(masterVolume) * fromDb(std::min(headroomDb, 0.0f));
    return l;
}

void AudioSystem::mix(std::size_t frames) {
    // Silence first, so lastBlock() holds zeros when nothing is mixed. While suspended the
    // function returns before submit(), and the device gets no block.
    block_.assign(frames * 2, 0.0f);
    if (suspended_ || frames == 0) return;
    const float dt = float(frames) / float(kAudioSampleRate);
    const auto held = [this](const AudioSource& s) { return paused_ && !s.ignoreListenerPause; };
    // The device is asked first, so a run that wants no samples never opens OpenAL.
    if (device_->wantsSamples() && openMixer()) {
        bool voiceSpeaks = false;
        // A voice held by the pause does not duck the music.
        for (const AudioSource* s : sources_) voiceSpeaks |= s->bus == AudioBus::Voices && !held(*s) && s->isPlaying();
        const float target = voiceSpeaks ? unit(duckGain) : 1.0f;
        const float time = target < duck_ ? duckAttackSeconds : duckReleaseSeconds;
        // Falling from 1 towards 0.35 with dt 0.02 s and an attack of 0.08 s, the first block
        // covers about 22% of the gap and reaches 0.86.
        duck_ += (target - duck_) * (1.0f - std::exp(-dt / std::max(time, 1e-4f)));
        spatial_->setDoppler(speedOfSound, dopplerFactor);
        spatial_->beginBlock(listener(dt));
        for (AudioSource* s : sources_) {
            const float pitch = std::clamp(s->pitch, 0.0f, 3.0f);
            if (held(*s) || pitch <= 0.0f) continue;  // not handed over: silent, holding its place
            const VoicePlacement place = s->followObject(dt);
            // A music source at volume 0.5, with the bus at 0.8 and ducked to 0.35, gets 0.5 x 0.8
            // x 0.35 = 0.14, before the voice's own gain.
            const float gain = unit(s->volume) * busGain(s->bus);
            const auto hand = [&](const Voice& v) {
                if (v.active()) spatial_->update({v.id, v.clip, v.position, gain * v.gain, pitch, v.loop, place});
            };
            // Uses the source's current loop flag, because skip() copies it into the voice only
            // after this block is rendered.
            if (const Voice* m = s->mainVoice()) hand({m->clip, m->position, m->gain, s->loop, m->id});
            for (const Voice& v : s->oneShots()) hand(v);
        }
        spatial_->render(block_);
        if (spatial_->rendersToBuffer()) {
            // A changed ceiling needs a new limiter, which starts with an empty delay line and a
            // gain of 1.
            if (limiterBuiltFor_ != limiterCeilingDb) {
                limiter_ = MasterLimiter(limiterCeilingDb);
                limiterBuiltFor_ = limiterCeilingDb;
            }
            limiter_.process(block_);
        }
    }
    // Runs after the render, so the voices were handed over at their positions at the block's
    // start. It stands outside the mixing branch so that unheard sounds advance too.
    for (AudioSource* s : sources_)
        if (!held(*s)) s->skip(frames);
    device_->submit(block_);
}

void AudioSystem::endFrame() {
    const double maxFrames = static_cast<double>(maxBlockSeconds) * kAudioSampleRate;
    // At 48000 Hz a frame of 1/60 s adds 800 frames. A stall of 1 s adds 48000, cut to 12000 by
    // the 0.25 s limit, and the rest is dropped.
    pendingFrames_ = std::min(pendingFrames_ + static_cast<double>(world_.time().unscaledDeltaTime) * kAudioSampleRate, maxFrames);
    const auto frames = static_cast<std::size_t>(std::floor(pendingFrames_));
    // The fraction carries over, so rounding down does not make the sound lag behind real time.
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
    // The time is stamped here, which is why callers leave it at 0.
    e.time = world_.time().unscaledTime;
    device_->record(e);
}

}  // namespace sky
