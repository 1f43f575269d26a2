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
    {"small window 640x360", {640, 360}, 1.0f},
};

inline constexpr float kMinTouchDp = 48.0f;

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
        if (const auto* text = a.object->getComponent<sky::Text>(); text && text->enabled()) {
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
}

}  // namespace skytest
