#include "engine/ui/text.h"

namespace sky {

const std::vector<TextRun>& Text::runs() const {
    if (cachedText_ != text || cachedColor_ != color || cachedRich_ != richText) {
        cachedText_ = text;
        cachedColor_ = color;
        cachedRich_ = richText;
        if (richText) runs_ = parseRichText(text, color);
        else runs_ = text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text, color}};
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
