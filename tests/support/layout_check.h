#pragma once
// Layout checks of whatever UI a world shows, on a given screen: no two visible widgets overlap
// unless one holds the other, both belong to one control, or the later one lies wholly on a plain
// panel (no control) drawn before it; every text fits its box; every
// control is a touch target of at least 48 dp; nothing leaves the screen. A full-screen backdrop
// (a modal panel) hides what was drawn before it, so only what lies above it is checked.
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/font.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace skytest {

struct Screen {
    const char* name;
    glm::vec2 pixels;
    float pixelsPerDp;
};

/// Landscape screens the game must lay out on: desktop windows, phones and tablets.
inline const Screen kScreens[] = {
    {"16:9 window 1280x720", {1280, 720}, 1.0f},   {"16:9 phone 1920x1080", {1920, 1080}, 2.625f},
    {"19.5:9 phone 2340x1080", {2340, 1080}, 2.625f}, {"19.5:9 window 1560x720", {1560, 720}, 1.0f},
    {"4:3 tablet 2048x1536", {2048, 1536}, 2.0f},  {"4:3 window 960x720", {960, 720}, 1.0f},
    {"small window 640x360", {640, 360}, 1.0f},   {"phone browser 844x390", {844, 390}, 1.0f},
};

/// Portrait screens: a window and a tablet upright lay the flight HUD out upright; phones upright
/// are asked to turn (`covered`).
struct PortraitScreen {
    Screen screen;
    bool covered;
};
inline const PortraitScreen kPortraitScreens[] = {
    {{"portrait window 720x1280", {720, 1280}, 1.0f}, false},
    {{"portrait tablet 1536x2048", {1536, 2048}, 2.0f}, false},
    {{"portrait phone 1170x2532", {1170, 2532}, 3.0f}, true},
    {{"narrow portrait phone 1080x2400", {1080, 2400}, 3.0f}, true},
};

inline constexpr float kMinTouchDp = 48.0f;
/// Full-screen backdrops from this opacity up are pages over pages; from kOpaqueAlpha they hide them.
inline constexpr float kGhostingAlpha = 0.7f;
inline constexpr float kOpaqueAlpha = 0.97f;
/// Texts keep this much air (in ems of the smaller font) from other texts beside or above them.
inline constexpr float kTextGapEm = 0.75f;
/// ... and this much from a picture or bar beside them that they do not lie on.
inline constexpr float kTextToEdgeEm = 0.2f;

namespace detail {

struct Box {
    const sky::Object* object;
    glm::vec4 px;  // x, y, w, h in screen pixels
};

inline bool holds(const sky::Object& outer, const sky::Object& inner) {
    for (const sky::Object* p = &inner; p; p = p->parent())
        if (p == &outer) return true;
    return false;
}

inline bool contains(glm::vec4 outer, glm::vec4 inner, float tol) {
    return inner.x >= outer.x - tol && inner.y >= outer.y - tol && inner.x + inner.z <= outer.x + outer.z + tol &&
           inner.y + inner.w <= outer.y + outer.w + tol;
}

// The control a graphic belongs to (its own object's or an ancestor's), or null.
inline const sky::Object* controlOf(const sky::Object& o) {
    for (const sky::Object* p = &o; p; p = p->parent())
        if (p->getComponent<sky::Selectable>() || p->getComponent<sky::Joystick>()) return p;
    return nullptr;
}

inline float overlap1(float a, float aw, float b, float bw) { return std::min(a + aw, b + bw) - std::max(a, b); }

// Lines of `text` wrapped greedily at `width` (canvas units), and the widest line.
inline std::pair<int, float> wrapLines(sky::Font& font, const std::string& text, float size, float width, bool wrap) {
    int lines = 0;
    float widest = 0.0f;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        float line = 0.0f;
        ++lines;
        std::size_t i = 0;
        while (i < para.size()) {
            const std::size_t sp = para.find(' ', i);
            const std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            const float ww = font.measure(word, size);
            const float space = line > 0.0f ? font.measure(" ", size) : 0.0f;
            if (wrap && line > 0.0f && line + space + ww > width + 0.5f) {
                widest = std::max(widest, line);
                ++lines;
                line = ww;
            } else {
                line += space + ww;
            }
            i = sp == std::string::npos ? para.size() : sp + 1;
        }
        widest = std::max(widest, line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return {lines, widest};
}

// Where the glyphs of `text` lie in its box `px` (screen pixels; `k` canvas units to pixels): its
// measured lines placed as its alignment places them, no wider or taller than the box.
inline glm::vec4 inkOf(glm::vec4 px, const sky::Text& text, sky::Font& font, float k) {
    const auto [lines, widest] = wrapLines(font, text.displayText(), text.fontSize, px.z / k, text.wrap);
    const float w = std::min(widest * k, px.z);
    const float h = std::min(font.lineHeight(text.fontSize) * float(lines) * k, px.w);
    const int a = static_cast<int>(text.alignment);
    const int col = a % 3, row = a / 3;  // 0 left / upper, 1 centre / middle, 2 right / lower
    const float x = col == 0 ? px.x : col == 1 ? px.x + (px.z - w) * 0.5f : px.x + px.z - w;
    const float y = row == 0 ? px.y + px.w - h : row == 1 ? px.y + (px.w - h) * 0.5f : px.y;  // y up
    return {x, y, w, h};
}

// The gap between two rects along x and along y (negative: they overlap by that much).
inline glm::vec2 gapBetween(glm::vec4 a, glm::vec4 b) {
    return {std::max(a.x, b.x) - std::min(a.x + a.z, b.x + b.z), std::max(a.y, b.y) - std::min(a.y + a.w, b.y + b.w)};
}

}  // namespace detail

/// Everything wrong with what `world` shows now on `screen` (one line each; empty when all is
/// well). The world's input takes the screen's size and density; run a frame before calling.
inline std::vector<std::string> layoutProblems(sky::World& world, sky::Font& font) {
    auto* ui = world.system<sky::UiSystem>();
    std::vector<std::string> out;
    if (!ui) return {"the world has no UiSystem"};
    const glm::vec2 screen = world.input().screenSize;
    const float ppdp = world.input().pixelsPerDp;
    std::vector<detail::Box> boxes;
    for (const sky::UiDrawItem& it : ui->drawList()) {
        if (!it.canvas || !it.graphic) continue;
        const float k = it.canvas->scaleFactor();
        const glm::vec4 px{it.rect.min.x * k, it.rect.min.y * k, it.rect.size.x * k, it.rect.size.y * k};
        if (px.z < 0.5f || px.w < 0.5f || it.color.a <= 0.0f) continue;
        if (px.z >= screen.x * 0.9f && px.w >= screen.y * 0.9f) {  // a backdrop: what is below is covered
            // A backdrop dark enough to be meant as a page of its own, yet not opaque, shows the
            // words of the page under it as ghosts. (A light dimmer over the game is meant.)
            if (it.color.a >= kGhostingAlpha && it.color.a < kOpaqueAlpha)
                for (const detail::Box& below : boxes)
                    if (const auto* t = below.object->getComponent<sky::Text>(); t && !t->displayText().empty()) {
                        out.push_back(fmt::format("{} shows {} (\"{}\") through it", it.graphic->object().path(),
                                                  below.object->path(), t->displayText()));
                        break;
                    }
            boxes.clear();
            continue;
        }
        boxes.push_back({&it.graphic->object(), px});
    }
    const float tol = 1.0f;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const detail::Box& a = boxes[i];
        const std::string pa = a.object->path();
        if (a.px.x < -tol || a.px.y < -tol || a.px.x + a.px.z > screen.x + tol || a.px.y + a.px.w > screen.y + tol)
            out.push_back(fmt::format("{} leaves the screen", pa));
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const detail::Box& b = boxes[j];
            if (detail::holds(*a.object, *b.object) || detail::holds(*b.object, *a.object)) continue;
            const sky::Object* ca = detail::controlOf(*a.object);
            if (ca && ca == detail::controlOf(*b.object)) continue;
            // Lying wholly on a plain panel drawn before it (a card under its buttons) is meant.
            if (!ca && detail::contains(a.px, b.px, tol)) continue;
            if (detail::overlap1(a.px.x, a.px.z, b.px.x, b.px.z) > tol && detail::overlap1(a.px.y, a.px.w, b.px.y, b.px.w) > tol)
                out.push_back(fmt::format("{} overlaps {}", pa, b.object->path()));
        }
        const auto* text = a.object->getComponent<sky::Text>();
        if (text && text->enabled() && text->displayText().find_first_not_of(' ') != std::string::npos) {
            // Words of two texts side by side read as one line when they nearly touch.
            const sky::Canvas* ca2 = sky::canvasOf(*a.object);
            const float ka = ca2 ? ca2->scaleFactor() : 1.0f;
            const glm::vec4 inkA = detail::inkOf(a.px, *text, font, ka);
            for (std::size_t j = 0; j < boxes.size(); ++j) {
                const detail::Box& b = boxes[j];
                if (j == i || detail::holds(*a.object, *b.object) || detail::holds(*b.object, *a.object)) continue;
                const auto* other = b.object->getComponent<sky::Text>();
                if (!other) {
                    // A picture or bar of the same page beside the words: they touch it, or run
                    // onto its edge. (What another canvas draws over them is an overlap.)
                    if (sky::canvasOf(*b.object) != ca2) continue;
                    const glm::vec2 gap = detail::gapBetween(inkA, b.px);
                    const bool on = detail::contains(b.px, inkA, 0.0f);
                    const float near = kTextToEdgeEm * text->fontSize * ka;
                    if (!on && ((gap.x < near && gap.y < 0.0f) || (gap.y < near && gap.x < 0.0f)))
                        out.push_back(fmt::format("{} (\"{}\") touches {}", pa, text->displayText(), b.object->path()));
                    continue;
                }
                if (j < i || !other->enabled() || other->displayText().empty()) continue;
                if (detail::holds(*a.object, *b.object) || detail::holds(*b.object, *a.object)) continue;
                const sky::Canvas* cb = sky::canvasOf(*b.object);
                const float kb = cb ? cb->scaleFactor() : 1.0f;
                const glm::vec4 inkB = detail::inkOf(b.px, *other, font, kb);
                const float air = kTextGapEm * std::min(text->fontSize * ka, other->fontSize * kb);
                const glm::vec2 gap = detail::gapBetween(inkA, inkB);
                // A caption ending in a colon is meant to run on into its value ("Total coins: 40").
                const std::string& first = inkA.x <= inkB.x ? text->displayText() : other->displayText();
                if (!first.empty() && first.back() == ':') continue;
                if (gap.x < air && gap.y < 0.0f)
                    out.push_back(fmt::format("{} (\"{}\") runs into {} (\"{}\")", pa, text->displayText(), b.object->path(),
                                              other->displayText()));
            }
            const sky::Canvas* c = sky::canvasOf(*a.object);
            const float k = c ? c->scaleFactor() : 1.0f;
            const glm::vec2 box = glm::vec2(a.px.z, a.px.w) / k;
            const auto [lines, widest] = detail::wrapLines(font, text->displayText(), text->fontSize, box.x, text->wrap);
            const float height = font.lineHeight(text->fontSize) * float(lines);
            if (widest > box.x + tol || height > box.y + tol)
                out.push_back(fmt::format("{}: \"{}\" needs {:.0f}x{:.0f}, its box is {:.0f}x{:.0f}", pa, text->displayText(),
                                          widest, height, box.x, box.y));
        }
        const auto* sel = a.object->getComponent<sky::Selectable>();
        const bool control = (sel && sel->interactable) || a.object->getComponent<sky::Joystick>();
        if (control && std::min(a.px.z, a.px.w) / ppdp < kMinTouchDp - 0.5f)
            out.push_back(fmt::format("{} is {:.0f}x{:.0f} dp, under {} dp", pa, a.px.z / ppdp, a.px.w / ppdp, kMinTouchDp));
    }
    return out;
}

/// Puts `world` on `screen` and runs a frame, so the layout follows it.
inline void showOn(sky::World& world, const Screen& screen) {
    world.input().screenSize = screen.pixels;
    world.input().pixelsPerDp = screen.pixelsPerDp;
    world.frame(1.0f / 60.0f);
    world.frame(1.0f / 60.0f);  // what follows the screen's shape (a cover, the HUD's places) settles
}

}  // namespace skytest
