#pragma once
// TextMesh: a label standing in the world (a sign over a marker, a name over a stand). Drawn with
// the UI's glyph atlas, depth-tested against the scene, either turned to face each camera
// (billboard) or lying in its object's own x-y plane, read from the side its forward points away
// from. Its layout is made once and kept until the text or its look changes.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace sky {

class Font;

class TextMesh : public Renderer {
    SKY_COMPONENT(TextMesh)
public:
    /// Glyph size layouts are made at, layout units; `fontSize` scales them to metres.
    static constexpr float kLayoutSize = 48.0f;

    /// The string as set; colour tags are parsed when `richText` is on.
    std::string text;
    Color color{1.0f};
    /// Em size in metres (a capital letter stands about 0.7 of it).
    float fontSize = 1.0f;
    /// Where the text sits around its object's origin.
    TextAnchor anchor = TextAnchor::MiddleCenter;
    /// Lines wrap at this width in metres (0: one line per line break).
    float maxWidth = 0.0f;
    /// Faces every camera that draws it (otherwise fixed in the object's plane).
    bool billboard = true;
    bool richText = true;

    /// The coloured runs to draw. Cached per text.
    const std::vector<TextRun>& runs() const;
    /// Whether lines wrap, and the box (layout units) the text is laid out in.
    bool wraps() const { return maxWidth > 0.0f && fontSize > 0.0f; }
    glm::vec2 layoutBox() const { return {wraps() ? maxWidth / metresPerUnit() : 0.0f, 0.0f}; }
    /// What moves glyphs laid out in layoutBox() onto the origin as `anchor` places them, layout units.
    glm::vec2 layoutOffset() const;
    /// Lays the text out at kLayoutSize in layoutBox() (layout units; times metresPerUnit() for
    /// metres; glyphs still to be moved by layoutOffset()).
    void layout(TextLayout& out, Font& font, TextLayoutScratch& scratch) const;
    /// Metres per layout unit.
    float metresPerUnit() const { return fontSize / kLayoutSize; }
    /// The box the glyphs of `layout` cover once moved onto the origin, in metres in the text's own
    /// plane (min, max; both zero when nothing is drawn).
    std::pair<glm::vec2, glm::vec2> bounds(const TextLayout& layout) const;

    void describe(Describer& d) override;

protected:
    void registerWith(RenderSystem& rs) override;
    void unregisterFrom(RenderSystem& rs) override;

private:
    friend class RenderSystem;
    int slot_ = -1;
    mutable TextRunCache runs_;
};

}  // namespace sky
