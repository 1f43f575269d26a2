/*
 * Serves the coloured runs from a cache and builds the plain string from those same runs, so what
 * is read matches what is drawn.
 */
#include "engine/ui/text.h"

namespace sky {

const std::vector<TextRun>& Text::runs() const { return runs_.runs(text, color, richText); }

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
