#pragma once
// Procedural icons: flat shapes drawn into the 2D layer, so the HUD needs no image files. Image
// sprites named "icon/<name>" use them. The engine draws the interface's own (pause, play, arrows,
// sound...); the game registers its own with registerIcon.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_list_2d.h"

namespace sky {

/// What an icon draws with: shapes in icon space, the unit square [-1, 1]² (y up), mapped onto
/// the target square.
struct IconPen {
    DrawList2D& d;
    glm::vec2 c;  // centre, pixels
    float r;      // half the side, pixels
    glm::vec4 col;
    glm::vec2 p(float x, float y) const { return c + glm::vec2(x, y) * r; }
    void rect(float x0, float y0, float x1, float y1, float round = 0.0f) const;
    void circle(float x, float y, float rad) const;
    void ring(float x, float y, float rad, float w) const;
    void tri(glm::vec2 a, glm::vec2 b, glm::vec2 e) const;
    void line(float x0, float y0, float x1, float y1, float w) const;
    /// An arc of radius `rad` round the centre from angle `from` to `to` (radians), `steps` segments.
    void arc(float rad, float from, float to, float w, int steps = 14) const;
    /// A five-pointed star, point up.
    void star(float outer, float inner) const;
    /// A cog: a ring with eight teeth.
    void cog() const;
};

/// Draws one icon with the pen.
using IconPainter = std::function<void(const IconPen&)>;

/// Registers icon `name` (a second registration of a name replaces the first).
void registerIcon(std::string name, IconPainter paint);

/// Draws icon `name` filling the square centred in `rect` (x, y, w, h pixels); false (nothing
/// drawn) for an unknown name.
bool drawIcon(DrawList2D& d, std::string_view name, glm::vec4 rect, glm::vec4 color);
/// Every icon name drawIcon knows: the engine's, then the registered ones.
std::vector<std::string> iconNames();

/// Icons built once per name and size and copied after: the HUD draws the same icons every frame.
/// An icon is kept in white and tinted as it is copied (its dark details are black with the
/// colour's alpha, so the tint gives what drawIcon would). At most kSize icons are kept; the one
/// unused longest makes room, its storage reused. A registration starts the cache afresh.
class IconCache {
public:
    static constexpr std::size_t kSize = 64;
    /// As drawIcon.
    bool draw(DrawList2D& d, std::string_view name, glm::vec4 rect, glm::vec4 color);

private:
    struct Entry {
        std::string name;
        glm::vec2 size{0.0f};
        bool known = false;
        long long used = 0;
        DrawList2D shapes;  // drawn at the origin in white
    };
    std::vector<Entry> entries_;
    long long clock_ = 0;
    unsigned registrations_ = 0;
};

}  // namespace sky
