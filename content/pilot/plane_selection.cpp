// The pop-up canvas of the pilot on foot: the free-flight panel a parked plane opens, and the plane
// selection with one entry per plane, the play, buy, ad and back buttons and the showroom drag.
#include <string>

#include "content/menus/menus.h"
#include "content/menus/menu_parts.h"
#include "content/pilot/pilot.h"
#include "content/planes/plane_shop.h"
#include "content/planes/plane_table.h"
#include "engine/core/number_format.h"
#include "engine/ui/pointer_events.h"
#include "game/cameras/CamraRotate.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"

namespace content {

using namespace content::menu_ui;

namespace {

// Gives menuButton an empty caption and adds its own label, so that text and icon can sit side by
// side. On a 250 wide button the label is 180 wide and shifted 22 to the right, while the icon is
// centred 40 from the left edge. The click is left unbound: callers fetch the sky::Button from the
// returned object and bind it.
sky::Object& captionButton(sky::Object& parent, const std::string& name, const std::string& caption, const std::string& icon,
                           glm::vec2 anchor, glm::vec2 size, glm::vec2 offset, sky::Color color) {
    sky::Object& b = node(parent, name, anchor, size, offset);
    menuButton(b, "", 30.0f, true, color);
    label(node(b, "Caption", {0.5f, 0.5f}, {size.x - 70, size.y - 10}, {22, 0}), caption, 30.0f);
    iconImage(node(b, "Icon", {0.0f, 0.5f}, {40, 40}, {40, 0}), icon);
    return b;
}

void buildFreeFlightPanel(sky::Object& canvas, GameManager& gm) {
    // Between the walking stick's corners (either hand's, on a canvas of its own) on the smallest screen.
    sky::Object& panel = roundedCard(canvas, "freeFlightPanel", {0.5f, 0.0f}, {520, 170}, {0, 110});
    gm.planeNameText = label(node(panel, "PlaneName", {0.5f, 1.0f}, {480, 50}, {0, -36}), "", 34.0f,
                             sky::TextAnchor::MiddleCenter, kGold);
    sky::Object& free = captionButton(panel, "FreeFlightBtn", "Free Flight", "plane", {0.5f, 0.0f}, {240, 76}, {-125, 55}, kButton);
    free.getComponent<sky::Button>()->onClick.bind(gm, "GetUiClick", std::string("FreeFlight"));
    sky::Object& mission = captionButton(panel, "MissionBtn", "Mission", "trophy", {0.5f, 0.0f}, {240, 76}, {125, 55}, kAccent);
    auto& missionBtn = *mission.getComponent<sky::Button>();
    missionBtn.onClick.bind(gm, "GetUiClick", std::string("Mission"));
    missionBtn.interactable = false;  // armed near a mission marker
    gm.freeFlightPanel = panel;
    gm.missionBtn = &missionBtn;
    panel.setActive(false);
}

void buildSelectionPanel(sky::Object& canvas, GameManager& gm, MenuScript& ms) {
    sky::Object& panel = filled(canvas, "planesPanel");
    // Child 0: the drag area that turns the showroom camera.
    sky::Object& drag = filled(panel, "DragArea");
    image(drag, {0.0f, 0.0f, 0.0f, 0.0f});  // invisible, yet it catches the pointer behind the buttons
    auto& events = drag.addComponent<sky::PointerEvents>();
    if (gm.dummyPlaneCam)
        if (auto* cam = gm.dummyPlaneCam->getComponent<CamraRotate>()) events.onDragEvent.bind(*cam, "Rotate");
    // Child 1: the shop's buttons.
    sky::Object& bar = filled(panel, "Buttons");
    // Right of the list, whatever the screen's width.
    label(node(bar, "Title", {0.0f, 1.0f}, {480, 64}, {600, -50}), "Choose your plane", 44.0f, sky::TextAnchor::MiddleCenter, kWhite);
    sky::Object& play = captionButton(bar, "jetPlayBtn", "PLAY", "play", {1.0f, 0.0f}, {260, 84}, {-190, 70}, kAccent);
    play.getComponent<sky::Button>()->onClick.bind(gm, "SelectPlane");
    ms.jetPlayBtn = play;
    sky::Object& buy = node(bar, "jetLockBtn", {1.0f, 0.0f}, {260, 84}, {-190, 70});
    menuButton(buy, "", 28.0f, true, {0.85f, 0.55f, 0.1f, 1.0f}).onClick.bind(gm, "jetUnlock");
    iconImage(node(buy, "Coin", {0.0f, 0.5f}, {40, 40}, {40, 0}), "coin", kGold);
    label(node(buy, "Caption", {0.5f, 1.0f}, {180, 40}, {20, -24}), "BUY", 28.0f);
    ms.jetLockPriceText = label(node(buy, "jetLockPriceText", {0.5f, 0.0f}, {180, 36}, {20, 22}), "", 26.0f);
    ms.jetLockBtn = buy;
    sky::Object& ad = captionButton(bar, "jetRewardedBtn", "Watch", "ad", {1.0f, 0.0f}, {260, 84}, {-190, 170}, kButton);
    ad.getComponent<sky::Button>()->onClick.bind(gm, "PlaneRewardedAdShow");
    ad.getComponent<sky::Button>()->clickVolume = 1.0f;
    ms.jetRewardedBtn = ad;
    sky::Object& back = captionButton(bar, "BackBtn", "Back", "left", {0.0f, 0.0f}, {180, 72}, {130, 58}, kButton);
    back.getComponent<sky::Button>()->onClick.bind(gm, "ClosePlaneSelection");
    back.getComponent<sky::Button>()->isBack = true;
    // One entry per plane: its marker and lock icon are GameManager's planeMarkers and planeLocks.
    // From the top left down to the back button, on the smallest page too.
    sky::Object& list = node(panel, "List", {0.0f, 1.0f}, {300, 430}, {190, -225});
    sky::Object& content = filled(list, "Content");
    for (int i = 0; i < kPlaneCount; ++i) {
        sky::Object& e = node(content, "Plane" + std::to_string(i), {0.5f, 1.0f}, {290, 80}, {0, -40.0f - 87.5f * i});
        image(e, kCard, kRounded);
        auto& btn = e.addComponent<sky::Button>();
        btn.clickVolume = 0.0f;
        btn.onClick.bind(gm, "PlaneSelection", i);
        // The names and prices keep clear of the selection marker on their left.
        sky::Object& name = node(e, "Name", {0.0f, 0.5f}, {196, 40}, {134, 12});
        label(name, std::string(planeTunings()[static_cast<std::size_t>(i)].name), 26.0f, sky::TextAnchor::MiddleLeft);
        sky::Object& marker = node(e, "Marker", {0.0f, 0.5f}, {14, 60}, {14, 0});
        image(marker, kWhite, kPill).raycastTarget = false;
        sky::Object& lock = node(e, "Lock", {1.0f, 0.5f}, {40, 40}, {-32, 0});
        iconImage(lock, "lock", kGold);
        const int price = kPlaneShop[static_cast<std::size_t>(i)].price;
        label(node(e, "Price", {0.0f, 0.5f}, {196, 30}, {134, -22}), price == 0 ? "Free" : sky::formatN0(price) + " coins", 20.0f,
              sky::TextAnchor::MiddleLeft, kGold);
        gm.planesBtns.emplace_back(e);
        gm.planeLocks.emplace_back(lock);
        gm.planeMarkers.emplace_back(marker.getComponent<sky::Image>());
        ms.jetPrices.push_back(price);
    }
    gm.planesPanel = panel;
    panel.setActive(false);
}

}  // namespace

// The canvas and both of its panels are switched off separately, so a panel shows once both it and
// the canvas are active.
void buildPlaneSelection(sky::World& world, GameManager& gm, MenuScript& ms) {
    sky::Object& canvas = pageCanvas(world, "canvasUI", kInGameCanvasOrder);
    buildFreeFlightPanel(canvas, gm);
    buildSelectionPanel(canvas, gm, ms);
    canvas.setActive(false);
    gm.canvasUI = canvas;
}

}  // namespace content
