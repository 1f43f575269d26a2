#include "engine/ui/text.h"

namespace sky {

const std::vector<TextRun>& Text::runs() const {
    if (cachedText_ != text || cachedColor_ != color || cachedRich_ != richText) {
        cachedText_ = text;
        cachedColor_ = color;
        cachedRich_ = richText;
        if (richText) {
            parseRichText(text, color, runs_);
        } else {
            runs_.resize(text.empty() ? 0 : 1);
            if (!runs_.empty()) {
                runs_[0].text.assign(text);
                runs_[0].color = color;
            }
        }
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
