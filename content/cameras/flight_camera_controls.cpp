#include "content/cameras/flight_camera_controls.h"

#include "content/cameras/camera_rigs.h"
#include "content/cameras/camera_tuning.h"
#include "content/hud/hud_sprites.h"
#include "content/panels/ui_parts.h"
#include "engine/input/action_binding.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_events.h"
#include "game/cameras/AirCraftCam.h"
#include "game/cameras/CameraMultiTarget.h"
#include "game/cameras/ChaseCamSwitch.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "game/replay/GhostPlane.h"

namespace content {

namespace {

const sky::Color kButton{0.15f, 0.22f, 0.3f, 0.85f};
// Fully transparent, yet it catches the pointer: the area behind every control.
const sky::Color kInvisible{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

sky::Object& buildFlightCameraControls(sky::World& world, GameManager& gm, sky::Object& canvasPlane) {
    const ChaseCamTuning& t = kChaseCamTuning;
    sky::Object& root = world.createObject("chaseCam");
    auto& choice = root.addComponent<ChaseCamSwitch>();
    sky::Object& camObj = world.createObject("Camera", &root);
    addViewCamera(camObj, t.fieldOfView, t.nearClip, t.farClip);
    auto& chase = camObj.addComponent<AirCraftCam>();
    chase.targetHeight = t.targetHeight;
    chase.distance = t.distance;
    chase.minDistance = t.minDistance;
    chase.maxDistance = t.maxDistance;
    chase.rotationDampening = t.rotationDampening;
    chase.zoomDampening = t.zoomDampening;
    chase.offsetFromWall = t.offsetFromWall;
    camObj.setActive(false);
    choice.chaseCam = &camObj;
    if (gm.orbitFraming) choice.orbitLens = gm.orbitFraming->object().getComponent<sky::Camera>();

    // Behind every control: dragging empty screen swings the orbit camera around the plane.
    sky::Object& drag = ui::filled(canvasPlane, "DragArea");
    drag.setSiblingIndex(0);
    ui::image(drag, kInvisible);
    auto& events = drag.addComponent<sky::PointerEvents>();
    if (CameraMultiTarget* orbit = gm.orbitFraming.get()) {
        events.onPointerDownEvent.bind(*orbit, "beginDragUI");
        events.onPointerUpEvent.bind(*orbit, "endDragUI");
    }
    drag.addComponent<sky::ActionBinding>("Look");  // the gamepad's right stick holds the area

    // Under the readouts, left of the minimap: orbit or chase camera.
    sky::Object& button = ui::node(canvasPlane, "CameraButton", {1.0f, 1.0f}, {80, 64}, {-282, -106});
    ui::image(button, kButton, kHudPill);
    button.addComponent<sky::Button>().onClick.bind(choice, "SwitchCamera");
    ui::image(ui::node(button, "Icon", {0.5f, 0.5f}, {40, 40}), ui::kWhite, "icon/camera").raycastTarget = false;
    button.addComponent<sky::ActionBinding>("Camera");
    return root;
}

void addCameraChoiceToPause(sky::World& world, const MenuScript& menu) {
    sky::Object* card = menu.pausePanel ? menu.pausePanel->find("Card") : nullptr;
    // Found by path, so buildFlightCameraControls must have run in this world first.
    sky::Object* root = world.find("/chaseCam");
    auto* choice = root ? root->getComponent<ChaseCamSwitch>() : nullptr;
    // With no pause panel, card or switch the menu is left as it is, without an error. Each
    // successful call adds another button, so call it once per menu.
    if (!card || !choice) return;
    sky::Object& button = ui::node(*card, "CameraBtn", {1.0f, 0.5f}, {76, 76}, {-70, -50});
    ui::image(button, ui::kButton, "panel");
    button.addComponent<sky::Button>().onClick.bind(*choice, "SwitchCamera");
    ui::image(ui::node(button, "Icon", {0.5f, 0.5f}, {44, 44}), ui::kWhite, "icon/plane").raycastTarget = false;
}

void addGhostSwitchToPause(const MenuScript& menu, GhostPlane& ghost) {
    sky::Object* card = menu.pausePanel ? menu.pausePanel->find("Card") : nullptr;
    if (!card) return;
    // In the top corner above the sound button: the best run's ghost on or off.
    sky::Object& button = ui::node(*card, "GhostBtn", {1.0f, 1.0f}, {76, 76}, {-70, -55});
    ui::image(button, ui::kButton, "panel");
    button.addComponent<sky::Button>().onClick.bind(ghost, "SwitchGhost");
    // A small plane over its name, so it does not read as the camera button's plane.
    auto& icon = ui::image(ui::node(button, "Icon", {0.5f, 0.5f}, {30, 30}, {0, 12}), ui::kWhite, "icon/plane");
    icon.raycastTarget = false;
    ui::label(ui::node(button, "Caption", {0.5f, 0.5f}, {72, 26}, {0, -20}), "Ghost", 18.0f).raycastTarget = false;
    ghost.switchIcon = icon;
}

}  // namespace content
