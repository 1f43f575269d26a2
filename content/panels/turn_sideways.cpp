/*
 * Builds a canvas with one opaque page, hidden at first, and hands that page with a width limit to
 * the cover component that shows it.
 */
#include "content/panels/turn_sideways.h"

#include "content/panels/ui_parts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/narrow_screen_cover.h"

namespace content {

sky::Object& buildTurnSideways(sky::World& world) {
    sky::Object& canvas = world.createObject("canvasTurnSideways");
    auto& c = canvas.addComponent<sky::Canvas>();
    c.sortOrder = kTurnSidewaysCanvasOrder;
    // At this scale the 400-unit text box is at least 300 dp wide.
    c.minDpPerUnit = 0.75f;
    // Opaque and catching every touch: nothing of the game shows or answers until it is turned.
    sky::Object& page = ui::filled(canvas, "Page");
    ui::image(page, {0.05f, 0.08f, 0.12f, 1.0f});
    ui::image(ui::node(page, "Icon", {0.5f, 0.5f}, {120, 120}, {0, 110}), ui::kWhite, "icon/plane").raycastTarget = false;
    ui::label(ui::node(page, "Text", {0.5f, 0.5f}, {400, 120}, {0, -40}), "Turn your phone sideways to fly", 34.0f);
    page.setActive(false);
    // The cover sits on the canvas, which stays active, not on the page switched off above.
    auto& cover = canvas.addComponent<sky::NarrowScreenCover>();
    cover.cover = page;
    cover.minUprightWidthDp = kMinUprightWidthDp;
    return canvas;
}

}  // namespace content
