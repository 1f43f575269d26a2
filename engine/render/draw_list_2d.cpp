/*
 * Collects 2D shapes, text and images into shared vertex and index arrays, split into commands
 * that each cover a run of indices with one texture and one clip. A drawing method first calls use
 * to choose the command, then adds geometry and raises that command's index count, so neighbouring
 * calls with equal state merge and call order is kept. The first shape component marks the kind of
 * vertex: 0 for polygons, 1 for glyphs, 2 for filled rectangles, 3 for images and above 10 for
 * outlines.
 */
#include "engine/render/draw_list_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/render_texture.h"

namespace sky {

namespace {
// A negative size means no clipping. pushClip stores sizes of zero or more, so a real clip, even
// an empty one, cannot be mistaken for this.
const glm::vec4 kNoClip{0.0f, 0.0f, -1.0f, -1.0f};
}  // namespace

void DrawList2D::clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clips_.clear();
    glyphs_ = 0;
}

void DrawList2D::use(Texture2D t) {
    const glm::vec4 clip = clips_.empty() ? kNoClip : clips_.back();
    // Only the last command is compared, so textures A, B, A make three commands and the drawing
    // order survives. The clip is read here, which is why pushClip and popClip need not touch the
    // commands.
    if (commands_.empty() || !(commands_.back().texture == t) || commands_.back().clip != clip) {
        DrawCommand2D c;
        c.firstIndex = static_cast<std::uint32_t>(indices_.size());
        c.texture = t;
        c.clip = clip;
        commands_.push_back(c);
    }
}

// Call use first: the indices are counted on the last command, which must exist. The corners go
// round the outline in order, because the triangles a-b-c and a-c-d share the diagonal from a to
// c.
void DrawList2D::quad(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, const Vertex2D& d) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const std::size_t v = vertices_.size(), i = indices_.size();
    vertices_.resize(v + 4);
    indices_.resize(i + 6);
    Vertex2D* vp = vertices_.data() + v;
    vp[0] = a;
    vp[1] = b;
    vp[2] = c;
    vp[3] = d;
    std::uint32_t* ip = indices_.data() + i;
    ip[0] = base;
    ip[1] = base + 1;
    ip[2] = base + 2;
    ip[3] = base;
    ip[4] = base + 2;
    ip[5] = base + 3;
    commands_.back().indexCount += 6;
}

void DrawList2D::rect(glm::vec4 r, glm::vec4 color, float radius) {
    if (r.z <= 0.0f || r.w <= 0.0f || color.a <= 0.0f) return;
    use({});
    const glm::vec2 h(r.z * 0.5f, r.w * 0.5f);
    // At most half the shorter side, so opposite corners cannot overlap: a 40 by 10 rect asked for
    // radius 20 gets 5. At exactly half of a square, the result is the full circle that circle
    // relies on.
    radius = std::clamp(radius, 0.0f, std::min(h.x, h.y));
    // One pixel of margin so the shader's anti-aliased edge is not cut off.
    const glm::vec2 m = h + glm::vec2(1.0f);
    const glm::vec2 c(r.x + h.x, r.y + h.y);
    // Half size and corner radius travel with each vertex, while the texture coordinates carry the
    // offset from the centre in the same units. Together they are enough to find the distance to
    // the edge.
    const glm::vec4 s(2.0f, h.x, h.y, radius);
    quad({c + glm::vec2(-m.x, -m.y), {-m.x, -m.y}, color, s}, {c + glm::vec2(m.x, -m.y), {m.x, -m.y}, color, s},
         {c + glm::vec2(m.x, m.y), {m.x, m.y}, color, s}, {c + glm::vec2(-m.x, m.y), {-m.x, m.y}, color, s});
}

void DrawList2D::rectOutline(glm::vec4 r, glm::vec4 color, float width, float radius) {
    if (r.z <= 0.0f || r.w <= 0.0f || width <= 0.0f) return;
    const std::size_t before = vertices_.size();
    rect(r, color, radius);
    // Retags just the vertices rect added, which is none if the colour was transparent. The width
    // is packed into the kind, so a width of 3 is stored as 13.
    for (std::size_t i = before; i < vertices_.size(); ++i) vertices_[i].shape.x = 10.0f + width;
}

void DrawList2D::circle(glm::vec2 c, float radius, glm::vec4 color) {
    rect({c.x - radius, c.y - radius, 2 * radius, 2 * radius}, color, radius);
}

void DrawList2D::ring(glm::vec2 c, float radius, float width, glm::vec4 color) {
    rectOutline({c.x - radius, c.y - radius, 2 * radius, 2 * radius}, color, width, radius);
}

void DrawList2D::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
    const glm::vec2 p[3] = {a, b, c};
    polygon(p, color);
}

// Fans triangles out from the first point, so the outline should be convex; a notch could be
// filled over. Five points give three triangles and nine indices.
void DrawList2D::polygon(std::span<const glm::vec2> pts, glm::vec4 color) {
    if (pts.size() < 3 || color.a <= 0.0f) return;
    use({});
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const auto& p : pts) vertices_.push_back({p, {0, 0}, color, {0, 0, 0, 0}});
    const auto n = static_cast<std::uint32_t>(pts.size());
    for (std::uint32_t i = 1; i + 1 < n; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
    commands_.back().indexCount += 3 * (n - 2);
}

void DrawList2D::line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color) {
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    if (len <= 0.0f || width <= 0.0f) return;
    // Half the width along the unit normal, added on one side and subtracted on the other: a line
    // from (0, 0) to (10, 0) of width 4 spans y from -2 to 2. The ends are not extended.
    const glm::vec2 n = glm::vec2(-d.y, d.x) / len * (width * 0.5f);
    const glm::vec2 p[4] = {a - n, b - n, b + n, a + n};
    polygon(p, color);
}

void DrawList2D::image(glm::vec4 r, const RenderTexture& texture, glm::vec4 tint, glm::vec4 uv) {
    if (r.z <= 0.0f || r.w <= 0.0f) return;
    Texture2D t;
    // Only the address is kept, so the texture must live until the list has been drawn or cleared.
    t.target = &texture;
    use(t);
    const glm::vec4 s(3.0f, 0, 0, 0);
    quad({{r.x, r.y}, {uv.x, uv.y}, tint, s}, {{r.x + r.z, r.y}, {uv.z, uv.y}, tint, s},
         {{r.x + r.z, r.y + r.w}, {uv.z, uv.w}, tint, s}, {{r.x, r.y + r.w}, {uv.x, uv.w}, tint, s});
}

void DrawList2D::imageDisc(glm::vec4 r, const RenderTexture& texture, glm::vec4 tint, int segments) {
    if (r.z <= 0.0f || r.w <= 0.0f) return;
    Texture2D t;
    t.target = &texture;
    use(t);
    segments = std::max(8, segments);
    const glm::vec2 c(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    const float radius = std::min(r.z, r.w) * 0.5f;
    // The texture's centre square fills the disc, so the map keeps one scale on both axes.
    const float side = float(std::min(texture.width(), texture.height()));
    // A 200 by 100 texture gives (0.25, 0.5), so the disc samples the middle 100 by 100 texels.
    const glm::vec2 uvHalf(0.5f * side / float(texture.width()), 0.5f * side / float(texture.height()));
    const glm::vec4 s(3.0f, 0, 0, 0);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({c, {0.5f, 0.5f}, tint, s});
    for (int i = 0; i < segments; ++i) {
        const float a = 6.28318531f * float(i) / float(segments);
        const glm::vec2 dir(std::cos(a), std::sin(a));
        vertices_.push_back({c + dir * radius, glm::vec2(0.5f) + dir * uvHalf, tint, s});
    }
    for (int i = 0; i < segments; ++i) {
        // Wraps the last triangle back to the first rim vertex, closing the disc without a
        // duplicate: 8 segments use 9 vertices and 24 indices.
        const auto next = static_cast<std::uint32_t>((i + 1) % segments);
        indices_.insert(indices_.end(), {base, base + 1 + static_cast<std::uint32_t>(i), base + 1 + next});
    }
    commands_.back().indexCount += static_cast<std::uint32_t>(segments * 3);
}

float DrawList2D::text(Font& font, std::string_view s, glm::vec2 origin, float size, glm::vec4 color, TextAlign align) {
    if (size <= 0.0f || s.empty()) return 0.0f;
    const float width = font.measure(s, size);
    if (align == TextAlign::Center) origin.x -= width * 0.5f;
    else if (align == TextAlign::Right) origin.x -= width;
    // Transparent text still reports its width, so a layout does not depend on colour.
    if (color.a <= 0.0f) return width;
    Texture2D t;
    t.font = &font;
    use(t);
    const float k = size / font.baseSize();
    // How many screen pixels one unit of distance spans: the shader's edge sharpness.
    const glm::vec4 shp(1.0f, k, 0, 0);
    float x = origin.x;
    char32_t prev = 0;
    // nextCodepoint moves i past the bytes it reads, so the loop has no step of its own.
    for (std::size_t i = 0; i < s.size();) {
        const char32_t cp = nextCodepoint(s, i);
        if (prev) x += font.kerning(prev, cp) * k;
        const Font::Glyph& g = font.glyph(cp);
        // A glyph with nothing to draw still advances x and takes part in kerning.
        if (g.visible) {
            const glm::vec2 tl(x + g.offset.x * k, origin.y + g.offset.y * k);
            // The glyph hangs down from its top-left corner, so its height is subtracted. The quad
            // then starts at the lower edge, which pairs with uv1.y.
            const glm::vec2 br = tl + glm::vec2(g.size.x * k, -g.size.y * k);
            quad({{tl.x, br.y}, {g.uv0.x, g.uv1.y}, color, shp}, {{br.x, br.y}, {g.uv1.x, g.uv1.y}, color, shp},
                 {{br.x, tl.y}, {g.uv1.x, g.uv0.y}, color, shp}, {{tl.x, tl.y}, {g.uv0.x, g.uv0.y}, color, shp});
            ++glyphs_;
        }
        x += g.advance * k;
        prev = cp;
    }
    return width;
}

void DrawList2D::glyphs(const Font& font, std::span<const PlacedGlyph> gs, glm::vec2 offset, float scale, glm::vec4 tint) {
    if (gs.empty()) return;
    Texture2D t;
    t.font = &font;
    use(t);
    // The glyph corners are already laid out and are only shifted by offset; scale goes into the
    // shape value alone.
    const glm::vec4 shp(1.0f, scale, 0, 0);
    for (const PlacedGlyph& g : gs) {
        const glm::vec4 c = g.color * tint;
        if (c.a <= 0.0f) continue;
        const glm::vec2 a = g.min + offset, b = g.max + offset;
        quad({{a.x, a.y}, {g.uv0.x, g.uv1.y}, c, shp}, {{b.x, a.y}, {g.uv1.x, g.uv1.y}, c, shp},
             {{b.x, b.y}, {g.uv1.x, g.uv0.y}, c, shp}, {{a.x, b.y}, {g.uv0.x, g.uv0.y}, c, shp});
        ++glyphs_;
    }
}

// A nested clip can only shrink the outer one: (80, 80, 50, 50) inside (0, 0, 100, 100) becomes
// (80, 80, 20, 20). Rectangles that do not meet give a size of zero.
void DrawList2D::pushClip(glm::vec4 r) {
    if (!clips_.empty()) {
        const glm::vec4 o = clips_.back();
        const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        const float x1 = std::min(r.x + r.z, o.x + o.z), y1 = std::min(r.y + r.w, o.y + o.w);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back({r.x, r.y, std::max(0.0f, r.z), std::max(0.0f, r.w)});
}

void DrawList2D::popClip() {
    SKY_CHECK(!clips_.empty(), "popClip without a pushClip");
    clips_.pop_back();
}

// Pass the vertex count taken before drawing the part to move. Only positions change; clips
// already recorded in commands and the sizes held in shape stay as they were.
void DrawList2D::transformSince(std::size_t firstVertex, const glm::mat2& m, glm::vec2 t) {
    for (std::size_t i = firstVertex; i < vertices_.size(); ++i) vertices_[i].position = m * vertices_[i].position + t;
}

// Puts all of o's geometry into one untextured command under the current clip. The textures and
// clips of o's own commands are ignored, so o should hold plain shapes only, and it must be a
// different list because the arrays grow while o is read.
void DrawList2D::shapes(const DrawList2D& o, glm::vec2 offset, glm::vec4 tint) {
    if (o.indices_.empty()) return;
    use({});
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (Vertex2D v : o.vertices_) {
        v.position += offset;
        v.color *= tint;
        vertices_.push_back(v);
    }
    for (std::uint32_t i : o.indices_) indices_.push_back(base + i);
    commands_.back().indexCount += static_cast<std::uint32_t>(o.indices_.size());
}

// Unlike shapes, this keeps o's commands with their own textures and clips, and the current clip
// is not applied to them. With 10 vertices and 15 indices already here, o's index 2 becomes 12 and
// its first command starts at 15.
void DrawList2D::append(const DrawList2D& o) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const auto ibase = static_cast<std::uint32_t>(indices_.size());
    vertices_.insert(vertices_.end(), o.vertices_.begin(), o.vertices_.end());
    for (std::uint32_t i : o.indices_) indices_.push_back(base + i);
    for (DrawCommand2D c : o.commands_) {
        c.firstIndex += ibase;
        commands_.push_back(c);
    }
    glyphs_ += o.glyphs_;
}

}  // namespace sky
