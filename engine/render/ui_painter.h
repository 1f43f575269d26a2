#pragma once
// Draws the UI model into the 2D layer: images (plain, rounded panels, procedural icons, camera
// textures, fills), rich text laid out in its rect, pressed and disabled looks, the caret of the
// field being typed into.
//
// Image sprite names: "" a plain rectangle; "panel" a rounded panel; "round" a pill (radius half
// the short side); "circle"; "ring"; "icon/<name>" a procedural icon (see icons.h); otherwise
// the name of a render texture (a camera's target, or one given to RenderSystem::setTexture).
// A Sliced image with no sprite is a rounded panel.
#include <glm/glm.hpp>
#include <span>

#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace sky {

class DrawList2D;
class Font;
class RenderSystem;
class UiSystem;
class TextLayoutCache;
class IconCache;

/// Lays out coloured runs in `rect` (pixels x, y, w, h) at `size` pixels: wrapped at the rect's
/// width when `wrap`, placed by `anchor`; colours are multiplied by `tint`. Returns the lines drawn.
int drawTextBlock(DrawList2D& d, Font& font, std::span<const TextRun> runs, glm::vec4 rect, float size,
                  TextAnchor anchor, bool wrap, glm::vec4 tint = glm::vec4(1.0f));

/// Draws every visible UI graphic of `ui`, back to front, reusing the texts' layouts in `layouts`
/// and the icons' shapes in `icons`.
void paintUi(DrawList2D& d, UiSystem& ui, RenderSystem& rs, TextLayoutCache& layouts, IconCache& icons);

}  // namespace sky
