#include "game/characters/TypingEffect.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/text.h"
#include "game/gameplay/GameManager.h"

namespace {

// Length of the UTF-8 sequence that starts with `lead` (a stray continuation byte counts as one).
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void TypingEffect::onCreate() {
    txt = getComponent<sky::Text>();
    if (!txt) return;
    story = txt->text;
    txt->text.clear();
}

void TypingEffect::startTyping() {
    if (const GameManager* gm = GameManager::instance.get(); gm && gm->jetDestroyed) return;
    if (!object().activeInHierarchy()) return;  // a closed box types nothing
    stopAllSequences();
    if (auto* sound = getComponent<sky::AudioSource>(); sound && sound->clip) sound->play();
    startSequence(typingRun());
}

sky::Sequence TypingEffect::typingRun() {
    const std::string plain = story;  // later changes of story belong to the next run
    for (std::size_t i = 0; i < plain.size();) {
        const std::size_t n = std::min(utf8Length(static_cast<unsigned char>(plain[i])), plain.size() - i);
        if (txt) txt->text.append(plain, i, n);
        i += n;
        co_await sky::waitSeconds(speed);
    }
    if (auto* sound = getComponent<sky::AudioSource>()) sound->stop();
    if (txt && !instructionFull.empty()) txt->text = instructionFull;
}

void TypingEffect::describe(sky::Describer& d) {
    d.field("story", story);
    d.field("instructionFull", instructionFull);
    d.field("txt", txt);
    d.field("speed", speed);
    d.op("startTyping", &TypingEffect::startTyping);
}
