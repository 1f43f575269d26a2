#pragma once
// Text layout: coloured runs broken into lines and glyph quads once, then replayed each frame.
// Laying out means a kerning and glyph lookup for every pair of characters; the HUD's labels
// change rarely, so the painter keeps each label's layout until its text, font, size or box changes.
#include <glm/glm.hpp>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list_2d.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace sky {

class Font;

struct TextLayout {
    /// Quads relative to the box's lower-left corner, in pixels.
    std::vector<PlacedGlyph> glyphs;
    int lines = 0;
    /// Pixels per atlas base pixel (the shader's edge sharpness).
    float scale = 1.0f;
};

/// Working lists of a layout, kept by a cache so that laying out again allocates nothing.
struct TextLayoutScratch {
    struct Piece {  // a word, a space or a line break
        std::string_view text;
        glm::vec4 color{1.0f};
        float width = 0.0f;
        bool space = false;
        bool newline = false;
    };
    struct Line {  // pieces [begin, end)
        std::size_t begin = 0, end = 0;
        float width = 0.0f;
    };
    std::vector<Piece> pieces;
    std::vector<Line> lines;
};

/// Lays out `runs` in a box of `box` pixels (width, height) at `size` pixels: wrapped at the
/// box's width when `wrap`, placed by `anchor`.
void layoutText(TextLayout& out, Font& font, std::span<const TextRun> runs, glm::vec2 box, float size,
                TextAnchor anchor, bool wrap, TextLayoutScratch& scratch);

/// Layouts kept per owner (a Text component) until what they were made from changes.
class TextLayoutCache {
public:
    const TextLayout& layout(const void* owner, Font& font, std::span<const TextRun> runs, glm::vec2 box, float size,
                             TextAnchor anchor, bool wrap);
    /// Drops the owner's layout (its component is gone).
    void forget(const void* owner) { entries_.erase(owner); }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        const Font* font = nullptr;
        std::vector<TextRun> runs;
        glm::vec2 box{0.0f};
        float size = 0.0f;
        TextAnchor anchor = TextAnchor::UpperLeft;
        bool wrap = false;
        TextLayout layout;
    };
    std::unordered_map<const void*, Entry> entries_;
    TextLayoutScratch scratch_;
};

}  // namespace sky
