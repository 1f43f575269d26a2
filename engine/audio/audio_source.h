#pragma once
// AudioSource: plays clips from its object. One main clip (play/stop, optionally looping) plus
// any number of overlapping one-shots. Sound follows real time; the global pause silences and
// holds every source that does not ignore it. A spatial source is heard from where its object is
// (panned, fading with distance, its pitch shifted as it comes and goes); the others (interface
// sounds, voices, music) play at the listener.
#include <span>
#include <vector>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/spatial_mixer.h"
#include "engine/core/component.h"

namespace sky {

class AudioSystem;

class AudioSource : public Component {
    SKY_COMPONENT(AudioSource)
public:
    /// The main clip play() starts.
    AudioClipPtr clip;
    /// Repeat the main clip until stop().
    bool loop = false;
    /// 0..1 (values outside are clamped when mixed); scales one-shots too.
    float volume = 1.0f;
    /// Playback rate: 1 normal, 2 an octave up; 0..3 (values outside are clamped when mixed).
    float pitch = 1.0f;
    /// The volume this source answers to, beside the master: effects, music or voices.
    AudioBus bus = AudioBus::Effects;
    /// Heard from the object's place in the world rather than at the listener.
    bool spatial = false;
    /// Spatial sources: full volume up to minDistance metres, then falling with the inverse of the
    /// distance (rolloff scales the fall) until maxDistance, beyond which it falls no further.
    float minDistance = 10.0f;
    float maxDistance = 1000.0f;
    float rolloff = 1.0f;
    /// Keep playing while the global audio pause is on (pause-menu music).
    bool ignoreListenerPause = false;
    /// Start the main clip whenever the object becomes active.
    bool playOnActivate = false;

    /// Starts the main clip from its beginning (restarts it when playing). Logs and does nothing
    /// without a clip or on an inactive object.
    void play();
    /// Stops the main clip and every one-shot.
    void stop();
    /// Plays `c` once over whatever plays, at `volumeScale` x volume. Dropped (and recorded as
    /// not audible) while the global pause holds this source, so presses made while muted do not
    /// all sound at once on resume. Logs and does nothing for a null clip or an inactive object.
    void playOneShot(const AudioClipPtr& c, float volumeScale = 1.0f);
    /// True while the main clip or a one-shot is playing (also while held by the global pause).
    bool isPlaying() const;
    /// Position of the main clip in seconds (0 when stopped).
    float time() const;

    void describe(Describer& d) override;
    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

    /// Advances every playing voice by `frames` output frames at the source's pitch (the audio
    /// system calls this after each block; it skips sources held by the pause).
    void skip(std::size_t frames);
    /// The main clip's voice while it plays (null otherwise), and the one-shots.
    const Voice* mainVoice() const { return playing_ ? &main_ : nullptr; }
    std::span<const Voice> oneShots() const { return oneShots_; }
    /// Where the object is heard from: its world position and a smoothed velocity (metres per
    /// second) from its movement over `dt` real seconds. The audio system calls it once a block.
    VoicePlacement followObject(float dt);

private:
    AudioSystem* audio() const;
    bool heldByPause() const;
    Voice newVoice(const AudioClipPtr& c, float gain, bool loop);
    Voice main_;
    bool playing_ = false;
    glm::vec3 lastPosition_{0.0f};
    glm::vec3 velocity_{0.0f};
    bool placed_ = false;
    std::vector<Voice> oneShots_;
};

}  // namespace sky
