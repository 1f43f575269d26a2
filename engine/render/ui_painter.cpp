/*
 * Walks the UI's draw list in order, scales each item's rect from canvas units to pixels and
 * appends its image or text to the 2D draw list. The vertices an item has just added are then
 * turned in place if its widget or a widget holding it is rotated. The focus ring, the text
 * selection and the caret come after all items, so they lie on top. Text layouts are kept in the
 * caller's cache under the address of the Text component, so unchanged labels are not laid out
 * again.
 */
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
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace sky {

namespace {

constexpr float kPi = 3.14159265358979f;

// Gives x, y, width and height. The item's canvas must not be null; paintUi skips items without
// one before calling this.
glm::vec4 pixels(const UiDrawItem& it) {
    const float k = it.canvas->scaleFactor();
    return {it.rect.min.x * k, it.rect.min.y * k, it.rect.size.x * k, it.rect.size.y * k};
}

void drawFilled(DrawList2D& d, const Image& img, glm::vec4 r, glm::vec4 color) {
    const float t = std::clamp(img.fillAmount, 0.0f, 1.0f);
    switch (img.fillMethod) {
        case Image::FillMethod::Horizontal:
            // The radius follows the filled part, not the whole bar, so a short fill stays
            // rounded: a 200 by 20 bar at 0.05 is 10 wide with a radius of 5.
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
            // Room for the worst case: a full circle has 48 steps, which need 49 rim points plus
            // the centre. A quarter fill uses 12 steps and 14 points.
            std::array<glm::vec2, 50> fan;
            fan[0] = c;
            for (int i = 0; i <= steps; ++i) {
                // Starts at the top and lowers the angle, which is clockwise with y upwards; at a
                // fill of 0.25 the last point lies directly to the right of the centre.
                const float a = kPi / 2 - 2 * kPi * t * float(i) / steps;
                fan[std::size_t(i) + 1] = c + rad * glm::vec2(std::cos(a), std::sin(a));
            }
            d.polygon(std::span(fan.data(), std::size_t(steps) + 2), color);
            break;
        }
    }
}

// Picks the drawing by sprite name. Built-in names are tested first, then painters registered with
// the render system, then textures, so an earlier kind hides a later one of the same name. Names
// that are not found go into `warned`, which keeps the log from filling up every frame.
void drawImage(DrawList2D& d, const Image& img, glm::vec4 r, glm::vec4 color, float scale, RenderSystem& rs,
               IconCache& icons, std::set<std::string>& warned) {
    // Fill settings apply only without a sprite; a Filled image that names one is drawn whole by
    // the branches below.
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
        // The icon is tried on every call; the name is inserted only after a failure, and insert
        // reports true just the first time.
        if (!icons.draw(d, std::string_view(s).substr(5), r, color) && warned.insert(s).second)
            logWarning("image on {}: no icon named '{}'", img.object().path(), s.substr(5));
    } else if (const RenderSystem::SpritePainter* painter = rs.sprite(s)) {
        (*painter)(d, r, color);
    } else if (const RenderTexture* tex = rs.texture(s)) {
        if (img.circular) {
            d.imageDisc(r, *tex, color);
            return;
        }
        glm::vec4 rr = r;
        if (img.preserveAspect) {
            // The picture is fitted inside the rect and centred. A square texture in a 200 by 100
            // rect has want = 1 against 2, so it is drawn 100 wide and moved right by 50.
            const float want = float(tex->width()) / float(tex->height());
            if (r.z / r.w > want) rr = {r.x + (r.z - r.w * want) * 0.5f, r.y, r.w * want, r.w};
            else rr = {r.x, r.y + (r.w - r.z / want) * 0.5f, r.z, r.z / want};
        }
        d.image(rr, *tex, color);
    } else {
        if (warned.insert(s).second) logWarning("image on {}: no sprite named '{}'", img.object().path(), s);
        // An unknown name still shows as a plain rectangle in the image's colour.
        d.rect(r, color);
    }
}

// How a widget and the widgets holding it are turned (each about its own pivot, by its transform's
// turn about the screen's normal), as p -> m p + t in pixels. Layout keeps rects axis-aligned;
// only the drawing turns. False when nothing on the way up is turned.
bool turnOf(const Object& o, float k, glm::mat2& m, glm::vec2& t) {
    bool any = false;
    // The walk ends at the object carrying the Canvas, whose own rotation is not applied.
    for (const Object* p = &o; p && !p->getComponent<Canvas>(); p = p->parent()) {
        const glm::quat q = p->transform().localRotation();
        if (q.z == 0.0f) continue;
        const RectTransform* rt = p->getComponent<RectTransform>();
        if (!rt) continue;
        // Taking only z and w gives the full angle for a turn about z: both at 0.7071 means 90
        // degrees.
        const float a = 2.0f * std::atan2(q.z, q.w);  // the turn about z
        const Rect r = uiFrame(*p).canvasRect();
        const glm::vec2 pivot = (r.min + r.size * rt->pivot) * k;
        const glm::mat2 turn{std::cos(a), std::sin(a), -std::sin(a), std::cos(a)};
        // m and t are written only once a turn is found, so the caller must not read them when the
        // result is false.
        if (!any) m = glm::mat2(1.0f), t = glm::vec2(0.0f);
        m = turn * m;
        // The inner turns are applied first and the outer one wraps them: turn * (m p + t - pivot)
        // + pivot. A single 90 degree turn about (10, 0) gives t = (10, -10), which maps the pivot
        // back onto itself.
        t = turn * (t - pivot) + pivot;
        any = true;
    }
    return any;
}

}  // namespace

// Uses fresh working lists and no cache, so each call lays the text out in full.
int drawTextBlock(DrawList2D& d, Font& font, std::span<const TextRun> runs, glm::vec4 rect, float size,
                  TextAnchor anchor, bool wrap, glm::vec4 tint) {
    TextLayout layout;
    TextLayoutScratch scratch;
    layoutText(layout, font, runs, {rect.z, rect.w}, size, anchor, wrap, scratch);
    d.glyphs(font, layout.glyphs, {rect.x, rect.y}, layout.scale, tint);
    return layout.lines;
}

void paintUi(DrawList2D& d, UiSystem& ui, RenderSystem& rs, TextLayoutCache& layouts, IconCache& icons) {
    static std::set<std::string> warned;  // one warning per missing sprite name per run
    // Without a font, texts, selection and caret are skipped while images and the focus ring are
    // still drawn.
    Font* font = rs.fonts.regular();
    for (const UiDrawItem& it : ui.drawList()) {
        if (!it.canvas) continue;
        glm::vec4 r = pixels(it);
        const float scale = it.canvas->scaleFactor();
        if (it.control && it.control->isPressed()) {
            // A pressed control sinks a little under the finger, besides its pressed tint.
            const float k = 0.04f;
            // Shrinks by 4% about the centre: a rect 100 wide at x = 0 becomes 96 wide at x = 2.
            // For a text item this also changes the layout box, so pressing and releasing each
            // cause a new layout.
            r = {r.x + r.z * k * 0.5f, r.y + r.w * k * 0.5f, r.z * (1 - k), r.w * (1 - k)};
        }
        // Remembers where this item's vertices begin, so that a turn leaves those of earlier items
        // alone.
        const std::size_t first = d.vertices().size();
        if (const Image* img = it.image) {
            drawImage(d, *img, r, it.color, scale, rs, icons, warned);
        } else if (const Text* text = it.text; text && font) {
            // The tint is applied when the glyphs are drawn and is not part of the cached layout,
            // so a control changing state costs no new layout.
            const glm::vec4 tint = it.control ? it.control->tint() : glm::vec4(1.0f);
            // The size is passed in pixels, so a change of the canvas scale also renews the
            // layout.
            const TextLayout& l = layouts.layout(text, *font, text->runs(), {r.z, r.w}, text->fontSize * scale,
                                                 text->alignment, text->wrap);
            d.glyphs(*font, l.glyphs, {r.x, r.y}, l.scale, tint);
        }
        glm::mat2 m;
        glm::vec2 t;
        if (it.graphic && turnOf(it.graphic->object(), scale, m, t)) d.transformSince(first, m, t);
    }
    // The ring round the control a game controller has focused.
    if (const Object* f = ui.navigationFocus()) {
        if (const Canvas* c = canvasOf(*f)) {
            const float k = c->scaleFactor();
            const Rect rr = uiFrame(*f).canvasRect();
            const float w = ui.focusWidth * k;
            // The outline lies outside the control by its own width. For a 100 by 50 control at
            // scale 1 and a focus width of 3 it measures 106 by 56, with a corner radius of 10 +
            // 3.
            d.rectOutline({rr.min.x * k - w, rr.min.y * k - w, rr.size.x * k + 2 * w, rr.size.y * k + 2 * w}, ui.focusColor, w,
                          std::min(rr.size.x, rr.size.y) * k * 0.2f + w);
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
            // Caret and selection count code points while substr needs bytes, so the string is
            // decoded up to n: for n = 2, an "a" followed by a two-byte letter gives 3 bytes. An n
            // past the end measures the whole text.
            auto widthTo = [&](int n) {
                std::size_t i = 0;
                for (int cp = 0; cp < n && i < s.size(); ++cp) nextCodepoint(s, i);
                return font->measure(std::string_view(s).substr(0, i), size);
            };
            const float x0 = rr.min.x * k;
            if (f->hasSelection()) {
                const float a = widthTo(f->selectionStart()), b = widthTo(f->selectionEnd());
                // Drawn over the text, so its alpha has to stay below one for the letters to show
                // through.
                d.rect({x0 + a, cy - size * 0.55f, b - a, size * 1.1f}, {0.3f, 0.55f, 1.0f, 0.45f});
            }
            // Unscaled time keeps the caret blinking when game time is slowed or paused. It shows
            // during the first half of each second: at 12.3 it is drawn, at 12.7 it is not.
            const double now = f->world().time().unscaledTime;
            if (std::fmod(now, 1.0) < 0.5)
                d.rect({x0 + widthTo(f->caret()) + 1.0f, cy - size * 0.55f, std::max(1.5f, 2.0f * k), size * 1.1f}, t.color);
        }
    }
}

}  // namespace sky
