#pragma once
// The mix a player hears: the master stage, doppler, and how far each kind of sound carries.
// Tuned by ear and by meter so that a take-off and climb sit near -16 LUFS, never above -1 dBFS.
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"

namespace content {

struct MixTuning {
    float headroomDb = -1.5f;
    float limiterCeilingDb = -1.5f;
    float duckGain = 0.35f;          // music under a tower call or the instruction line's typing
    float duckAttackSeconds = 0.08f;
    float duckReleaseSeconds = 0.6f;
    float speedOfSound = 343.0f;     // metres per second
    float dopplerFactor = 0.6f;      // a passing racer bends the pitch clearly without a siren's howl
};
inline constexpr MixTuning kMixTuning{};

/// How far a sound carries: full volume up to `near` metres, then falling with the distance.
struct SoundRange {
    float near, far, rolloff;
};
inline constexpr SoundRange kFlownEngineRange{25.0f, 2000.0f, 1.0f};  // the player's plane, from its cameras
inline constexpr SoundRange kAiEngineRange{15.0f, 2000.0f, 1.0f};     // racers, escorts, traffic
inline constexpr SoundRange kSirenRange{40.0f, 2000.0f, 1.0f};        // the busy runway's warning
/// An AI plane's engine, at its nearest.
inline constexpr float kAiEngineVolume = 0.7f;

/// Sets the master stage and doppler of `audio` from kMixTuning.
void tuneMix(sky::AudioSystem& audio);
/// Starts the AI engine sound of `plane` whenever it is active (it flies from then on).
void humInFlight(sky::Object& plane);
/// Makes `source` heard from its object's place, carrying as far as `range` says.
void placeSound(sky::AudioSource& source, const SoundRange& range);

}  // namespace content
