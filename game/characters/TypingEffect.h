#pragma once
// Types a plain text letter by letter into the UI text on its object, with the typing sound of the
// audio source beside it, then swaps in the final, coloured text in one piece (so no half-written
// colour tag ever shows).
#include <string>

#include "engine/core/object.h"

namespace sky {
class Text;
}

class TypingEffect : public sky::Component {
    SKY_COMPONENT(TypingEffect)
public:
    /// The plain text to type (on creation: what the text showed).
    std::string story;
    /// The final text, colour tags allowed; when empty the typed text stays.
    std::string instructionFull;
    /// The UI text on this object.
    sky::Ref<sky::Text> txt;
    /// Seconds of game time after each character.
    float speed = 0.04f;

    /// Types `story`, then shows `instructionFull`. Nothing happens once the plane is destroyed.
    /// A run still typing ends first: two runs on one line would interleave their letters.
    void startTyping();

    void onCreate() override;
    void describe(sky::Describer& d) override;

private:
    sky::Sequence typingRun();
};
