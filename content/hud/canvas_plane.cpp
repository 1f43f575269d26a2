#include "content/hud/canvas_plane.h"

#include <string>

#include <fmt/format.h>

#include "content/hud/hud_sprites.h"
#include "content/panels/ui_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/input/action_binding.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/aircraft/JoystickManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlaneHud.h"
#include "game/menus/PlayerSettings.h"
#include "game/menus/MenuScript.h"

namespace content {

namespace {

using ui::filled;
using ui::image;
using ui::kWhite;
using ui::label;
using ui::node;

const sky::Color kPanel{0.05f, 0.08f, 0.12f, 0.55f};
const sky::Color kHint{0.05f, 0.08f, 0.12f, 0.85f};
const sky::Color kStartCard{0.05f, 0.08f, 0.12f, 1.0f};
const sky::Color kOutline{0.05f, 0.07f, 0.1f, 0.95f};
const sky::Color kGoldText{1.0f, 0.85f, 0.35f, 1.0f};
const sky::Color kButton{0.15f, 0.22f, 0.3f, 0.85f};
const sky::Color kEngineOff{1.0f, 0.0f, 0.0f, 1.0f};

// Corners of the canvas.
constexpr glm::vec2 kBottomLeft{0, 0}, kBottomRight{1, 0}, kTopLeft{0, 1}, kTopRight{1, 1};

// A control anchored at a corner of `parent` (its pivot on that corner), moved by `offset`.
sky::Object& corner(sky::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    sky::Object& o = node(parent, name, anchor, size, offset);
    o.getComponent<sky::RectTransform>()->pivot = anchor;
    return o;
}

// Sprites of the UI painter: rounded panels, pills, circles and the procedural icons.
constexpr const char* kPanelSprite = "panel";
constexpr const char* kPill = "round";
constexpr const char* kCircle = "circle";

// An icon filling the upper part of a button, drawn over its background.
void icon(sky::Object& parent, const std::string& name, glm::vec2 size, glm::vec2 offset) {
    image(node(parent, "Icon", {0.5f, 0.5f}, size, offset), kWhite, "icon/" + name).raycastTarget = false;
}

// A pill button with a caption; the caption is its last child.
sky::Button& button(sky::Object& o, const std::string& caption, float fontSize = 22.0f, sky::Color c = kButton) {
    image(o, c, kHudPill);
    auto& b = o.addComponent<sky::Button>();
    label(filled(o, "Text"), caption, fontSize);
    return b;
}

// The cockpit buttons play their own click through GameManager; the widget stays quiet.
sky::Button& quietButton(sky::Object& o, const std::string& caption, float fontSize = 22.0f) {
    sky::Button& b = button(o, caption, fontSize);
    b.clickVolume = 0.0f;
    return b;
}

// Stick, throttle, engine, gear, brake, map and exit: the controls that fly the plane.
void buildFlightControls(sky::Object& canvas, GameManager& gm, JoystickManager& joysticks, PlaneHud& hud) {
    const HudLayout& L = kHudLayout;
    // Stick, bottom left.
    sky::Object& stick = corner(canvas, "Joystick", kBottomLeft, {L.stick, L.stick}, {0, 0});
    image(stick, {1, 1, 1, 0.18f}, kCircle);
    image(filled(stick, "Rim"), {1, 1, 1, 0.45f}, "ring").raycastTarget = false;
    auto& joy = stick.addComponent<sky::Joystick>();
    joy.deadZone = 0.05f;
    joy.arrowKeys = true;
    sky::Object& knob = node(stick, "Handle", {0.5f, 0.5f}, {L.stick * 0.4f, L.stick * 0.4f}, {0, 0});
    image(knob, {1, 1, 1, 0.6f}, kCircle).raycastTarget = false;
    joy.background = stick.getComponent<sky::RectTransform>();
    joy.handle = knob.getComponent<sky::RectTransform>();
    stick.addComponent<sky::ActionBinding>();  // arrows / WASD, a gamepad's left stick

    // Throttle, bottom right: 0 closed .. 1 full, raised by half its handle so a closed throttle's
    // handle stays on screen. The handle has a dark rim so it reads over white runway paint.
    sky::Object& throttle = corner(canvas, "ThrottleSlider", kBottomRight, L.throttle, {0, 15});
    image(throttle, kPanel, kHudPill);
    auto& slider = throttle.addComponent<sky::Slider>();
    slider.direction = sky::Slider::Direction::BottomToTop;
    sky::Object& fill = node(throttle, "Fill", {0.5f, 0.0f}, {L.throttle.x * 0.5f, 0}, {0, 0});
    fill.getComponent<sky::RectTransform>()->anchorMax = {0.5f, 0.0f};
    image(fill, {0.95f, 0.6f, 0.1f, 0.9f}, kPill).raycastTarget = false;
    sky::Object& handle = node(throttle, "Handle", {0.5f, 0.0f}, {L.throttle.x, 30}, {0, 0});
    image(handle, kOutline, kPill).raycastTarget = false;
    image(filled(handle, "Face", 4), kWhite, kPill).raycastTarget = false;
    slider.fillRect = fill.getComponent<sky::RectTransform>();
    slider.handleRect = handle.getComponent<sky::RectTransform>();
    // Its caption on a dark pill, readable over the runway's white paint.
    sky::Object& caption = node(throttle, "Label", {0.5f, 1.0f}, {L.throttle.x + 20, 28}, {0, 34});
    image(caption, kHint, kHudPill).raycastTarget = false;
    label(filled(caption, "Text"), "THROTTLE", 16);
    throttle.addComponent<sky::ActionBinding>().rate = 0.5f;  // PageUp / PageDown, the triggers
    slider.onValueChanged.bind(gm, "ThrottleValue");  // the quick levels' release of a held plane

    // Engine: hold to start, press to stop. The hold hint sits right above it, under no other control.
    const glm::vec2 enginePos{-(L.throttle.x + L.gap), 0};
    sky::Object& engine = corner(canvas, "EngineButton", kBottomRight, {L.engine, L.engine}, enginePos);
    auto& engImg = image(engine, kEngineOff, kCircle);
    auto& engBtn = engine.addComponent<sky::Button>();
    icon(engine, "engine", {L.engine * 0.4f, L.engine * 0.4f}, {0, L.engine * 0.12f});
    label(node(engine, "Text", {0.5f, 0.5f}, {L.engine - 10, 26}, {0, -L.engine * 0.25f}), "ENGINE", 16);
    engBtn.onPointerDownEvent.bind(gm, "OnEngineStartPointerDown");
    engBtn.onPointerUpEvent.bind(gm, "OnEngineStartPointerUp");
    engine.addComponent<sky::ActionBinding>("Engine");  // hold E
    sky::Object& hold = node(engine, "HoldFor", {0.5f, 1.0f}, L.holdFor, {0, L.gap + L.holdFor.y * 0.5f});
    image(hold, kHint, kHudPanel).raycastTarget = false;
    label(node(hold, "Hint", {0.5f, 1.0f}, {L.holdFor.x, 28}, {0, -18}), "Hold for", 18);
    auto& countdown = label(node(hold, "Countdown", {0.5f, 0.0f}, {L.holdFor.x, 44}, {0, 26}), "3", 34);
    hold.setActive(false);

    // Gear and brake, left of the engine. The shown gear button tells the gear's state; its
    // "Retractable" mark shows a folding gear (a fixed gear shows the button disabled, see PlaneHud).
    const float leftOfEngine = enginePos.x - L.engine - L.gap;
    sky::Object& gearOn = corner(canvas, "GearOn", kBottomRight, L.wideButton, {leftOfEngine, L.wideButton.y + L.gap});
    image(gearOn, kButton, kHudPill);
    auto& gearOnBtn = gearOn.addComponent<sky::Button>();
    sky::Object& foldsMark = node(gearOn, "Retractable", {1.0f, 1.0f}, {14, 14}, {-16, -14});
    image(foldsMark, {0.2f, 0.9f, 0.3f, 1.0f}, kCircle).raycastTarget = false;
    sky::Object& gearCaption = filled(gearOn, "Text", 6);
    label(gearCaption, "GEAR DOWN", 18);
    gearOnBtn.onClick.bind(gm, "ChangeGears");
    gearOn.addComponent<sky::ActionBinding>("Gear");
    sky::Object& gearOff = corner(canvas, "GearOff", kBottomRight, L.wideButton, {leftOfEngine, L.wideButton.y + L.gap});
    image(gearOff, kButton, kHudPill);
    gearOff.addComponent<sky::Button>().onClick.bind(gm, "ChangeGears");
    label(filled(gearOff, "Text", 6), "GEAR UP", 18);
    gearOff.addComponent<sky::ActionBinding>("Gear");
    gearOff.setActive(false);

    sky::Object& brake = corner(canvas, "Brake", kBottomRight, L.wideButton, {leftOfEngine, 0});
    button(brake, "BRAKE", 18).onClick.bind(gm, "applyBreaks");
    brake.addComponent<sky::ActionBinding>("Brake");

    // Map, top right under the pause button: a folded map with a pin.
    sky::Object& mapBtn = corner(canvas, "MapButton", kTopRight, L.button, {0, -(L.button.y + L.gap)});
    button(mapBtn, "").onClick.bind(gm, "OnMapClick");
    icon(mapBtn, "map", {L.button.x * 0.6f, L.button.y * 0.6f}, {0, 0});
    mapBtn.addComponent<sky::ActionBinding>("Map");

    // Leaving the plane (shown at rest), above the gear button.
    sky::Object& exitBtn = corner(canvas, "ExitButton", kBottomRight, L.exitButton, {leftOfEngine, 2 * (L.wideButton.y + L.gap)});
    button(exitBtn, "EXIT PLANE", 18).onClick.bind(gm, "ExitFromPlane");
    exitBtn.setActive(false);

    hud.flightControls = {&stick, &throttle, &engine, &brake, &gearOn, &gearOff};
    gm.objectsToHide = {&stick, &throttle, &engine, &brake};
    gm.engImg = &engImg;
    gm.holdForImg = &hold;
    gm.enginebtnDownText = &countdown;
    gm.gearOnBtn = &gearOn;
    gm.gearFoldsMark = &foldsMark;
    hud.gearCaption = &gearCaption;
    gm.gearOffBtn = &gearOff;
    gm.EnterExitAeroplaneBtn = &exitBtn;
    joysticks.variableJoyStick = &joy;
    joysticks.throttleSlider = &slider;
}

// The checklist with its switches, the mission's task line under it, and the tab it folds into.
void buildChecklist(sky::Object& canvas, GameManager& gm, PlaneHud& hud) {
    const HudLayout& L = kHudLayout;
    // Checklist, top left: a row per item, each row's button beside its state; three lamp
    // switches count the lights up, "Off" counts them down. It folds to a tab once done.
    const float rowW = L.checklistWidth - 2 * L.pad;
    const float rows = 3;
    const glm::vec2 listSize{L.checklistWidth, rows * L.button.y + (rows - 1) * L.rowGap + 2 * L.pad};
    sky::Object& checklist = corner(canvas, "Checklist", kTopLeft, listSize, {0, 0});
    // The dark backing holds only the captions and states; the buttons carry their own, so
    // no pixel is blended twice.
    const float backing = L.pad + L.captionWidth + L.valueWidth;
    image(corner(checklist, "Backing", kTopLeft, {backing, listSize.y}, {0, 0}), kPanel, kHudPanel).raycastTarget = false;
    struct Row {
        const char* name;
        const char* caption;
        const char* op;
        const char* button;
    };
    const Row rowsDef[3] = {{"SeatBelt", "Seat belt", "FastenSeatBelt", "Fasten"},
                            {"Doors", "Doors", "DoorsClosed", "Close"},
                            {"Lights", "Lights", "", ""}};
    sky::Object* texts[3] = {};
    std::vector<sky::Ref<sky::Object>> switches;
    for (int i = 0; i < 3; ++i) {
        const float y = -L.pad - float(i) * (L.button.y + L.rowGap);
        sky::Object& row = node(checklist, rowsDef[i].name, {0.5f, 1.0f}, {rowW, L.button.y}, {0, y - L.button.y * 0.5f});
        label(node(row, "Caption", {0.0f, 0.5f}, {L.captionWidth, L.button.y}, {L.captionWidth * 0.5f, 0}), rowsDef[i].caption,
              20, sky::TextAnchor::MiddleLeft);
        sky::Object& value = node(row, "Value", {0.0f, 0.5f}, {L.valueWidth, L.button.y}, {L.captionWidth + L.valueWidth * 0.5f, 0});
        label(value, "No", 20, sky::TextAnchor::MiddleLeft, kGoldText);
        texts[i] = &value;
        const float firstButton = L.captionWidth + L.valueWidth;
        if (*rowsDef[i].op) {
            const float w = L.wideButton.x;
            sky::Object& b = node(row, "Button", {0.0f, 0.5f}, {w, L.button.y}, {firstButton + L.rowGap + w * 0.5f, 0});
            quietButton(b, rowsDef[i].button, 18).onClick.bind(gm, rowsDef[i].op);
            switches.emplace_back(b);
            continue;
        }
        // The lights row holds its four switches.
        const float w = (rowW - firstButton - 3 * L.lampGap) / 4;
        for (int k = 0; k < 4; ++k) {
            const bool isOff = k == 3;
            sky::Object& b = node(row, isOff ? std::string("LightsOff") : fmt::format("Light{}", k + 1), {0.0f, 0.5f},
                                  {w, L.button.y}, {firstButton + (w + L.lampGap) * float(k) + w * 0.5f, 0});
            sky::Button& btn = quietButton(b, isOff ? std::string("Off") : fmt::format("L{}", k + 1), 18);
            if (isOff) {
                btn.onClick.bind(gm, "LightsOff");
            } else {
                btn.onClick.bind(gm, "PlaneLightsFunc", k);
                btn.onClick.bind(gm, "LightsOn");
                if (k < 3) switches.emplace_back(b);
            }
        }
    }
    // The mission's task line under the checklist: the level's star, "1/1" once taken (shown in
    // missions only; the checklist folding leaves it where it is). Nothing to touch, so it is a
    // thin line: on the shortest screen it must end above the stick.
    const float taskH = L.taskLine;
    sky::Object& tasks = corner(canvas, "MissionTasks", kTopLeft, {backing, taskH}, {0, -(listSize.y + L.rowGap)});
    image(tasks, kPanel, kHudPanel).raycastTarget = false;
    label(node(tasks, "Caption", {0.0f, 0.5f}, {L.captionWidth, taskH}, {L.pad + L.captionWidth * 0.5f, 0}), "Star", 20,
          sky::TextAnchor::MiddleLeft);
    auto& starLine = label(node(tasks, "Value", {0.0f, 0.5f}, {L.valueWidth, taskH},
                                {L.pad + L.captionWidth + L.valueWidth * 0.5f, 0}),
                           "0/1", 20, sky::TextAnchor::MiddleLeft, kGoldText);
    tasks.setActive(false);

    // The folded checklist: one tab that opens the list again.
    sky::Object& tab = corner(canvas, "ChecklistDone", kTopLeft, L.wideButton, {0, 0});
    image(tab, kButton, kHudPill);
    auto& tabBtn = tab.addComponent<sky::Button>();
    label(filled(tab, "Text", 6), "CHECKLIST", 16);
    image(node(tab, "Done", {1.0f, 1.0f}, {14, 14}, {-16, -14}), {0.2f, 0.9f, 0.3f, 1.0f}, kCircle).raycastTarget = false;
    tab.setActive(false);

    hud.checklist = &checklist;
    hud.checklistTab = &tab;
    hud.checklistSwitches = std::move(switches);
    tabBtn.onClick.bind(hud, "OpenChecklist");
    gm.objectsToHide.emplace_back(checklist);
    gm.seatBeltText = texts[0];
    gm.doorsText = texts[1];
    gm.lightsOnText = texts[2];
    gm.missionTasks = &tasks;
    gm.starCollectedText = &starLine;
}

// The speed and height readouts, and the timed levels' clock under them.
void buildReadouts(sky::Object& canvas, GameManager& gm, MenuScript& menu) {
    const HudLayout& L = kHudLayout;
    // Readouts, top right beside the map button.
    sky::Object& readouts = corner(canvas, "Readouts", kTopRight, L.readouts, {-(L.button.x + L.gap), 0});
    image(readouts, kPanel, kHudPanel).raycastTarget = false;
    const glm::vec2 half{L.readouts.x * 0.5f - 10, L.readouts.y};
    auto& speed = label(node(readouts, "SpeedText", {0.25f, 0.5f}, half, {0, 0}), "0 KM/H", 24);
    auto& altitude = label(node(readouts, "AltitudeText", {0.75f, 0.5f}, half, {0, 0}), "0 m", 24);

    // The timed story levels' clock, under the readouts: below the tower badge, above the
    // instruction line; shown by the level's set-up.
    sky::Object& timer = corner(canvas, "TimerBox", kTopRight, L.timer, {-332, -116});
    image(timer, kPanel, kHudPanel).raycastTarget = false;
    auto& remaining = label(filled(timer, "RemainingTimeText"), "00:00", 24);
    timer.setActive(false);

    gm.SpeedText = &speed;
    gm.RemainingTimeText = &remaining;
    menu.alitiudeText = &altitude;
}

void buildStartCard(sky::Object& canvas, GameManager& gm, PlaneHud& hud) {
    const HudLayout& L = kHudLayout;
    // The start instructions of a mission, typed out on a card over the dimmed HUD until "Play"
    // closes them. The card is opaque: the plane must not show through the text.
    sky::Object& start = filled(canvas, "StartInstructionPanel", -L.backdropBleed);
    image(start, {0.0f, 0.0f, 0.0f, 0.5f});
    // The card first, the text and the button on it. It covers the instruction line, which is
    // drawn under the HUD.
    const float cardMid = L.backdropBleed + L.startCard.y * 0.5f;  // on the safe area's bottom edge
    image(node(start, "Card", {0.5f, 0.0f}, L.startCard, {0, cardMid}), kStartCard, kPanelSprite);
    const float inner = L.startCard.x * 0.5f - 2 * L.pad;  // card middle to the text's and button's outer edges
    sky::Object& startText = node(start, "Text", {0.5f, 0.0f}, L.startText, {-inner + L.startText.x * 0.5f, cardMid});
    label(startText, "", L.startFont, sky::TextAnchor::UpperLeft);  // typed, with its sound (narration)
    sky::Object& startPlay = node(start, "PlayBtn", {0.5f, 0.0f}, L.startPlay, {inner - L.startPlay.x * 0.5f, cardMid});
    quietButton(startPlay, "Play", 26).onClick.bind(gm, "InstructionPlay");
    hud.startCardPlay = startPlay;
    start.setActive(false);

    gm.StartIntructionPanel = &start;
    gm.StartIntructionText = &startText;
}

}  // namespace

glm::vec2 instructionBoxOffset(const HudLayout& L) {
    const float rightBlock = L.throttle.x + L.gap + L.engine + L.gap + L.wideButton.x;
    return {(L.stick - rightBlock) * 0.5f, 0.0f};
}

void placePortraitHud(sky::World& world, PlayerSettings& ps) {
    const HudLayout& L = kHudLayout;
    auto place = [&](const char* path, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        if (sky::Object* o = world.find(path)) ps.portrait.push_back({o->getComponent<sky::RectTransform>(), anchor, pivot, position, size});
    };
    // Moved up from where it was built by `lift`, to `x` (same corner, same size).
    auto lifted = [&](const char* path, float lift, float x) {
        sky::Object* o = world.find(path);
        if (!o) return;
        const auto* rt = o->getComponent<sky::RectTransform>();
        place(path, rt->anchorMax, rt->pivot, {x, rt->anchoredPosition.y + lift}, rt->sizeDelta);
    };
    // Too narrow for the checklist beside the readouts: the readouts stack speed over height,
    // the minimap stands under them, and the camera button, the tower's badge and the clock join
    // the right-hand column under the pause and map buttons.
    const glm::vec2 topRight{1, 1};
    const float column = L.button.y + L.gap;
    place("/canvasPlane/CameraButton", topRight, topRight, {0, -2 * column}, L.button);
    place("/canvasPlane/ControlTower", topRight, topRight, {0, -3 * column}, {L.button.x, L.timer.y});
    place("/canvasPlane/TimerBox", topRight, topRight, {0, -3 * column - L.timer.y - L.gap}, L.timer);
    const glm::vec2 stacked = L.portraitReadouts;
    place("/canvasPlane/Readouts", topRight, topRight, {-(L.button.x + L.gap), 0}, stacked);
    const glm::vec2 line{stacked.x - 2 * L.pad, stacked.y * 0.5f};
    place("/canvasPlane/Readouts/SpeedText", {0.5f, 0.75f}, {0.5f, 0.5f}, {0, 0}, line);
    place("/canvasPlane/Readouts/AltitudeText", {0.5f, 0.25f}, {0.5f, 0.5f}, {0, 0}, line);
    if (sky::Object* mini = world.find("/map/MiniMap")) {
        const glm::vec2 size = mini->getComponent<sky::RectTransform>()->sizeDelta;
        place("/map/MiniMap", topRight, topRight, {-(L.button.x + L.gap), -(stacked.y + L.gap)}, size);
    }
    // Too narrow for the stick, the gear column and the engine side by side: the column stands
    // over the engine, above its hold hint.
    const float lift = L.engine + L.gap + L.holdFor.y + L.gap;
    const float overEngine = -(L.throttle.x + L.gap);
    for (const char* path : {"/canvasPlane/GearOn", "/canvasPlane/GearOff", "/canvasPlane/Brake", "/canvasPlane/ExitButton"})
        lifted(path, lift, overEngine);
    place("/canvasShared/InstructionBox", {0, 0}, {0, 0}, {0, L.portraitInstructionLift}, L.portraitInstructionBox);
    // The start card upright on the bottom edge: its text over "Play".
    const glm::vec2 card = L.portraitStartCard;
    const float cardMid = L.backdropBleed + card.y * 0.5f;
    const glm::vec2 bottom{0.5f, 0.0f}, middle{0.5f, 0.5f};
    place("/canvasPlane/StartInstructionPanel/Card", bottom, middle, {0, cardMid}, card);
    place("/canvasPlane/StartInstructionPanel/Text", bottom, middle, {0, cardMid + card.y * 0.5f - L.pad - L.portraitStartText.y * 0.5f},
          L.portraitStartText);
    place("/canvasPlane/StartInstructionPanel/PlayBtn", bottom, middle, {0, cardMid - card.y * 0.5f + L.pad + L.startPlay.y * 0.5f},
          L.startPlay);
}

sky::Object& buildPlaneHud(sky::World& world, GameManager& gm, MenuScript& menu, JoystickManager& joysticks) {
    const HudLayout& L = kHudLayout;
    registerHudSprites(world);
    sky::Object& canvas = world.createObject("canvasPlane");
    auto& canvasComp = canvas.addComponent<sky::Canvas>();
    canvasComp.sortOrder = 1;
    canvasComp.minDpPerUnit = L.minDpPerUnit;
    canvasComp.useSafeArea = true;  // every control inside the safe area, anchored to its corner
    canvasComp.safeMargin = L.margin;
    canvas.addComponent<sky::AudioSource>();  // where the HUD's button clicks sound
    // What the HUD shows follows what the plane can do.
    auto& hud = canvas.addComponent<PlaneHud>();
    hud.fixedGearCaption = "FIXED GEAR";

    buildFlightControls(canvas, gm, joysticks, hud);
    buildChecklist(canvas, gm, hud);
    buildReadouts(canvas, gm, menu);
    buildStartCard(canvas, gm, hud);
    canvas.setActive(false);
    gm.canvasPlane = &canvas;
    return canvas;
}

}  // namespace content
