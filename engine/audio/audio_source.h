#pragma once
// AudioSource: plays clips from its object. One main clip (play/stop, optionally looping) plus
// any number of overlapping one-shots. Sound follows real time; the global pause silences and
// holds every source that does not ignore it.
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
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
    /// Music (the mixer's music volume applies) rather than a sound effect (its effects volume).
    bool music = false;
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

    /// Adds this source's sound for `out.size() / 2` frames into `out` and advances it (the
    /// audio system calls this; it skips sources held by the pause).
    void mixInto(std::span<float> out, float masterGain);
    /// Advances this source by `frames` as mixInto would, mixing nothing (no one listens).
    void skip(std::size_t frames);

private:
    AudioSystem* audio() const;
    bool heldByPause() const;
    Voice main_;
    bool playing_ = false;
    std::vector<Voice> oneShots_;
};

}  // namespace sky
