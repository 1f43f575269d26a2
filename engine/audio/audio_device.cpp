/*
 * Counts and optionally keeps what the mixer submits, and filters the recorded requests.
 */
#include "engine/audio/audio_device.h"

namespace sky {

void NullAudioDevice::submit(std::span<const float> stereo) {
    // A frame is one left and right pair, so 1600 floats count as 800 frames.
    frames_ += stereo.size() / 2;
    if (keepSamples) samples_.insert(samples_.end(), stereo.begin(), stereo.end());
}

std::vector<AudioEvent> NullAudioDevice::eventsOf(AudioEventKind kind, const std::string& clip) const {
    std::vector<AudioEvent> out;
    for (const auto& e : events_)
        if (e.kind == kind && (clip.empty() || e.clip == clip)) out.push_back(e);
    return out;
}

}  // namespace sky
