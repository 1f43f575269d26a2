#include "engine/render/text_mesh.h"

#include <algorithm>

#include "engine/render/render_system.h"

namespace sky {

const std::vector<TextRun>& TextMesh::runs() const { return runs_.runs(text, color, richText); }

glm::vec2 TextMesh::layoutOffset() const {
    // The anchor's column placed the lines in [0, width]: centre or right-align them on the origin.
    // (The box is zero high, so its row already puts them below, around or above the origin.)
    return {-layoutBox().x * 0.5f * static_cast<float>(static_cast<int>(anchor) % 3), 0.0f};
}

void TextMesh::layout(TextLayout& out, Font& font, TextLayoutScratch& scratch) const {
    layoutText(out, font, runs(), layoutBox(), kLayoutSize, anchor, wraps(), scratch);
}

std::pair<glm::vec2, glm::vec2> TextMesh::bounds(const TextLayout& layout) const {
    if (layout.glyphs.empty()) return {glm::vec2(0.0f), glm::vec2(0.0f)};
    glm::vec2 lo(layout.glyphs.front().min), hi(layout.glyphs.front().max);
    for (const PlacedGlyph& g : layout.glyphs) {
        lo = glm::min(lo, g.min);
        hi = glm::max(hi, g.max);
    }
    const float k = metresPerUnit();
    const glm::vec2 o = layoutOffset();
    return {(lo + o) * k, (hi + o) * k};
}

void TextMesh::describe(Describer& d) {
    d.field("text", text);
    d.field("color", color);
    d.field("fontSize", fontSize);
    d.field("maxWidth", maxWidth);
    d.field("billboard", billboard);
    d.field("richText", richText);
}

void TextMesh::registerWith(RenderSystem& rs) { rs.add(*this); }
void TextMesh::unregisterFrom(RenderSystem& rs) { rs.remove(*this); }

}  // namespace sky
