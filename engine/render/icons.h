#pragma once
// Procedural icons: flat shapes drawn into the 2D layer, so the HUD needs no image files.
// Image sprites named "icon/<name>" use them.
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_list_2d.h"

namespace sky {

/// Draws icon `name` filling the square centred in `rect` (x, y, w, h pixels); false (nothing
/// drawn) for an unknown name.
bool drawIcon(DrawList2D& d, std::string_view name, glm::vec4 rect, glm::vec4 color);
/// Every icon name drawIcon knows.
std::span<const std::string_view> iconNames();

/// Icons built once per name and size and copied after: the HUD draws the same icons every frame.
/// An icon is kept in white and tinted as it is copied (its dark details are black with the
/// colour's alpha, so the tint gives what drawIcon would). At most kSize icons are kept; the one
/// unused longest makes room, its storage reused.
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
};

}  // namespace sky
