#include "engine/render/ui_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/font.h"
#include "engine/render/icons.h"
#include "engine/render/render_system.h"
#include "engine/render/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace sky {

namespace {

constexpr float kPi = 3.14159265358979f;

glm::vec4 pixels(const UiDrawItem& it) {
    const float k = it.canvas->scaleFactor();
    return {it.rect.min.x * k, it.rect.min.y * k, it.rect.size.x * k, it.rect.size.y * k};
}

void drawFilled(DrawList2D& d, const Image& img, glm::vec4 r, glm::vec4 color) {
    const float t = std::clamp(img.fillAmount, 0.0f, 1.0f);
    switch (img.fillMethod) {
        case Image::FillMethod::Horizontal:
            d.rect({r.x, r.y, r.z * t, r.w}, color, std::min(r.z * t, r.w) * 0.5f);
            break;
        case Image::FillMethod::Vertical:
            d.rect({r.x, r.y, r.z, r.w * t}, color, std::min(r.z, r.w * t) * 0.5f);
            break;
        case Image::FillMethod::Radial360: {
            // Clockwise from the top, as a countdown ring fills.
            const glm::vec2 c(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
            const float rad = std::min(r.z, r.w) * 0.5f;
            // One fan from the centre: the same triangles as a run of slices, in one go.
            const int steps = std::max(1, int(std::ceil(48 * t)));
            std::array<glm::vec2, 50> fan;
            fan[0] = c;
            for (int i = 0; i <= steps; ++i) {
                const float a = kPi / 2 - 2 * kPi * t * float(i) / steps;
                fan[std::size_t(i) + 1] = c + rad * glm::vec2(std::cos(a), std::sin(a));
            }
            d.polygon(std::span(fan.data(), std::size_t(steps) + 2), color);
            break;
        }
    }
}

void drawImage(DrawList2D& d, const Image& img, glm::vec4 r, glm::vec4 color, float scale, RenderSystem& rs,
               std::set<std::string>& warned) {
    if (img.type == Image::Type::Filled && img.sprite.empty()) {
        drawFilled(d, img, r, color);
        return;
    }
    const std::string& s = img.sprite;
    if (s.empty()) {
        d.rect(r, color, img.type == Image::Type::Sliced ? 14.0f * scale : 0.0f);
    } else if (s == "panel") {
        d.rect(r, color, 14.0f * scale);
    } else if (s == "round") {
        d.rect(r, color, std::min(r.z, r.w) * 0.5f);
    } else if (s == "circle") {
        d.circle({r.x + r.z * 0.5f, r.y + r.w * 0.5f}, std::min(r.z, r.w) * 0.5f, color);
    } else if (s == "ring") {
        d.ring({r.x + r.z * 0.5f, r.y + r.w * 0.5f}, std::min(r.z, r.w) * 0.5f, std::max(1.0f, 4.0f * scale), color);
    } else if (s.rfind("icon/", 0) == 0) {
        if (!drawIcon(d, std::string_view(s).substr(5), r, color) && warned.insert(s).second)
            logWarning("image on {}: no icon named '{}'", img.object().path(), s.substr(5));
    } else if (const RenderTexture* tex = rs.texture(s)) {
        glm::vec4 rr = r;
        if (img.preserveAspect) {
            const float want = float(tex->width()) / float(tex->height());
            if (r.z / r.w > want) rr = {r.x + (r.z - r.w * want) * 0.5f, r.y, r.w * want, r.w};
            else rr = {r.x, r.y + (r.w - r.z / want) * 0.5f, r.z, r.z / want};
        }
        d.image(rr, *tex, color);
    } else {
        if (warned.insert(s).second) logWarning("image on {}: no sprite named '{}'", img.object().path(), s);
        d.rect(r, color);
    }
}

}  // namespace

int drawTextBlock(DrawList2D& d, Font& font, std::span<const TextRun> runs, glm::vec4 rect, float size,
                  TextAnchor anchor, bool wrap, glm::vec4 tint) {
    TextLayout layout;
    TextLayoutScratch scratch;
    layoutText(layout, font, runs, {rect.z, rect.w}, size, anchor, wrap, scratch);
    d.glyphs(font, layout.glyphs, {rect.x, rect.y}, layout.scale, tint);
    return layout.lines;
}

void paintUi(DrawList2D& d, UiSystem& ui, RenderSystem& rs, TextLayoutCache& layouts) {
    static std::set<std::string> warned;  // one warning per missing sprite name per run
    Font* font = rs.fonts.regular();
    for (const UiDrawItem& it : ui.drawList()) {
        if (!it.canvas) continue;
        glm::vec4 r = pixels(it);
        const float scale = it.canvas->scaleFactor();
        if (it.control && it.control->isPressed()) {
            // A pressed control sinks a little under the finger, besides its pressed tint.
            const float k = 0.04f;
            r = {r.x + r.z * k * 0.5f, r.y + r.w * k * 0.5f, r.z * (1 - k), r.w * (1 - k)};
        }
        if (const Image* img = it.image) {
            drawImage(d, *img, r, it.color, scale, rs, warned);
        } else if (const Text* text = it.text; text && font) {
            const glm::vec4 tint = it.control ? it.control->tint() : glm::vec4(1.0f);
            const TextLayout& l = layouts.layout(text, *font, text->runs(), {r.z, r.w}, text->fontSize * scale,
                                                 text->alignment, text->wrap);
            d.glyphs(*font, l.glyphs, {r.x, r.y}, l.scale, tint);
        }
    }
    // The caret of the field being typed into, blinking twice a second.
    if (InputField* f = ui.focusedField(); f && font && f->textComponent) {
        const Text& t = *f->textComponent;
        const Canvas* c = canvasOf(t.object());
        const double now = f->world().time().unscaledTime;
        if (c && std::fmod(now, 1.0) < 0.5) {
            const float k = c->scaleFactor();
            const Rect rr = uiFrame(t.object()).canvasRect();
            const std::u32string all = [&] {
                std::u32string u;
                const std::string& s = f->text();
                for (std::size_t i = 0; i < s.size();) u.push_back(nextCodepoint(s, i));
                return u;
            }();
            std::string prefix;
            for (int i = 0; i < f->caret() && i < int(all.size()); ++i) {
                const char32_t cp = all[std::size_t(i)];
                // Re-encode the code point as UTF-8.
                if (cp < 0x80) prefix += char(cp);
                else if (cp < 0x800) prefix += {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
                else if (cp < 0x10000) prefix += {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
                else prefix += {char(0xF0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3F)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
            }
            const float size = t.fontSize * k;
            const float x = rr.min.x * k + font->measure(prefix, size);
            const float cy = (rr.min.y + rr.size.y * 0.5f) * k;
            d.rect({x + 1.0f, cy - size * 0.55f, std::max(1.5f, 2.0f * k), size * 1.1f}, t.color);
        }
    }
}

}  // namespace sky
