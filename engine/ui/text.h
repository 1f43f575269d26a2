#pragma once
// Text: a string drawn in its rect, optionally with rich-text colour tags parsed into runs.
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace sky {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
    SKY_COMPONENT(Text)
public:
    Text() = default;
    explicit Text(std::string s) : text(std::move(s)) {}

    /// The string as set, tags included.
    std::string text;
    /// Glyph height in canvas units.
    float fontSize = 24.0f;
    /// Where the lines sit in the rect.
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Wrap lines at the rect's width (otherwise they overflow).
    bool wrap = true;
    /// Parse colour tags; when off the tags are shown literally.
    bool richText = true;

    /// The coloured runs to draw (one run of `color` when rich text is off). Cached per text.
    const std::vector<TextRun>& runs() const;
    /// What the player reads: the text without its colour tags (the literal text without rich text).
    std::string displayText() const;

    void describe(Describer& d) override;

private:
    mutable TextRunCache runs_;
};

}  // namespace sky
