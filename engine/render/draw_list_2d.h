#pragma once
// DrawList2D: the 2D layer over the 3D scene (UI widgets, HUD, the stats overlay). Coordinates are
// screen pixels with the origin at the bottom-left, like pointer positions.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string_view>
#include <vector>

namespace sky {

class Font;
class RenderTexture;

/// A 2D vertex. `shape.x` says how the fragment is coloured:
///   0 solid colour; 1 SDF text from the font atlas (uv); 2 rounded rectangle whose half size is
///   shape.yz and corner radius shape.w, uv being the position from its centre in pixels (a ring
///   of width b when shape.x = 10 + b); 3 texture (uv).
struct Vertex2D {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    glm::vec4 shape{0.0f};
};

/// What a run of triangles samples from.
struct Texture2D {
    const Font* font = nullptr;             // the font's glyph atlas
    const RenderTexture* target = nullptr;  // a camera's render texture
    bool operator==(const Texture2D&) const = default;
};

/// A run of triangles drawn with one texture and one clip rectangle.
struct DrawCommand2D {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    Texture2D texture;
    /// Scissor (x, y, width, height) in pixels; width < 0 means no clipping.
    glm::vec4 clip{0.0f, 0.0f, -1.0f, -1.0f};
};

/// A glyph quad placed by a text layout: corners in pixels (min bottom-left), atlas corners (uv0
/// top-left) and colour.
struct PlacedGlyph {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 uv0{0.0f}, uv1{0.0f};
    glm::vec4 color{1.0f};
};

/// Horizontal placement of a text line relative to its origin.
enum class TextAlign { Left, Center, Right };

class DrawList2D {
public:
    /// A filled rectangle (x, y, width, height) with rounded corners of `radius` pixels.
    void rect(glm::vec4 r, glm::vec4 color, float radius = 0.0f);
    /// The outline of a rounded rectangle, `width` pixels thick, inside its edge.
    void rectOutline(glm::vec4 r, glm::vec4 color, float width, float radius = 0.0f);
    /// A filled circle.
    void circle(glm::vec2 center, float radius, glm::vec4 color);
    /// A ring (circle outline) `width` pixels thick.
    void ring(glm::vec2 center, float radius, float width, glm::vec4 color);
    /// A filled triangle (either winding).
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);
    /// A filled convex polygon in fan order.
    void polygon(std::span<const glm::vec2> points, glm::vec4 color);
    /// A segment `width` pixels thick.
    void line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);
    /// A textured rectangle showing a render texture (uv rect as u0, v0, u1, v1; v up).
    void image(glm::vec4 r, const RenderTexture& texture, glm::vec4 tint = glm::vec4(1.0f),
               glm::vec4 uv = {0.0f, 0.0f, 1.0f, 1.0f});
    /// A render texture clipped to the disc inscribed in `r` (a round map), as a fan of `segments`
    /// triangles (at least 8); its rim is left to a ring drawn over it.
    void imageDisc(glm::vec4 r, const RenderTexture& texture, glm::vec4 tint = glm::vec4(1.0f), int segments = 64);
    /// One line of UTF-8 text with its baseline at `origin`, glyphs `size` pixels tall;
    /// returns the line's width in pixels.
    float text(Font& font, std::string_view utf8, glm::vec2 origin, float size, glm::vec4 color,
               TextAlign align = TextAlign::Left);

    /// Glyph quads laid out earlier (text_layout.h), moved by `offset` and coloured times `tint`;
    /// `scale` is the layout's pixels per atlas base pixel.
    void glyphs(const Font& font, std::span<const PlacedGlyph> glyphs, glm::vec2 offset, float scale, glm::vec4 tint);

    /// Maps the positions of the vertices from `firstVertex` on by p -> m p + t (a turned widget:
    /// the shading of rounded shapes and textures turns with them).
    void transformSince(std::size_t firstVertex, const glm::mat2& m, glm::vec2 t);

    /// Clips what follows to a rectangle (intersected with any enclosing clip) until popClip().
    void pushClip(glm::vec4 r);
    void popClip();

    void clear();
    std::span<const Vertex2D> vertices() const { return vertices_; }
    std::span<const std::uint32_t> indices() const { return indices_; }
    std::span<const DrawCommand2D> commands() const { return commands_; }
    /// Glyph quads added since the last clear.
    int glyphCount() const { return glyphs_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    /// Appends another list (on top of what is here).
    void append(const DrawList2D& other);
    /// Appends the untextured shapes of another list moved by `offset`, colours times `tint`
    /// (under the clip in force here).
    void shapes(const DrawList2D& other, glm::vec2 offset, glm::vec4 tint);

private:
    void use(Texture2D t);
    void quad(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, const Vertex2D& d);
    std::vector<Vertex2D> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawCommand2D> commands_;
    std::vector<glm::vec4> clips_;
    int glyphs_ = 0;
};

}  // namespace sky
