/*
 * Sets up the edge of the flying area in the scene. buildWorldBounds copies the airport layout's
 * radii, turn numbers and land rectangle into a WorldBounds component, then builds a canvas
 * holding a red box with a line of text, and gives the component a pointer to that box. The box
 * starts switched off.
 */
#include "content/airport/world_bounds.h"

#include "content/airport/airport_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/gameplay/WorldBounds.h"

namespace content {

namespace {
// The warning's box (canvas units): across the middle of the screen, above the plane, clear of
// the HUD's corners and of the banners at the top and bottom edges.
constexpr glm::vec2 kWarningSize{560.0f, 64.0f};
constexpr glm::vec2 kWarningOffset{0.0f, 150.0f};
constexpr float kWarningFontSize = 26.0f;
}  // namespace

sky::Object& buildWorldBounds(sky::World& world) {
    const AirportLayout& a = kAirportLayout;
    sky::Object& root = world.createObject("WorldBounds");
    auto& bounds = root.addComponent<WorldBounds>();
    bounds.warnRadius = a.boundaryWarn;
    bounds.turnRadius = a.boundaryTurn;
    bounds.turnRate = a.boundaryTurnRate;
    bounds.widestTurn = a.boundaryWidestTurn;
    bounds.seaLevel = a.seaLevel;
    bounds.groundLevel = 0.0f;
    // The land as a rectangle: west edge and lower z first, then east edge and upper z, symmetric
    // about z = 0. A half depth of 100 would span z from -100 to 100.
    bounds.island = {a.landWest, -a.landHalfDepth, a.landEast, a.landHalfDepth};

    sky::Object& canvas = world.createObject("canvasBounds");
    auto& c = canvas.addComponent<sky::Canvas>();
    c.sortOrder = 5;
    c.useSafeArea = true;
    sky::Object& box = world.createObject("BoundsWarning", &canvas);
    box.addComponent<sky::RectTransform>().place({0.5f, 0.5f}, kWarningSize, kWarningOffset);
    auto& img = box.addComponent<sky::Image>();
    img.sprite = "panel";
    img.color = {0.45f, 0.08f, 0.05f, 0.88f};
    // Neither the box nor its text takes the pointer, so the warning cannot block a press meant
    // for what lies under it.
    img.raycastTarget = false;
    sky::Object& line = world.createObject("Text", &box);
    line.addComponent<sky::RectTransform>().stretch(8.0f);
    auto& t = line.addComponent<sky::Text>("Leaving the flying area: turn back");
    t.fontSize = kWarningFontSize;
    t.alignment = sky::TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    box.setActive(false);
    bounds.warning = &box;
    return root;
}

}  // namespace content
