#pragma once
// Procedural icons: flat shapes drawn into the 2D layer, so the HUD needs no image files.
// Image sprites named "icon/<name>" use them.
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <string_view>

namespace sky {

class DrawList2D;

/// Draws icon `name` filling the square centred in `rect` (x, y, w, h pixels); false (nothing
/// drawn) for an unknown name.
bool drawIcon(DrawList2D& d, std::string_view name, glm::vec4 rect, glm::vec4 color);
/// Every icon name drawIcon knows.
std::span<const std::string_view> iconNames();

}  // namespace sky
