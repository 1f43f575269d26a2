// The 2D layer: text through the SDF atlas, clipping, UTF-8.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/font.h"

using namespace sky;

// Reading the version before the first measure matters: the font makes glyphs on demand, so
// measuring a string with new letters must itself raise the atlas version.
TEST(Font, MeasuresAndRasterisesGlyphsOnDemand) {
    FontSet fonts;
    Font* f = fonts.regular();
    ASSERT_NE(f, nullptr);
    const auto v0 = f->atlasVersion();
    const float w = f->measure("Skyport", 24);
    // Seven letters at size 24 have to average between 2/7 of the size and the full size, so the
    // width lies between 48 and 168 whatever the exact advances are.
    EXPECT_GT(w, 24.0f * 2);
    EXPECT_LT(w, 24.0f * 7);
    EXPECT_GT(f->atlasVersion(), v0);
    // Widths scale linearly with size: doubling 24 to 48 doubles the result, leaving room only for
    // float rounding.
    EXPECT_NEAR(f->measure("Skyport", 48), w * 2, 1e-3f);
    EXPECT_GT(fonts.bold()->measure("Skyport", 24), w);  // bold runs wider
    EXPECT_NEAR(f->lineHeight(20), 20.0f, 0.5f);
    EXPECT_GT(f->ascent(20), 0.0f);
    EXPECT_LT(f->descent(20), 0.0f);

    DrawList2D d;
    const float dw = d.text(*f, "A B", {10, 10}, 20, {1, 1, 1, 1});
    EXPECT_EQ(d.glyphCount(), 2);  // the space has no quad
    EXPECT_NEAR(dw, f->measure("A B", 20), 1e-4f);
    ASSERT_EQ(d.commands().size(), 1u);
    EXPECT_EQ(d.commands()[0].texture.font, f);

    LogCapture log;
    FontSet missing;
    // The directory can still be changed here because a face is looked for when regular() or
    // bold() is called, not when the FontSet is constructed. A face that can't be loaded comes
    // back as null with an error logged, so callers must check the pointer.
    missing.directory = "/nonexistent";
    EXPECT_EQ(missing.regular(), nullptr);
    EXPECT_EQ(missing.bold(), nullptr);
    EXPECT_GE(log.count(LogLevel::Error), 1);
}

// Glyphs readied on another thread land in the atlas exactly as glyphs rasterised on first use,
// whether the helper got to them first or not.
TEST(Font, GlyphsPreparedInTheBackgroundMatchGlyphsMadeOnDemand) {
    FontSet plain, readied;
    Font* a = plain.regular();
    Font* b = readied.regular();
    ASSERT_TRUE(a && b);
    b->prepareInBackground(U"Skyport 0123456789");
    const std::string text = "Skyport 2027, take-off";  // partly outside what was readied
    EXPECT_EQ(b->measure(text, 30), a->measure(text, 30));
    // There is no increment in the header because nextCodepoint moves i past the bytes it reads.
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = nextCodepoint(text, i);
        const Font::Glyph &ga = a->glyph(cp), &gb = b->glyph(cp);
        EXPECT_EQ(ga.uv0, gb.uv0);
        EXPECT_EQ(ga.size, gb.size);
        EXPECT_EQ(ga.offset, gb.offset);
    }
    // Equal atlases also require that glyphs readied but not used, such as 1 or 3, take up no
    // room, and that the rest are packed in order of use rather than in the order the helper
    // finished them.
    EXPECT_EQ(a->atlas(), b->atlas());
}

TEST(DrawList2D, NestedClipsIntersectAndSplitCommands) {
    DrawList2D d;
    d.rect({0, 0, 100, 100}, {1, 0, 0, 1}, 8);
    d.pushClip({10, 10, 100, 100});
    d.pushClip({50, 0, 100, 30});
    d.rect({0, 0, 10, 10}, {0, 1, 0, 1});
    d.popClip();
    d.rect({0, 0, 10, 10}, {0, 0, 1, 1});
    d.popClip();
    ASSERT_EQ(d.commands().size(), 3u);
    // A negative width marks a command that has no clip.
    EXPECT_EQ(d.commands()[0].clip.z, -1.0f);
    // Intersection of the two pushed rects: x runs from max(10, 50) = 50 to min(110, 150) = 110,
    // and y from max(10, 0) = 10 to min(110, 30) = 30, giving width 60 and height 20.
    EXPECT_EQ(d.commands()[1].clip, glm::vec4(50, 10, 60, 20));
    EXPECT_EQ(d.commands()[2].clip, glm::vec4(10, 10, 100, 100));
    // Two triangles for each of the three rects. The green one lies wholly outside its clip and
    // still counts, so clipping is left to whoever draws the commands.
    EXPECT_EQ(d.triangleCount(), 6u);
    d.rect({0, 0, 0, 10}, {1, 1, 1, 1});  // empty: nothing added
    EXPECT_EQ(d.triangleCount(), 6u);
    LogCapture log;
    // Both pushes are already popped, so this pop has no partner: it must log one error and leave
    // the list usable.
    d.popClip();
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST(Utf8, DecodesMultibyteAndReplacesBadBytes) {
    const std::string s = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\xC3";
    std::size_t i = 0;
    std::vector<char32_t> cps;
    while (i < s.size()) cps.push_back(nextCodepoint(s, i));
    // Sequences of one, two, three and four bytes come first. Then 0xFF, which can't start a
    // sequence, and a final 0xC3, whose continuation byte is cut off by the end of the string,
    // each give one U+FFFD. Bad input must still advance i, or the loop would not end.
    EXPECT_EQ(cps, (std::vector<char32_t>{U'A', 0xE9, 0x20AC, 0x1F600, 0xFFFD, 0xFFFD}));
}

#include "engine/render/icons.h"
#include "engine/render/text_layout.h"
#include "engine/render/ui_painter.h"

TEST(TextBlock, WrapsAtTheRectWidthAndKeepsRunColours) {
    FontSet fonts;
    Font& f = *fonts.regular();
    const std::vector<TextRun> runs = {{"Fly to the ", {1, 1, 1, 1}}, {"marked", {1, 0.5f, 0, 1}}, {" airport\nand land", {1, 1, 1, 1}}};
    DrawList2D d;
    // Just wide enough for the first line, with 2 to spare for rounding. " airport" no longer fits
    // and wraps, and the newline starts "and land", hence three lines with wrapping and two
    // without.
    const float width = f.measure("Fly to the marked", 20) + 2;
    EXPECT_EQ(drawTextBlock(d, f, runs, {0, 0, width, 200}, 20, TextAnchor::UpperLeft, true), 3);
    int orange = 0;
    for (const Vertex2D& v : d.vertices()) orange += v.color == glm::vec4(1, 0.5f, 0, 1);
    EXPECT_EQ(orange, 6 * 4);  // four vertices per glyph of "marked"
    d.clear();
    EXPECT_EQ(drawTextBlock(d, f, runs, {0, 0, width, 200}, 20, TextAnchor::UpperLeft, false), 2);  // only the explicit break
    // Middle-centre: the block's glyphs sit around the rect's centre.
    d.clear();
    drawTextBlock(d, f, {runs.data(), 1}, {100, 100, 400, 100}, 20, TextAnchor::MiddleCenter, true);
    // The bounds start inside out, so the first vertex sets both corners. The rect's centre is
    // (100 + 400 / 2, 100 + 100 / 2) = (300, 150); the tolerances allow for ink that doesn't fill
    // its line box evenly.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const Vertex2D& v : d.vertices()) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 300.0f, 4.0f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 150.0f, 8.0f);
}

TEST(Icons, EveryNamedIconDrawsAndUnknownNamesDoNot) {
    // Registration is global, not tied to a draw list, so this name stays in iconNames() for tests
    // that run later in the same process.
    registerIcon("test-dot", [](const IconPen& k) { k.circle(0, 0, 0.5f); });
    for (const std::string& name : iconNames()) {
        DrawList2D d;
        EXPECT_TRUE(drawIcon(d, name, {0, 0, 64, 64}, {1, 1, 1, 1})) << name;
        EXPECT_GT(d.triangleCount(), 0u) << name;
        for (const Vertex2D& v : d.vertices()) {  // stays within its square
            EXPECT_GE(v.position.x, -2.0f) << name;
            EXPECT_LE(v.position.x, 66.0f) << name;
        }
    }
    DrawList2D d;
    EXPECT_FALSE(drawIcon(d, "no-such-icon", {0, 0, 64, 64}, {1, 1, 1, 1}));
    EXPECT_EQ(d.triangleCount(), 0u);
}

TEST(IconCache, CopiesWhatDrawIconWouldDrawAndStaysBounded) {
    IconCache cache;
    // Off the origin, not square and tinted with partial alpha, so a copy that skips the move, the
    // fit or the tint can't match by chance.
    const glm::vec4 rect(300, 40, 48, 40), tint(1.0f, 0.5f, 0.2f, 0.8f);
    for (const std::string& name : iconNames()) {
        DrawList2D direct, cached;
        ASSERT_TRUE(drawIcon(direct, name, rect, tint));
        for (int i = 0; i < 2; ++i) {  // built, then copied
            // Without the clear, the second round would append to the first and double the vertex
            // count.
            cached.clear();
            ASSERT_TRUE(cache.draw(cached, name, rect, tint)) << name;
            ASSERT_EQ(cached.vertices().size(), direct.vertices().size()) << name;
            ASSERT_EQ(cached.triangleCount(), direct.triangleCount()) << name;
            for (std::size_t v = 0; v < direct.vertices().size(); ++v) {
                const Vertex2D &a = direct.vertices()[v], &b = cached.vertices()[v];
                // Positions and colours may differ by rounding, while uv and shape have to match
                // exactly.
                EXPECT_NEAR(glm::distance(a.position, b.position), 0.0f, 1e-3f) << name;
                EXPECT_NEAR(glm::distance(a.color, b.color), 0.0f, 1e-5f) << name;
                EXPECT_EQ(a.uv, b.uv) << name;
                EXPECT_EQ(a.shape, b.shape) << name;
            }
        }
    }
    DrawList2D d;
    EXPECT_FALSE(cache.draw(d, "no-such-icon", rect, tint));
    EXPECT_EQ(d.triangleCount(), 0u);
    // An icon registered anew is drawn anew.
    registerIcon("cache-test", [](const IconPen& k) { k.circle(0, 0, 0.5f); });
    EXPECT_TRUE(cache.draw(d, "cache-test", rect, tint));
    const std::size_t one = d.triangleCount();
    registerIcon("cache-test", [](const IconPen& k) { k.star(0.9f, 0.4f); });
    // Clearing is what gives the next check its meaning: a stale circle added to the old one would
    // also differ from the first count.
    d.clear();
    EXPECT_TRUE(cache.draw(d, "cache-test", rect, tint));
    EXPECT_NE(d.triangleCount(), one);
    // Many sizes (a growing button): the least used make room, and the newest still draws right.
    for (int i = 0; i < 200; ++i) cache.draw(d, "star", {0, 0, 10.0f + i, 10.0f + i}, tint);
    // The loop's last size was 10 + 199 = 209, so the draw below asks for the newest entry. The
    // list also holds all the stars drawn so far and must be emptied before counting.
    d.clear();
    DrawList2D direct;
    drawIcon(direct, "star", {0, 0, 209, 209}, tint);
    cache.draw(d, "star", {0, 0, 209, 209}, tint);
    EXPECT_EQ(d.triangleCount(), direct.triangleCount());
}

#include "engine/render/render_texture.h"

// A round map: the texture's centre square fills the disc inside the rect, whatever the shapes of
// the rect and the texture, and nothing is drawn outside the disc.
TEST(DrawList2D, ImageDiscShowsTheTexturesCentreSquareInTheDisc) {
    const struct {
        glm::vec4 rect;
        int w, h;
        // Half the extent of the texture's centre square in uv. For 512 by 256 the square is 256
        // wide, half of the width, so u runs from 0.25 to 0.75 while v covers 0 to 1.
        float uvHalfX, uvHalfY;
    } cases[] = {{{100, 50, 200, 200}, 256, 256, 0.5f, 0.5f},
                 {{0, 0, 400, 200}, 256, 256, 0.5f, 0.5f},
                 {{0, 0, 200, 200}, 512, 256, 0.25f, 0.5f}};
    for (const auto& c : cases) {
        const sky::RenderTexture map("minimap", c.w, c.h);
        sky::DrawList2D d;
        d.imageDisc(c.rect, map, glm::vec4(1.0f), 32);
        ASSERT_EQ(d.commands().size(), 1u);
        EXPECT_EQ(d.commands()[0].texture.target, &map);
        EXPECT_EQ(d.triangleCount(), 32u);
        const glm::vec2 centre(c.rect.x + c.rect.z * 0.5f, c.rect.y + c.rect.w * 0.5f);
        // The shorter side sets the disc: a 400 by 200 rect gets radius 100 around (200, 100),
        // leaving its left and right ends empty.
        const float radius = std::min(c.rect.z, c.rect.w) * 0.5f;
        for (const sky::Vertex2D& v : d.vertices()) {
            const glm::vec2 off = (v.position - centre) / radius;  // -1..1 across the disc
            EXPECT_LE(glm::length(off), 1.0f + 1e-4f);
            EXPECT_NEAR(v.uv.x, 0.5f + off.x * c.uvHalfX, 1e-4f);
            EXPECT_NEAR(v.uv.y, 0.5f + off.y * c.uvHalfY, 1e-4f);
        }
    }
}

TEST(TextLayoutCache, KeepsALayoutUntilWhatItWasMadeFromChanges) {
    auto font = Font::load(FontSet{}.directory / "DejaVuSans.ttf");
    ASSERT_TRUE(font);
    TextLayoutCache cache;
    // Only the address serves as the cache key; the value plays no part.
    const int owner = 0;
    std::vector<TextRun> runs{{"Speed 120", Color(1.0f)}};
    const TextLayout* first = &cache.layout(&owner, *font, runs, {300, 40}, 20, TextAnchor::UpperLeft, true);
    // Nine characters, but the space makes no glyph.
    EXPECT_EQ(first->glyphs.size(), 8u);
    // Copied by value, so it can still be compared after later calls to the cache.
    const glm::vec2 firstCorner = first->glyphs[0].min;
    // The same inputs: the same layout, not a new one.
    EXPECT_EQ(&cache.layout(&owner, *font, runs, {300, 40}, 20, TextAnchor::UpperLeft, true), first);
    EXPECT_EQ(first->glyphs[0].min, firstCorner);
    struct Case {
        const char* what;
        std::string text;
        glm::vec2 box;
        float size;
        TextAnchor anchor;
        std::size_t glyphs;
    };
    // Order matters: each row is laid out after the one before it, under the same owner, and is
    // compared with that row's first glyph.
    const Case cases[] = {
        {"text", "Speed 1200", {300, 40}, 20, TextAnchor::UpperLeft, 9},
        {"size", "Speed 1200", {300, 40}, 30, TextAnchor::UpperLeft, 9},
        {"box", "Speed 1200", {400, 40}, 30, TextAnchor::UpperCenter, 9},
        {"wrap width", "Speed 1200", {20, 40}, 30, TextAnchor::UpperCenter, 9},
    };
    glm::vec2 before = firstCorner;
    for (const Case& c : cases) {
        runs[0].text = c.text;
        const TextLayout& l = cache.layout(&owner, *font, runs, c.box, c.size, c.anchor, true);
        EXPECT_EQ(l.glyphs.size(), c.glyphs) << c.what;
        // Appending a digit to left-anchored text leaves the first glyph where it was, so for this
        // row only the glyph count, 8 to 9, shows the new layout.
        if (std::string(c.what) != "text") {
            EXPECT_NE(l.glyphs[0].min, before) << c.what << " did not lay out again";
        }
        before = l.glyphs[0].min;
    }
    runs[0].color = Color(1, 0, 0, 1);  // a colour change re-colours the glyphs
    // Every input but the colour repeats the last case, so a cache that compared only text and
    // geometry would return the old white glyphs.
    EXPECT_EQ(cache.layout(&owner, *font, runs, {20, 40}, 30, TextAnchor::UpperCenter, true).glyphs[0].color, glm::vec4(1, 0, 0, 1));
    cache.forget(&owner);
    // All the layouts above belonged to one owner, so forgetting it must leave nothing behind.
    EXPECT_EQ(cache.size(), 0u);
}
