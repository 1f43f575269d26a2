#include "engine/render/ui_painter.h"

#include <algorithm>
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
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace sky {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Piece {
    std::string text;
    glm::vec4 color;
    float width = 0.0f;
    bool space = false;
    bool newline = false;
};

struct Line {
    std::vector<const Piece*> pieces;
    float width = 0.0f;
};

// Splits runs into words, spaces and line breaks, each with its colour.
std::vector<Piece> split(Font& font, std::span<const TextRun> runs, float size) {
    std::vector<Piece> out;
    for (const TextRun& r : runs) {
        std::size_t i = 0;
        while (i < r.text.size()) {
            const char c = r.text[i];
            Piece p;
            p.color = r.color;
            if (c == '\n') {
                p.newline = true;
                ++i;
            } else if (c == ' ' || c == '\t') {
                p.space = true;
                p.text = " ";
                ++i;
            } else {
                const std::size_t j = r.text.find_first_of(" \t\n", i);
                p.text = r.text.substr(i, j == std::string::npos ? std::string::npos : j - i);
                i = j == std::string::npos ? r.text.size() : j;
            }
            if (!p.newline) p.width = font.measure(p.text, size);
            out.push_back(std::move(p));
        }
    }
    return out;
}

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
            const int steps = std::max(1, int(std::ceil(48 * t)));
            for (int i = 0; i < steps; ++i) {
                const float a0 = kPi / 2 - 2 * kPi * t * float(i) / steps;
                const float a1 = kPi / 2 - 2 * kPi * t * float(i + 1) / steps;
                d.triangle(c, c + rad * glm::vec2(std::cos(a0), std::sin(a0)), c + rad * glm::vec2(std::cos(a1), std::sin(a1)), color);
            }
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
    } else if (const RenderSystem::SpritePainter* painter = rs.sprite(s)) {
        (*painter)(d, r, color);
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
    if (size <= 0.0f) return 0;
    const std::vector<Piece> pieces = split(font, runs, size);
    std::vector<Line> lines(1);
    for (const Piece& p : pieces) {
        if (p.newline) {
            lines.emplace_back();
            continue;
        }
        Line& l = lines.back();
        if (wrap && !p.space && !l.pieces.empty() && l.width + p.width > rect.z + 0.5f) {
            while (!l.pieces.empty() && l.pieces.back()->space) {  // no trailing space on a wrapped line
                l.width -= l.pieces.back()->width;
                l.pieces.pop_back();
            }
            lines.emplace_back();
        }
        Line& cur = lines.back();
        if (p.space && cur.pieces.empty() && lines.size() > 1 && wrap) continue;  // nor a leading one
        cur.pieces.push_back(&p);
        cur.width += p.width;
    }
    const float lh = font.lineHeight(size);
    const float total = lh * float(lines.size());
    const int a = static_cast<int>(anchor);
    const int row = a / 3, col = a % 3;  // 0 upper / left, 1 middle / centre, 2 lower / right
    const float top = row == 0 ? rect.y + rect.w : row == 1 ? rect.y + (rect.w + total) * 0.5f : rect.y + total;
    float baseline = top - font.ascent(size);
    for (const Line& l : lines) {
        float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.z - l.width) * 0.5f : rect.x + rect.z - l.width;
        for (const Piece* p : l.pieces) {
            if (!p->space) d.text(font, p->text, {x, baseline}, size, p->color * tint);
            x += p->width;
        }
        baseline -= lh;
    }
    return static_cast<int>(lines.size());
}

void paintUi(DrawList2D& d, UiSystem& ui, RenderSystem& rs) {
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
        if (auto* img = dynamic_cast<const Image*>(it.graphic)) {
            drawImage(d, *img, r, it.color, scale, rs, warned);
        } else if (auto* text = dynamic_cast<const Text*>(it.graphic); text && font) {
            const glm::vec4 tint = it.control ? it.control->tint() : glm::vec4(1.0f);
            drawTextBlock(d, *font, text->runs(), r, text->fontSize * scale, text->alignment, text->wrap, tint);
        }
    }
    // The selection of the field being typed into, and its caret blinking twice a second.
    if (InputField* f = ui.focusedField(); f && font && f->textComponent) {
        const Text& t = *f->textComponent;
        if (const Canvas* c = canvasOf(t.object())) {
            const float k = c->scaleFactor();
            const Rect rr = uiFrame(t.object()).canvasRect();
            const float size = t.fontSize * k;
            const float cy = (rr.min.y + rr.size.y * 0.5f) * k;
            // Pixels from the text's left edge to code point n.
            const std::string& s = f->text();
            auto widthTo = [&](int n) {
                std::size_t i = 0;
                for (int cp = 0; cp < n && i < s.size(); ++cp) nextCodepoint(s, i);
                return font->measure(std::string_view(s).substr(0, i), size);
            };
            const float x0 = rr.min.x * k;
            if (f->hasSelection()) {
                const float a = widthTo(f->selectionStart()), b = widthTo(f->selectionEnd());
                d.rect({x0 + a, cy - size * 0.55f, b - a, size * 1.1f}, {0.3f, 0.55f, 1.0f, 0.45f});
            }
            const double now = f->world().time().unscaledTime;
            if (std::fmod(now, 1.0) < 0.5)
                d.rect({x0 + widthTo(f->caret()) + 1.0f, cy - size * 0.55f, std::max(1.5f, 2.0f * k), size * 1.1f}, t.color);
        }
    }
}

}  // namespace sky
