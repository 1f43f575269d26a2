/*
 * Plays voices through OpenAL in blocks: beginBlock places the listener and clears the seen marks,
 * update claims or refreshes a source for each voice, and render frees the sources left unmarked
 * before producing sound. Slots tie a voice id to an OpenAL source and are reused; buffers are
 * shared by voices playing the same clip. After a voice starts, OpenAL advances it by itself, so
 * later updates change its level, pitch and place but not its read position.
 */
#include "engine/audio/spatial_mixer.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>  // OpenAL Soft: the loopback renderer
#define SKY_AL_LOOPBACK 1
#endif
#ifndef AL_FORMAT_MONO_FLOAT32
#define AL_FORMAT_MONO_FLOAT32 0x10010  // AL_EXT_float32, which the browser's OpenAL has too
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>

#include "engine/core/log.h"

namespace sky {
namespace {

ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }

// The world is left-handed (z forward), OpenAL right-handed (-z forward): mirroring z keeps the
// listener's right on the world's right.
glm::vec3 toAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

void set3(ALuint s, ALenum what, const glm::vec3& v) { alSource3f(s, what, v.x, v.y, v.z); }

#ifdef __EMSCRIPTEN__
// The browser mixes by itself, after our gains: a compressor before the speakers keeps it within
// full scale, and the page's first touch or key starts the sound (browsers hold it until then).
EM_JS(void, skyWebAudioMaster, (), {
    if (typeof AL === 'undefined' || !AL.currentCtx || !AL.currentCtx.gain) return;
    var ac = AL.currentCtx.audioCtx;
    var limiter = ac.createDynamicsCompressor();
    limiter.threshold.value = -6;
    limiter.knee.value = 4;
    limiter.ratio.value = 20;
    limiter.attack.value = 0.002;
    limiter.release.value = 0.15;
    AL.currentCtx.gain.disconnect();
    AL.currentCtx.gain.connect(limiter);
    limiter.connect(ac.destination);
    var resume = function() { if (ac.state !== 'running') ac.resume(); };
    ['pointerdown', 'touchend', 'keydown'].forEach(function(e) { document.addEventListener(e, resume, true); });
});
#endif

}  // namespace

std::unique_ptr<SpatialMixer> SpatialMixer::open(bool preferLoopback, std::string& error) {
    std::unique_ptr<SpatialMixer> m(new SpatialMixer());
#ifdef SKY_AL_LOOPBACK
    // The header's presence says only that this can be compiled; the library found at run time is
    // asked separately, and any failure in here falls through to the default device below.
    if (preferLoopback && alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (openLoopback && renderSamples) {
            if (ALCdevice* d = openLoopback(nullptr)) {
                // Our own limiter follows, so OpenAL's stays off and the mix reaches it unclamped; no
                // HRTF by default, so a render is the same on every machine.
                const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                        ALC_FREQUENCY, kAudioSampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                                        ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
                if (ALCcontext* c = alcCreateContext(d, attrs)) {
                    // From here the mixer owns both handles, so an early return further down
                    // releases them through the destructor.
                    m->device_ = d;
                    m->context_ = c;
                    m->loopback_ = true;
                    // Kept as a plain function pointer so that the header needs no OpenAL types;
                    // render casts it back to its real type before calling it.
                    m->renderSamples_ = reinterpret_cast<void (*)()>(renderSamples);
                } else {
                    alcCloseDevice(d);
                }
            }
        }
    }
#else
    (void)preferLoopback;
#endif
    if (!m->context_) {
        ALCdevice* d = alcOpenDevice(nullptr);
        if (!d) {
            error = "no sound: OpenAL found no output device";
            return nullptr;
        }
        ALCcontext* c = alcCreateContext(d, nullptr);
        if (!c) {
            alcCloseDevice(d);
            error = "no sound: OpenAL could not start on the output device";
            return nullptr;
        }
        m->device_ = d;
        m->context_ = c;
    }
    // The al* calls below act on the current context, so this has to come first.
    alcMakeContextCurrent(ctx(m->context_));
#ifdef __EMSCRIPTEN__
    // Needs the context to be current already: the script returns without doing anything when it
    // finds none.
    skyWebAudioMaster();
#endif
    // With minDistance 10 and rolloff 1, a voice 40 m away plays at 10 / (10 + 30) = 0.25 of its
    // gain. Distances are clamped to minDistance..maxDistance before this is worked out.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    if (!alIsExtensionPresent("AL_EXT_float32")) {
        error = "no sound: OpenAL takes no float samples";
        return nullptr;
    }
    return m;
}

// Order matters: a buffer cannot be deleted while a source uses it, so sources go first, and the
// context is released before it is destroyed. The device closes last. The null checks cover an
// open that failed halfway.
SpatialMixer::~SpatialMixer() {
    if (context_) {
        alcMakeContextCurrent(ctx(context_));
        for (Slot& s : slots_) alDeleteSources(1, &s.source);
        for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(ctx(context_));
    }
    if (device_) alcCloseDevice(dev(device_));
}

// Applies to the current context, which open and beginBlock set. OpenAL accepts only a positive
// speed and a factor that is not negative, hence the lower limits.
void SpatialMixer::setDoppler(float speedOfSound, float factor) {
    alSpeedOfSound(std::max(speedOfSound, 1.0f));
    alDopplerFactor(std::max(factor, 0.0f));
}

// Returns the clip's OpenAL buffer, uploading the samples on first use, or 0 when the upload
// fails. A failed clip is not remembered, so the next voice update tries again.
unsigned SpatialMixer::bufferFor(const AudioClipPtr& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.id;
    ALuint id = 0;
    alGenBuffers(1, &id);
    const std::vector<float>& samples = clip->samples();
    alBufferData(id, AL_FORMAT_MONO_FLOAT32, samples.data(), ALsizei(samples.size() * sizeof(float)), kAudioSampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    // OpenAL keeps its own copy, and the buffer lives as long as the clip may play again.
    clip->dropSamples();
    // The entry holds the clip as well as its address; otherwise a freed clip's address could be
    // reused and find the wrong sound.
    buffers_.emplace(clip.get(), Buffer{clip, id});
    return id;
}

// Finds the slot already playing this voice, else takes a free one, else creates a source. The
// pointer is good only until the next call, since adding a slot can move the vector's contents.
SpatialMixer::Slot* SpatialMixer::slotFor(const VoiceState& v, bool& started) {
    started = false;
    for (Slot& s : slots_)
        if (s.voice == v.id) return &s;
    Slot* free = nullptr;
    for (Slot& s : slots_)
        if (s.voice == 0) {
            free = &s;
            break;
        }
    if (!free) {
        ALuint src = 0;
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) return nullptr;  // out of voices: this one stays silent
        slots_.push_back(Slot{src});
        free = &slots_.back();
    }
    // Fetched before the slot is claimed, so a failed upload leaves the slot free for another
    // voice.
    const ALuint buffer = bufferFor(v.clip);
    if (!buffer) return nullptr;
    free->voice = v.id;
    alSourcei(free->source, AL_BUFFER, ALint(buffer));
    started = true;
    return free;
}

void SpatialMixer::beginBlock(const ListenerState& l) {
    alcMakeContextCurrent(ctx(context_));
    for (Slot& s : slots_) s.seen = false;
    const glm::vec3 at = toAl(l.forward), up = toAl(l.up);
    const float orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
    const glm::vec3 p = toAl(l.position), v = toAl(l.velocity);
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListener3f(AL_VELOCITY, v.x, v.y, v.z);
    // OpenAL takes six floats here: the forward direction, then up.
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, std::max(l.gain, 0.0f));
}

void SpatialMixer::update(const VoiceState& v) {
    // Id 0 marks a free slot, so a voice with that id would be mistaken for one already playing.
    if (!v.clip || v.clip->empty() || v.id == 0) return;
    bool started = false;
    Slot* slot = slotFor(v, started);
    if (!slot) return;
    slot->seen = true;
    const ALuint s = slot->source;
    alSourcef(s, AL_GAIN, std::max(v.gain, 0.0f));
    alSourcef(s, AL_PITCH, std::clamp(v.pitch, 0.01f, 4.0f));
    alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    const VoicePlacement& p = v.place;
    // A voice that is not spatial sits at zero relative to the listener with no rolloff, so it
    // keeps its gain wherever the camera goes.
    alSourcei(s, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
    set3(s, AL_POSITION, p.spatial ? toAl(p.position) : glm::vec3(0.0f));
    set3(s, AL_VELOCITY, p.spatial ? toAl(p.velocity) : glm::vec3(0.0f));
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.01f));
    // Keeps the range from turning inside out: minDistance 50 with maxDistance 20 gives 50 for
    // both, which means no attenuation at any distance.
    alSourcef(s, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
    alSourcef(s, AL_ROLLOFF_FACTOR, p.spatial ? std::max(p.rolloff, 0.0f) : 0.0f);
    // Everything below happens once per start. A voice that has played to its end is not restarted
    // by further updates with the same id.
    if (!started) return;
    const auto length = double(v.clip->frames());
    // An offset at or past the end would be refused, so position 500 in a 480-sample clip starts
    // at 479. The empty check above keeps the upper limit from going below zero.
    alSourcei(s, AL_SAMPLE_OFFSET, ALint(std::clamp(v.position, 0.0, length - 1.0)));
    alSourcePlay(s);
}

void SpatialMixer::render(std::span<float> out) {
    for (Slot& s : slots_) {
        if (s.seen || s.voice == 0) continue;
        alSourceStop(s.source);
        // Detaching the buffer is what allows it to be deleted below, in this same block.
        alSourcei(s.source, AL_BUFFER, 0);
        s.voice = 0;
    }
    // A clip only we still hold will never play again: its buffer goes.
    std::erase_if(buffers_, [](auto& e) {
        // The entry's own reference counts as one. A stock sound still held by the bank therefore
        // keeps its buffer between plays.
        if (e.second.clip.use_count() > 1) return false;
        alDeleteBuffers(1, &e.second.id);
        // If OpenAL refuses the deletion, the entry stays and is tried again next block.
        return alGetError() == AL_NO_ERROR;
    });
#ifdef SKY_AL_LOOPBACK
    // The count is in stereo frames, not floats: 960 floats make 480 frames. An empty span still
    // does the clean-up above.
    if (loopback_ && !out.empty())
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(dev(device_), out.data(), ALCsizei(out.size() / 2));
#else
    (void)out;
#endif
}

}  // namespace sky
