/*
 * Turns play requests into voices that the audio system reads and this source moves along.
 * Starting a sound sets up a voice and reports the request; the sound itself comes when the
 * system's mix() asks for the placement, reads the voices and then calls skip(). Activation
 * registers the source with the system, and deactivation or destruction takes it out again, since
 * the system holds a plain pointer to it.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sky {
namespace {
float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }
float clampPitch(float p) { return std::clamp(p, 0.0f, 3.0f); }
}  // namespace

AudioSystem* AudioSource::audio() const { return world().system<AudioSystem>(); }

// Suspension holds even a source that ignores the pause; without an audio system nothing is held.
bool AudioSource::heldByPause() const {
    const AudioSystem* a = audio();
    return a && (a->suspended() || (a->paused() && !ignoreListenerPause));
}

void AudioSource::play() {
    SKY_CHECK(clip, fmt::format("AudioSource on {}: play() without a clip", object().path()));
    SKY_CHECK(isActiveAndEnabled(), fmt::format("AudioSource on {}: play() while inactive", object().path()));
    // A restart is a new voice with its own id at position 0, not a rewind of the old one.
    main_ = newVoice(clip, 1.0f, loop);
    playing_ = true;
    if (auto* a = audio(); a && a->recording())
        a->record({AudioEventKind::Play, object().path(), clip->name, clampVolume(volume), pitch, loop,
                   !heldByPause() && volume > 0.0f, 0.0});
}

void AudioSource::stop() {
    auto* a = audio();
    if (a && a->recording()) {
        // The voice's clip comes first because `clip` may have been changed since play(); it must
        // be read before main_ is cleared below.
        const std::string clipName = main_.clip ? main_.clip->name : (clip ? clip->name : std::string());
        a->record({AudioEventKind::Stop, object().path(), clipName, clampVolume(volume), pitch, loop, false, 0.0});
    }
    playing_ = false;
    main_ = Voice{};
    oneShots_.clear();
}

void AudioSource::playOneShot(const AudioClipPtr& c, float volumeScale) {
    SKY_CHECK(c, fmt::format("AudioSource on {}: playOneShot() without a clip", object().path()));
    SKY_CHECK(isActiveAndEnabled(), fmt::format("AudioSource on {}: playOneShot() while inactive", object().path()));
    const bool held = heldByPause();
    // Only the scale is stored in the voice. The source's volume is applied at each mix, so
    // changing it also affects one-shots already playing.
    const float v = clampVolume(volumeScale);
    if (!held) oneShots_.push_back(newVoice(c, v, false));
    if (auto* a = audio(); a && a->recording())
        a->record({AudioEventKind::PlayOneShot, object().path(), c->name, v * clampVolume(volume), pitch, false,
                   !held && v * volume > 0.0f, 0.0});
}

bool AudioSource::isPlaying() const {
    if (playing_ && main_.active()) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return v.active(); });
}

float AudioSource::time() const {
    if (!playing_ || !main_.clip) return 0.0f;
    // The position counts clip samples, so 24000 gives 0.5 s.
    return static_cast<float>(main_.position / kAudioSampleRate);
}

Voice AudioSource::newVoice(const AudioClipPtr& c, float gain, bool loopIt) {
    AudioSystem* a = audio();
    return Voice{c, 0.0, gain, loopIt, a ? a->nextVoiceId() : 0};
}

VoicePlacement AudioSource::followObject(float dt) {
    VoicePlacement p{spatial, {}, {}, minDistance, maxDistance, rolloff};
    if (!spatial) return p;
    const glm::vec3 now = object().transform().position();
    // The first call after activation has no earlier position to measure from, so it only stores
    // one.
    if (placed_ && dt > 0.0f) {
        AudioSystem* a = audio();
        const glm::vec3 moved = (now - lastPosition_) / dt;
        // A jump faster than sound is a teleport (a reload, a respawn), not a pass.
        const float limit = a ? a->speedOfSound : 343.0f;
        // With dt 0.02 s, a move of 2 m is 100 m/s and counts; 10 m would be 500 m/s, above 343,
        // and counts as standing still.
        const glm::vec3 v = glm::length(moved) < limit ? moved : glm::vec3(0.0f);
        // Smoothed, so physics steps that fall unevenly into frames do not make the pitch warble.
        const float k = a ? 1.0f - std::exp(-dt / std::max(a->velocitySmoothingSeconds, 1e-4f)) : 1.0f;
        // Moves a share of the way that depends on dt: 0.02 s against a smoothing time of 0.08 s
        // gives 1 - exp(-0.25), about 0.22.
        velocity_ += (v - velocity_) * k;
    }
    lastPosition_ = now;
    placed_ = true;
    p.position = now;
    p.velocity = velocity_;
    return p;
}

void AudioSource::describe(Describer& d) {
    d.field("loop", loop);
    d.field("bus", bus);
    d.field("spatial", spatial);
    d.field("minDistance", minDistance);
    d.field("maxDistance", maxDistance);
    d.field("rolloff", rolloff);
    d.field("volume", volume);
    d.field("pitch", pitch);
    d.field("ignoreListenerPause", ignoreListenerPause);
    d.field("playOnActivate", playOnActivate);
    d.computed("isPlaying", [this] { return isPlaying(); });
    d.op("Play", &AudioSource::play);
    d.op("Stop", &AudioSource::stop);
}

void AudioSource::onActivate() {
    if (auto* a = audio()) a->addSource(*this);
    if (playOnActivate && clip) play();
}

void AudioSource::onDeactivate() {
    // A silenced object stops its sound, as a switched-off speaker would.
    playing_ = false;
    // Forgets the last position, so a move made while inactive is not measured as speed on the
    // next activation.
    placed_ = false;
    main_ = Voice{};
    oneShots_.clear();
    if (auto* a = audio()) a->removeSource(*this);
}

void AudioSource::onDestroy() {
    if (auto* a = audio()) a->removeSource(*this);
}

void AudioSource::skip(std::size_t frames) {
    const float p = clampPitch(pitch);
    if (playing_) {
        // Taken afresh each block, so clearing `loop` during play lets the clip run to its end and
        // stop.
        main_.loop = loop;
        if (!advanceVoice(main_, frames, p)) playing_ = false;
    }
    for (auto& v : oneShots_) advanceVoice(v, frames, p);
    std::erase_if(oneShots_, [](const Voice& v) { return !v.active(); });
}

}  // namespace sky
