/*
 * Turns coloured runs into positioned glyph quads, in pixels from the box's lower-left corner with
 * y growing upwards. The text is first cut into measured pieces, the pieces are then grouped into
 * lines as index ranges, and the lines are last placed by the anchor and turned into quads. Pieces
 * only view the runs' text, so the runs must stay alive until the layout is done. The cache in
 * front repeats this work only when an input differs from the one it stored for that owner.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <string>

#include "engine/render/font.h"

namespace sky {

namespace {

using Piece = TextLayoutScratch::Piece;
using Line = TextLayoutScratch::Line;

// Splits runs into words, spaces and line breaks, each with its colour.
void split(std::vector<Piece>& out, Font& font, std::span<const TextRun> runs, float size) {
    out.clear();
    for (const TextRun& r : runs) {
        const std::string_view t = r.text;
        std::size_t i = 0;
        while (i < t.size()) {
            const char c = t[i];
            Piece p;
            p.color = r.color;
            if (c == '\n') {
                p.newline = true;
                ++i;
            } else if (c == ' ' || c == '\t') {
                p.space = true;
                // A tab is measured and advanced as one plain space.
                p.text = " ";
                ++i;
            } else {
                // The last word of a run finds no separator and gets npos, which the min cuts back
                // to the end of the text.
                const std::size_t j = std::min(t.find_first_of(" \t\n", i), t.size());
                p.text = t.substr(i, j - i);
                i = j;
            }
            if (!p.newline) p.width = font.measure(p.text, size);
            out.push_back(p);
        }
    }
}

// Appends one word's glyph quads with its baseline at `origin`.
void placeWord(std::vector<PlacedGlyph>& out, Font& font, std::string_view s, glm::vec2 origin, float k, glm::vec4 color) {
    float x = origin.x;
    char32_t prev = 0;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t cp = nextCodepoint(s, i);
        // The zero start value of prev keeps kerning away from the first glyph, which has no left
        // neighbour.
        if (prev) x += font.kerning(prev, cp) * k;
        const Font::Glyph& g = font.glyph(cp);
        if (g.visible) {
            const glm::vec2 tl(x + g.offset.x * k, origin.y + g.offset.y * k);
            out.push_back({{tl.x, tl.y - g.size.y * k}, {tl.x + g.size.x * k, tl.y}, g.uv0, g.uv1, color});
        }
        x += g.advance * k;
        prev = cp;
    }
}

}  // namespace

void layoutText(TextLayout& out, Font& font, std::span<const TextRun> runs, glm::vec2 box, float size, TextAnchor anchor,
                bool wrap, TextLayoutScratch& scratch) {
    out.glyphs.clear();
    out.lines = 0;
    out.scale = size / font.baseSize();
    // Callers get an empty layout with zero lines here, while an empty text at a valid size still
    // counts as one line.
    if (size <= 0.0f) return;
    std::vector<Piece>& pieces = scratch.pieces;
    std::vector<Line>& lines = scratch.lines;
    split(pieces, font, runs, size);
    lines.assign(1, Line{});
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (p.newline) {
            // Starting at i + 1 leaves the break itself outside every line's range.
            lines.push_back({i + 1, i + 1, 0.0f});
            continue;
        }
        Line& l = lines.back();
        // A word wraps only if its line already holds something, so a word wider than the box
        // stays whole. With a box of 100, a line at 65 including a trailing space of 5, and a word
        // of 40, 105 exceeds 100.5: the line is trimmed to 60 and the word opens the next one.
        if (wrap && !p.space && l.end > l.begin && l.width + p.width > box.x + 0.5f) {
            while (l.end > l.begin && pieces[l.end - 1].space) {  // no trailing space on a wrapped line
                l.width -= pieces[l.end - 1].width;
                --l.end;
            }
            lines.push_back({i, i, 0.0f});
        }
        // Fetched again because the push_back above may have moved the lines, leaving l dangling.
        Line& cur = lines.back();
        if (p.space && cur.end == cur.begin && lines.size() > 1 && wrap) {  // nor a leading one
            cur.begin = cur.end = i + 1;
            continue;
        }
        cur.end = i + 1;
        cur.width += p.width;
    }
    const float lh = font.lineHeight(size);
    const float total = lh * float(lines.size());
    const int a = static_cast<int>(anchor);
    const int row = a / 3, col = a % 3;  // 0 upper / left, 1 middle / centre, 2 lower / right
    // For a box 100 high and two lines of 20, the top edge is 100, 70 or 40.
    const float top = row == 0 ? box.y : row == 1 ? (box.y + total) * 0.5f : total;
    float baseline = top - font.ascent(size);
    for (const Line& l : lines) {
        float x = col == 0 ? 0.0f : col == 1 ? (box.x - l.width) * 0.5f : box.x - l.width;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const Piece& p = pieces[i];
            if (!p.space) placeWord(out.glyphs, font, p.text, {x, baseline}, out.scale, p.color);
            x += p.width;
        }
        baseline -= lh;
    }
    out.lines = static_cast<int>(lines.size());
}

const TextLayout& TextLayoutCache::layout(const void* owner, Font& font, std::span<const TextRun> runs, glm::vec2 box,
                                          float size, TextAnchor anchor, bool wrap) {
    Entry& e = entries_[owner];
    // A new owner's entry has a null font and so never matches. The four-iterator equal also
    // compares the number of runs.
    const bool same = e.font == &font && e.box == box && e.size == size && e.anchor == anchor && e.wrap == wrap &&
                      std::equal(runs.begin(), runs.end(), e.runs.begin(), e.runs.end());
    if (!same) {
        e.font = &font;
        e.runs.assign(runs.begin(), runs.end());
        e.box = box;
        e.size = size;
        e.anchor = anchor;
        e.wrap = wrap;
        layoutText(e.layout, font, runs, box, size, anchor, wrap, scratch_);
    }
    return e.layout;
}

}  // namespace sky
