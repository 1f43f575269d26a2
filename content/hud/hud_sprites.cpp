/*
 * Draws the HUD's panel and pill as a filled rounded rectangle with a thin stroked edge on top.
 * The renderer calls the registered lambdas with a rectangle and a colour; they differ only in the
 * corner radius they pass on to rimmed.
 */
#include "content/hud/hud_sprites.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list_2d.h"
#include "engine/render/render_system.h"

namespace content {

namespace {

// The rim: light, thin, and as see-through as the shape it edges allows.
constexpr glm::vec3 kRimColor{0.82f, 0.88f, 1.0f};
constexpr float kRimOpacity = 0.45f;
constexpr float kRimWidth = 1.5f;       // pixels
constexpr float kPanelRounding = 0.22f;  // of the shorter side, as the plain panel's corners
constexpr int kCornerSteps = 6;

// The outline of a rounded rectangle `r` (x, y, w, h) of corner radius `rad`.
void strokeRounded(sky::DrawList2D& d, glm::vec4 r, float rad, float width, glm::vec4 color) {
    rad = std::clamp(rad, 0.0f, std::min(r.z, r.w) * 0.5f);
    // The centre line is inset by half the stroke width, so the rim stays inside `r`; `k` shrinks
    // the radius by the same amount to keep the corners concentric.
    const float x0 = r.x + width * 0.5f, y0 = r.y + width * 0.5f, x1 = r.x + r.z - width * 0.5f, y1 = r.y + r.w - width * 0.5f;
    const float k = std::max(0.0f, rad - width * 0.5f);
    d.line({x0 + k, y0}, {x1 - k, y0}, width, color);
    d.line({x0 + k, y1}, {x1 - k, y1}, width, color);
    d.line({x0, y0 + k}, {x0, y1 - k}, width, color);
    d.line({x1, y0 + k}, {x1, y1 - k}, width, color);
    if (k <= 0.0f) return;
    // Ordered by quarter turn: corner `c` covers the angles from c * 90 to (c + 1) * 90 degrees,
    // so reordering the centres would turn the arcs inwards.
    const glm::vec2 centres[4] = {{x1 - k, y1 - k}, {x0 + k, y1 - k}, {x0 + k, y0 + k}, {x1 - k, y0 + k}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < kCornerSteps; ++i) {
            const float a0 = (float(c) + float(i) / kCornerSteps) * 1.5707963f;
            const float a1 = (float(c) + float(i + 1) / kCornerSteps) * 1.5707963f;
            d.line(centres[c] + k * glm::vec2(std::cos(a0), std::sin(a0)), centres[c] + k * glm::vec2(std::cos(a1), std::sin(a1)),
                   width, color);
        }
}

void rimmed(sky::DrawList2D& d, glm::vec4 r, glm::vec4 c, float rad) {
    d.rect(r, c, rad);
    // A fill alpha of 0.5 or more gets the full 0.45 rim; at 0.2 it drops to 0.18.
    strokeRounded(d, r, rad, kRimWidth, {kRimColor, kRimOpacity * std::min(1.0f, c.a / 0.5f)});
}

}  // namespace

void registerHudSprites(sky::World& world) {
    auto* rs = world.system<sky::RenderSystem>();
    if (!rs) return;
    rs->setSprite(kHudPanel, [](sky::DrawList2D& d, glm::vec4 r, glm::vec4 c) {
        rimmed(d, r, c, std::min(r.z, r.w) * kPanelRounding);
    });
    rs->setSprite(kHudPill, [](sky::DrawList2D& d, glm::vec4 r, glm::vec4 c) { rimmed(d, r, c, std::min(r.z, r.w) * 0.5f); });
}

}  // namespace content
