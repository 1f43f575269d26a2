// World text: where a label's glyphs sit around its object, and what the render system hands the
// backend (nothing at all unless the backend draws labels).
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "engine/render/text_mesh.h"

using namespace sky;

namespace {

// Result of one layout: the corners of the text's box relative to the label's origin, with y
// growing upward, and the number of lines it took.
struct Laid {
    glm::vec2 lo, hi;
    int lines;
};

// Reads the component's fields as they are at the call, so a test changes the anchor or size and
// calls again. Layout and scratch start fresh each time, so no result leans on an earlier one.
Laid lay(const TextMesh& t, Font& font) {
    TextLayout l;
    TextLayoutScratch scratch;
    t.layout(l, font, scratch);
    const auto [lo, hi] = t.bounds(l);
    return {lo, hi, l.lines};
}

}  // namespace

TEST(TextMesh, AnchorPlacesTheTextAroundItsOriginInMetres) {
    World w;
    Object& o = w.createObject("Label");
    TextMesh& t = o.addComponent<TextMesh>();
    FontSet fonts;
    Font* font = fonts.regular();
    ASSERT_NE(font, nullptr);
    t.text = "120 m";
    t.fontSize = 2.0f;
    // One line at 2 m: about 2 m tall at most, several metres wide.
    struct Case {
        // The anchor names the point of the text that sits on the origin, so the text lies on the
        // opposite side: UpperLeft puts it right of and below the origin, hence col 1 and row -1.
        TextAnchor anchor;
        int col, row;  // -1 left of / below the origin, 0 around it, 1 right of / above it
    } cases[] = {{TextAnchor::MiddleCenter, 0, 0}, {TextAnchor::LowerCenter, 0, 1}, {TextAnchor::UpperLeft, 1, -1},
                 {TextAnchor::LowerRight, -1, 1}, {TextAnchor::MiddleLeft, 1, 0}};
    for (const Case& c : cases) {
        t.anchor = c.anchor;
        const Laid l = lay(t, *font);
        const int a = static_cast<int>(c.anchor);
        EXPECT_EQ(l.lines, 1) << a;
        EXPECT_GT(l.hi.x - l.lo.x, 3.0f) << a;
        EXPECT_LT(l.hi.y - l.lo.y, 2.0f) << a;
        EXPECT_GT(l.hi.y - l.lo.y, 1.0f) << a;
        const float cx = (l.lo.x + l.hi.x) * 0.5f, cy = (l.lo.y + l.hi.y) * 0.5f;
        if (c.col == 0) EXPECT_NEAR(cx, 0.0f, 0.15f) << a;
        if (c.col == 1) EXPECT_NEAR(l.lo.x, 0.0f, 0.3f) << a;
        if (c.col == -1) EXPECT_NEAR(l.hi.x, 0.0f, 0.3f) << a;
        if (c.row == 0) EXPECT_NEAR(cy, 0.0f, 0.4f) << a;
        if (c.row == 1) EXPECT_GE(l.lo.y, -0.05f) << a;
        if (c.row == -1) EXPECT_LE(l.hi.y, 0.05f) << a;
    }
    // Twice the size, twice the box.
    t.anchor = TextAnchor::MiddleCenter;
    const Laid small = lay(t, *font);
    t.fontSize = 4.0f;
    const Laid big = lay(t, *font);
    // Width grows in proportion to the font size, so going from 2 to 4 must double it.
    EXPECT_NEAR(big.hi.x - big.lo.x, 2 * (small.hi.x - small.lo.x), 1e-3f);
}

TEST(TextMesh, WrapsAtItsWidthCentredOnTheOriginAndEmptyTextCoversNothing) {
    World w;
    TextMesh& t = w.createObject("Label").addComponent<TextMesh>();
    FontSet fonts;
    Font* font = fonts.regular();
    ASSERT_NE(font, nullptr);
    t.text = "Follow the jet and bring the president home";
    t.fontSize = 1.0f;
    // The width limit is still untouched here, and the whole sentence stays on one line.
    const Laid one = lay(t, *font);
    EXPECT_EQ(one.lines, 1);
    t.maxWidth = 8.0f;
    t.anchor = TextAnchor::LowerCenter;
    const Laid wrapped = lay(t, *font);
    EXPECT_GE(wrapped.lines, 3);
    EXPECT_LE(wrapped.hi.x - wrapped.lo.x, 8.0f + 1e-3f);
    // The sum of both edges is twice the box's centre, so a tolerance of 1 lets the centre sit up
    // to half a metre off.
    EXPECT_NEAR(wrapped.lo.x + wrapped.hi.x, 0.0f, 1.0f) << "centred on the origin, not on the box";
    EXPECT_GE(wrapped.lo.y, -0.05f) << "lines stack upward from the origin";
    EXPECT_GT(wrapped.hi.y, 2.5f);

    t.text = "<color=red>Land</color> here";
    EXPECT_EQ(t.runs().size(), 2u) << "colour tags make runs";
    t.richText = false;
    // With rich text off the tags are plain characters, so nothing splits the string.
    EXPECT_EQ(t.runs().size(), 1u);
    t.text.clear();
    const Laid none = lay(t, *font);
    // Empty text gives a zero box at the origin, not an inverted one from a search that met no
    // glyphs.
    EXPECT_EQ(none.lo, glm::vec2(0.0f));
    EXPECT_EQ(none.hi, glm::vec2(0.0f));
}

TEST(TextMesh, ReachesOnlyABackendThatDrawsLabels) {
    World w;
    RenderSystem& rs = w.addSystem(std::make_unique<RenderSystem>(w));
    w.createObject("Main Camera").addComponent<Camera>();
    Object& o = w.createObject("Label");
    o.transform().setPosition({0, 5, 20});
    TextMesh& t = o.addComponent<TextMesh>();
    t.text = "28 m";
    auto& drawn = *rs.backendAs<NullRenderBackend>();
    w.frame(1.0f / 60.0f);
    EXPECT_TRUE(rs.lastFrame().worldTexts.empty()) << "headless, no label is laid out";
    EXPECT_EQ(drawn.worldTexts(), 0);

    drawn.recordWorldText = true;
    w.frame(1.0f / 60.0f);
    ASSERT_EQ(drawn.worldTexts(), 1);
    EXPECT_EQ(drawn.worldGlyphs(), 3) << "the space has no quad";
    const WorldText& wt = rs.lastFrame().worldTexts[0];
    EXPECT_EQ(glm::vec3(wt.model[3]), glm::vec3(0, 5, 20));
    // The length of the first column is the scale along x whatever the rotation, so this holds for
    // a label that turns to the camera.
    EXPECT_NEAR(glm::length(glm::vec3(wt.model[0])), t.metresPerUnit(), 1e-6f) << "layout units scale to metres";
    EXPECT_TRUE(wt.billboard);

    // Hidden, emptied or destroyed, it is gone from the frame.
    for (auto hide : {+[](TextMesh& m) { m.setEnabled(false); }, +[](TextMesh& m) { m.object().setActive(false); },
                      +[](TextMesh& m) { m.text.clear(); }}) {
        hide(t);
        w.frame(1.0f / 60.0f);
        EXPECT_EQ(drawn.worldTexts(), 0);
        // All three ways of hiding are undone on each pass, whichever was used, so the next one
        // starts from a visible label.
        t.setEnabled(true);
        o.setActive(true);
        t.text = "28 m";
    }
    w.frame(1.0f / 60.0f);
    EXPECT_EQ(drawn.worldTexts(), 1);
    // The component goes with its object, so the reference t must not be used after this.
    w.destroy(o);
    w.frame(1.0f / 60.0f);
    EXPECT_EQ(drawn.worldTexts(), 0);
}
