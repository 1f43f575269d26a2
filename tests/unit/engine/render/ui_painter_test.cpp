// The UI painter draws a widget turned about z round its pivot, its children with it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/icons.h"
#include "engine/render/render_system.h"
#include "engine/render/text_layout.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

using namespace sky;

namespace {

// The bounds of the vertices from `first` to `last`: x0, y0, x1, y1.
glm::vec4 bounds(const DrawList2D& d, std::size_t first, std::size_t last) {
    glm::vec4 b{1e9f, 1e9f, -1e9f, -1e9f};
    for (std::size_t i = first; i < last; ++i) {
        const glm::vec2 p = d.vertices()[i].position;
        b = {std::min(b.x, p.x), std::min(b.y, p.y), std::max(b.z, p.x), std::max(b.w, p.y)};
    }
    return b;
}

}  // namespace

TEST(UiPainter, TurnsAWidgetAndItsChildrenAboutItsPivot) {
    World w;
    w.input().screenSize = {1280, 720};
    auto& ui = w.addSystem(std::make_unique<UiSystem>(w));
    auto& rs = w.addSystem(std::make_unique<RenderSystem>(w));
    Object& canvas = w.createObject("C");
    canvas.addComponent<Canvas>();
    // A 200x40 bar centred at (400, 300), and a 20x20 square at its right end.
    Object& bar = w.createObject("Bar", &canvas);
    bar.addComponent<RectTransform>().place({0, 0}, {200, 40}, {400, 300});
    bar.addComponent<Image>();
    Object& tip = w.createObject("Tip", &bar);
    tip.addComponent<RectTransform>().place({1.0f, 0.5f}, {20, 20}, {-10, 0});
    tip.addComponent<Image>();
    w.frame(1.0f / 60.0f);
    TextLayoutCache layouts;
    IconCache icons;
    auto paint = [&] {
        DrawList2D d;
        paintUi(d, ui, rs, layouts, icons);
        return d;
    };
    const DrawList2D flat = paint();
    ASSERT_EQ(flat.vertices().size(), 8u);  // two quads
    const float edge = 1.01f;  // a shape's quad carries a pixel of edge softening
    const glm::vec4 b0 = bounds(flat, 0, 4);
    EXPECT_NEAR(b0.x, 300, edge);
    EXPECT_NEAR(b0.w, 320, edge);

    // A quarter turn anticlockwise: the bar stands upright about its centre, the tip goes on top.
    bar.transform().setLocalEulerAngles({0, 0, 90});
    w.frame(1.0f / 60.0f);
    const DrawList2D turned = paint();
    ASSERT_EQ(turned.vertices().size(), 8u);
    const glm::vec4 b = bounds(turned, 0, 4), t = bounds(turned, 4, 8);
    EXPECT_NEAR(b.x, 380, edge);
    EXPECT_NEAR(b.z, 420, edge);
    EXPECT_NEAR(b.y, 200, edge);
    EXPECT_NEAR(b.w, 400, edge);
    EXPECT_NEAR((t.x + t.z) * 0.5f, 400, 0.01f);
    EXPECT_NEAR((t.y + t.w) * 0.5f, 390, 0.01f);
    // Each corner is its flat place turned about the pivot (400, 300).
    for (std::size_t i = 0; i < 8; ++i) {
        const glm::vec2 p = flat.vertices()[i].position - glm::vec2(400, 300);
        const glm::vec2 q = turned.vertices()[i].position - glm::vec2(400, 300);
        EXPECT_NEAR(q.x, -p.y, 0.01f);
        EXPECT_NEAR(q.y, p.x, 0.01f);
    }
    // The rounded shapes keep shading from their own centre, so they turn whole.
    EXPECT_EQ(turned.vertices()[0].uv, flat.vertices()[0].uv);
}
