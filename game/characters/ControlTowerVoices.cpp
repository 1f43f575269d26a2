/*
 * Plays randomly chosen radio clips with randomly chosen pauses between attempts, in an endless
 * sequence started on activation. It starts only when both lists have entries, which the random
 * indexing in talk relies on.
 */
#include "game/characters/ControlTowerVoices.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

void ControlTowerVoices::onActivate() {
    if (voices.empty() || delay.empty()) {
        sky::logError("ControlTowerVoices on {}: needs voices and delays (has {} and {}); the radio stays silent",
                      object().path(), voices.size(), delay.size());
        return;
    }
    startSequence(talk());
}

sky::Sequence ControlTowerVoices::talk() {
    auto& random = world().random();
    while (true) {
        auto* radio = getComponent<sky::AudioSource>();
        // The pause runs from the start of a clip, not its end. A pass that finds the radio still
        // playing starts nothing and draws another pause: with a 10 s clip and pauses of 4 s, the
        // next clip comes at 12 s.
        if (radio && !radio->isPlaying()) {
            const auto& clip = voices[static_cast<std::size_t>(random.range(0, static_cast<int>(voices.size())))];
            if (clip) radio->playOneShot(clip);
        }
        const int pause = delay[static_cast<std::size_t>(random.range(0, static_cast<int>(delay.size())))];
        // A zero pause checks again next frame rather than spinning within one.
        if (pause > 0) co_await sky::waitSeconds(static_cast<float>(pause));
        else co_await sky::nextFrame();
    }
}

void ControlTowerVoices::describe(sky::Describer& d) {
    d.field("delay", delay);
}
