#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/narrow_screen_cover.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace sky;
using uitest::UiFixture;

namespace {
void expectRect(const Rect& r, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}
}  // namespace

using Layout = UiFixture;

TEST_F(Layout, AnchorsPivotSizeAndOffset) {
    auto& corner = world.createObject("Corner", &canvas);
    auto& rt = corner.addComponent<RectTransform>();
    rt.place({1, 1}, {200, 100}, {-10, -10}, {1, 1});  // top-right, 10 units in
    expectRect(rt.rect(), {1070, 610}, {200, 100});

    auto& fill = world.createObject("Fill", &corner);
    auto& frt = fill.addComponent<RectTransform>();
    frt.stretch(20);
    expectRect(frt.rect(), {1090, 630}, {160, 60});

    // Anchors spanning part of the parent, plus extra size and an offset.
    frt.anchorMin = {0, 0.5f};
    frt.anchorMax = {0.5f, 1};
    frt.sizeDelta = {10, 0};
    frt.anchoredPosition = {5, 0};
    expectRect(frt.rect(), {1070 - 5 + 5, 660}, {110, 50});

    // The transform's local position adds an offset; its scale scales about the pivot, children too.
    corner.transform().setLocalScale({0.5f, 0.5f, 1});
    expectRect(rt.rect(), {1170, 660}, {100, 50});
    corner.transform().setLocalScale({1, 1, 1});
    corner.transform().setLocalPosition({-100, 0, 0});
    expectRect(rt.rect(), {970, 610}, {200, 100});

    // An object without a RectTransform is a plain group sharing its parent's rect.
    auto& group = world.createObject("Group", &canvas);
    auto& inGroup = world.createObject("InGroup", &group);
    auto& g = inGroup.addComponent<RectTransform>();
    g.stretch();
    expectRect(g.rect(), {0, 0}, {1280, 720});
}

TEST_F(Layout, ReferenceCanvasScalesToTheScreen) {
    auto& rt = world.createObject("TopRight", &canvas).addComponent<RectTransform>();
    rt.place({1, 1}, {100, 100}, {0, 0}, {1, 1});
    const Canvas& c = *canvas.getComponent<Canvas>();
    struct Case {
        glm::vec2 screen;
        float scale;
    };
    for (const Case& k : {Case{{1280, 720}, 1.0f}, Case{{2560, 1440}, 2.0f}, Case{{640, 360}, 0.5f},
                          Case{{1920, 720}, std::sqrt(1.5f)}, Case{{2340, 1080}, std::sqrt(2340.0f / 1280 * 1.5f)}}) {
        world.input().screenSize = k.screen;
        EXPECT_NEAR(c.scaleFactor(), k.scale, 1e-4f) << k.screen.x;
        // Whatever the screen, the top-right widget touches the top-right corner of the screen.
        const glm::vec2 corner = c.canvasToScreen(rt.rect().max());
        EXPECT_NEAR(corner.x, k.screen.x, 1e-2f);
        EXPECT_NEAR(corner.y, k.screen.y, 1e-2f);
        EXPECT_NEAR(c.screenToCanvas(k.screen).x, c.size().x, 1e-2f);
    }
    EXPECT_EQ(Canvas::scaleFor({0, 0}, {1280, 720}, 0.5f), 1.0f);  // a window being minimised
}

TEST_F(Layout, HitOnlyWhereVisibleActiveAndOnTop) {
    auto& a = widget("A", {400, 300}, {200, 200});
    auto& b = widget("B", {500, 300}, {200, 200});  // later sibling: drawn over A
    const glm::vec2 overlap{450, 300}, onlyA{320, 300}, onlyB{580, 300}, nothing{100, 600};
    EXPECT_EQ(ui.hitTest(overlap), &b);
    EXPECT_EQ(ui.hitTest(onlyA), &a);
    EXPECT_EQ(ui.hitTest(onlyB), &b);
    EXPECT_EQ(ui.hitTest(nothing), nullptr);

    b.getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui.hitTest(overlap), &a);
    b.getComponent<Image>()->raycastTarget = true;
    b.getComponent<Image>()->setEnabled(false);
    EXPECT_EQ(ui.hitTest(overlap), &a);
    b.getComponent<Image>()->setEnabled(true);
    b.setActive(false);
    EXPECT_EQ(ui.hitTest(overlap), &a);
    b.setActive(true);

    // A child of an inactive parent is not hit even though it is active itself.
    auto& panel = world.createObject("Panel", &canvas);
    auto& child = widget("Child", {450, 300}, {50, 50}, &panel);
    EXPECT_EQ(ui.hitTest(overlap), &child);
    panel.setActive(false);
    EXPECT_EQ(ui.hitTest(overlap), &b);

    // A canvas with a higher sort order covers one that comes earlier in the scene.
    auto& top = world.createObject("Top");
    top.addComponent<Canvas>().sortOrder = 5;
    auto& cover = widget("Cover", {450, 300}, {10, 10}, &top);
    EXPECT_EQ(ui.hitTest(overlap), &cover);
    canvas.getComponent<Canvas>()->sortOrder = 10;
    EXPECT_EQ(ui.hitTest(overlap), &b);

    // The draw list runs back to front in the same order.
    std::vector<std::string> order;
    for (const auto& item : ui.drawList()) order.push_back(item.graphic->object().name);
    EXPECT_EQ(order, (std::vector<std::string>{"Cover", "A", "B"}));

    // Hits follow the screen size through the canvas scale.
    world.input().screenSize = {2560, 1440};
    EXPECT_EQ(ui.hitTest(overlap * 2.0f), &b);
}

TEST_F(Layout, MinimumDpPerUnitAndSafeArea) {
    auto& c = *canvas.getComponent<Canvas>();
    auto& corner = world.createObject("Corner", &canvas);
    auto& rt = corner.addComponent<RectTransform>();
    rt.place({1, 0}, {100, 64}, {0, 0}, {1, 0});  // bottom right
    struct Case {
        glm::vec2 screen;
        float pixelsPerDp;
        float minDp;
        float scale;  // pixels per unit
        bool fitReference = false;
    };
    const Case cases[] = {
        {{1280, 720}, 1.0f, 0.75f, 1.0f},            // the reference: fits as it is
        {{640, 360}, 1.0f, 0.75f, 0.75f},            // a small window: not below 0.75 dp a unit
        {{2340, 1080}, 2.625f, 0.75f, 1.96875f},     // a dense phone
        {{2340, 1080}, 2.625f, 0.0f, std::sqrt(2340.0f / 1280.0f * 1.5f)},  // no minimum: the fit
        // Fitting the whole reference: 4:3 gains height, 19.5:9 width, neither loses any.
        {{960, 720}, 1.0f, 0.0f, 0.75f, true},
        {{1560, 720}, 1.0f, 0.0f, 1.0f, true},
        {{640, 360}, 1.0f, 0.75f, 0.75f, true},     // the minimum still holds
    };
    for (const Case& k : cases) {
        world.input().screenSize = k.screen;
        world.input().pixelsPerDp = k.pixelsPerDp;
        c.minDpPerUnit = k.minDp;
        c.fitReference = k.fitReference;
        EXPECT_NEAR(c.scaleFactor(), k.scale, 1e-3f) << k.screen.x << "x" << k.screen.y;
        EXPECT_NEAR(c.size().x, k.screen.x / k.scale, 0.05f);
        expectRect(rt.rect(), {k.screen.x / k.scale - 100, 0}, {100, 64});
    }
    // The safe area moves the corner in by the insets (pixels) and the margin (units).
    world.input().screenSize = {1280, 720};
    world.input().pixelsPerDp = 1.0f;
    world.input().safeAreaInsets = {40, 10, 60, 0};  // left, bottom, right, top
    c.useSafeArea = true;
    c.safeMargin = 12;
    expectRect(rt.rect(), {1280 - 60 - 12 - 100, 10 + 12}, {100, 64});
    c.useSafeArea = false;
    expectRect(rt.rect(), {1180, 0}, {100, 64});
}

// A phone held upright is covered and its game time held; turned back, or on a window or tablet
// wide enough upright, the game shows and time runs as it did (a pause stays a pause).
TEST_F(Layout, NarrowUprightScreenIsCoveredAndTimeHeld) {
    sky::Object& page = widget("Page", {640, 360}, {1280, 720});
    page.setActive(false);
    auto& cover = canvas.addComponent<sky::NarrowScreenCover>();
    cover.cover = page;
    cover.minUprightWidthDp = 600.0f;
    struct Case {
        glm::vec2 screen;
        float pixelsPerDp;
        float timeScaleBefore;
        bool covered;
    };
    const Case cases[] = {
        {{1170, 2532}, 3.0f, 1.0f, true},    // a phone upright
        {{2532, 1170}, 3.0f, 1.0f, false},   // the same phone turned
        {{720, 1280}, 1.0f, 1.0f, false},    // a window upright, 720 dp across
        {{1536, 2048}, 2.0f, 1.0f, false},   // a tablet upright, 768 dp across
        {{390, 844}, 1.0f, 0.0f, true},      // paused, then held upright
    };
    for (const Case& c : cases) {
        world.time().timeScale = c.timeScaleBefore;
        world.input().screenSize = c.screen;
        world.input().pixelsPerDp = c.pixelsPerDp;
        frame();
        EXPECT_EQ(cover.covering(), c.covered) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(page.activeSelf(), c.covered);
        EXPECT_EQ(world.time().timeScale, c.covered ? 0.0f : c.timeScaleBefore);
        world.input().screenSize = {1280, 720};
        world.input().pixelsPerDp = 1.0f;
        frame();
        EXPECT_FALSE(cover.covering());
        EXPECT_EQ(world.time().timeScale, c.timeScaleBefore) << "time given back as it was";
    }
}
