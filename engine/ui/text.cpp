#include "engine/ui/text.h"

namespace sky {

const std::vector<TextRun>& Text::runs() const {
    if (cachedText_ != text || cachedColor_ != color || cachedRich_ != richText) {
        cachedText_ = text;
        cachedColor_ = color;
        cachedRich_ = richText;
        textRuns(text, color, richText, runs_);
    }
    return runs_;
}

std::string Text::displayText() const {
    std::string out;
    for (const auto& r : runs()) out += r.text;
    return out;
}

void Text::describe(Describer& d) {
    d.field("text", text);
    d.field("fontSize", fontSize);
    d.field("color", color);
    d.field("richText", richText);
    d.field("wrap", wrap);
    d.field("raycastTarget", raycastTarget);
}

}  // namespace sky
