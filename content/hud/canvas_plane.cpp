#include "content/hud/canvas_plane.h"

#include <string>

#include <fmt/format.h>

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
#include "game/characters/TypingEffect.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"

namespace content {

namespace {

using ui::filled;
using ui::image;
using ui::kWhite;
using ui::label;
using ui::node;

const sky::Color kPanel{0.05f, 0.08f, 0.12f, 0.55f};
const sky::Color kButton{0.15f, 0.22f, 0.3f, 0.85f};
const sky::Color kEngineOff{1.0f, 0.0f, 0.0f, 1.0f};

// Corners of the 1280x720 reference canvas.
constexpr glm::vec2 kBottomLeft{0, 0}, kBottomRight{1, 0}, kTopLeft{0, 1}, kTopRight{1, 1}, kTop{0.5f, 1}, kBottom{0.5f, 0};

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
    image(o, c, kPill);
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

// Stick, bottom left.
sky::Object& addStick(sky::Object& canvas, JoystickManager& joysticks) {
    sky::Object& stick = node(canvas, "Joystick", kBottomLeft, {230, 230}, {170, 170});
    image(stick, {1, 1, 1, 0.18f}, kCircle);
    auto& joy = stick.addComponent<sky::Joystick>();
    joy.deadZone = 0.05f;
    sky::Object& knob = node(stick, "Handle", {0.5f, 0.5f}, {90, 90}, {0, 0});
    image(knob, {1, 1, 1, 0.6f}, kCircle).raycastTarget = false;
    joy.background = stick.getComponent<sky::RectTransform>();
    joy.handle = knob.getComponent<sky::RectTransform>();
    stick.addComponent<sky::ActionBinding>();  // arrows / WASD, a gamepad's left stick
    joysticks.variableJoyStick = &joy;
    return stick;
}

// Throttle, bottom right: 0 closed .. 1 full.
sky::Object& addThrottle(sky::Object& canvas, GameManager& gm, JoystickManager& joysticks) {
    sky::Object& throttle = node(canvas, "ThrottleSlider", kBottomRight, {70, 300}, {-90, 230});
    image(throttle, kPanel, kPill);
    auto& slider = throttle.addComponent<sky::Slider>();
    slider.direction = sky::Slider::Direction::BottomToTop;
    sky::Object& fill = node(throttle, "Fill", {0.5f, 0.0f}, {40, 0}, {0, 0});
    fill.getComponent<sky::RectTransform>()->anchorMax = {0.5f, 0.0f};
    image(fill, {0.95f, 0.6f, 0.1f, 0.9f}, kPill).raycastTarget = false;
    sky::Object& handle = node(throttle, "Handle", {0.5f, 0.0f}, {80, 30}, {0, 0});
    image(handle, kWhite, kPill).raycastTarget = false;
    slider.fillRect = fill.getComponent<sky::RectTransform>();
    slider.handleRect = handle.getComponent<sky::RectTransform>();
    label(node(throttle, "Label", {0.5f, 1.0f}, {160, 30}, {0, 22}), "THROTTLE", 18);
    throttle.addComponent<sky::ActionBinding>().rate = 0.5f;  // PageUp / PageDown, the triggers
    slider.onValueChanged.bind(gm, "ThrottleValue");  // the quick levels' release of a held plane
    joysticks.throttleSlider = &slider;
    return throttle;
}

// Engine: hold to start, press to stop.
sky::Object& addEngineButton(sky::Object& canvas, GameManager& gm) {
    sky::Object& engine = node(canvas, "EngineButton", kBottomRight, {120, 120}, {-240, 110});
    auto& engImg = image(engine, kEngineOff, kCircle);
    auto& engBtn = engine.addComponent<sky::Button>();
    icon(engine, "engine", {52, 52}, {0, 14});
    label(node(engine, "Text", {0.5f, 0.5f}, {120, 30}, {0, -30}), "ENGINE", 18);
    engBtn.onPointerDownEvent.bind(gm, "OnEngineStartPointerDown");
    engBtn.onPointerUpEvent.bind(gm, "OnEngineStartPointerUp");
    engine.addComponent<sky::ActionBinding>("Engine");  // hold E
    sky::Object& hold = node(engine, "HoldFor", {0.5f, 1.0f}, {200, 70}, {0, 50});
    image(hold, kPanel, kPanelSprite).raycastTarget = false;
    label(node(hold, "Hint", {0.5f, 1.0f}, {200, 30}, {0, -17}), "Hold for", 18);
    auto& countdown = label(node(hold, "Countdown", {0.5f, 0.0f}, {200, 40}, {0, 20}), "3", 30);
    hold.setActive(false);
    gm.engImg = &engImg;
    gm.holdForImg = &hold;
    gm.enginebtnDownText = &countdown;
    return engine;
}

// Gear: the shown button tells the gear's state; child 0 of "GearOn" marks a folding gear.
void addGearButtons(sky::Object& canvas, GameManager& gm) {
    sky::Object& gearOn = node(canvas, "GearOn", kBottomRight, {120, 56}, {-240, 230});
    image(gearOn, kButton, kPill);
    auto& gearOnBtn = gearOn.addComponent<sky::Button>();
    image(node(gearOn, "Retractable", {1.0f, 1.0f}, {16, 16}, {-14, -12}), {0.2f, 0.9f, 0.3f, 1.0f}, kCircle).raycastTarget = false;
    label(filled(gearOn, "Text"), "GEAR DOWN", 18);
    gearOnBtn.onClick.bind(gm, "ChangeGears");
    gearOn.addComponent<sky::ActionBinding>("Gear");
    sky::Object& gearOff = node(canvas, "GearOff", kBottomRight, {120, 56}, {-240, 230});
    button(gearOff, "GEAR UP", 18).onClick.bind(gm, "ChangeGears");
    gearOff.addComponent<sky::ActionBinding>("Gear");
    gearOff.setActive(false);
    gm.gearOnBtn = &gearOn;
    gm.gearOffBtn = &gearOff;
}

// Brake, map and exit; returns the brake (hidden with the controls).
sky::Object& addButtons(sky::Object& canvas, GameManager& gm) {
    sky::Object& brake = node(canvas, "Brake", kBottomRight, {110, 60}, {-380, 105});
    button(brake, "BRAKE").onClick.bind(gm, "applyBreaks");
    brake.addComponent<sky::ActionBinding>("Brake");

    sky::Object& mapBtn = node(canvas, "MapButton", kTopRight, {90, 60}, {-70, -50});
    button(mapBtn, "").onClick.bind(gm, "OnMapClick");
    icon(mapBtn, "map", {40, 40}, {0, 0});
    mapBtn.addComponent<sky::ActionBinding>("Map");

    sky::Object& exitBtn = node(canvas, "ExitButton", kBottom, {160, 60}, {0, 70});
    button(exitBtn, "EXIT PLANE").onClick.bind(gm, "ExitFromPlane");
    exitBtn.setActive(false);
    gm.EnterExitAeroplaneBtn = &exitBtn;
    return brake;
}

// Checklist, top left.
sky::Object& addChecklist(sky::Object& canvas, GameManager& gm) {
    sky::Object& checklist = node(canvas, "Checklist", kTopLeft, {330, 200}, {180, -120});
    image(checklist, kPanel, kPanelSprite);
    struct Row {
        const char* name;
        const char* caption;
        const char* op;
        float y;
    };
    const Row rows[3] = {{"SeatBelt", "Seat belt", "FastenSeatBelt", 70}, {"Doors", "Doors", "DoorsClosed", 20},
                         {"Lights", "Lights", "", -30}};
    sky::Object* texts[3] = {};
    for (int i = 0; i < 3; ++i) {
        sky::Object& row = node(checklist, rows[i].name, {0.5f, 0.5f}, {310, 44}, {0, rows[i].y});
        label(node(row, "Caption", {0.0f, 0.5f}, {120, 44}, {65, 0}), rows[i].caption, 20, sky::TextAnchor::MiddleLeft);
        sky::Object& value = node(row, "Value", {0.0f, 0.5f}, {60, 44}, {160, 0});
        label(value, "No", 20);
        texts[i] = &value;
        if (*rows[i].op) {
            sky::Object& b = node(row, "Button", {1.0f, 0.5f}, {100, 40}, {-55, 0});
            quietButton(b, i == 0 ? "Fasten" : "Close", 18).onClick.bind(gm, rows[i].op);
        }
    }
    // Three lamp switches count the lights up; "Off" counts them down.
    sky::Object& lamps = node(checklist, "LightSwitches", {0.5f, 0.0f}, {310, 44}, {0, 30});
    for (int i = 0; i < 3; ++i) {
        sky::Object& b = node(lamps, fmt::format("Light{}", i + 1), {0.0f, 0.5f}, {64, 40}, {40.0f + 70.0f * static_cast<float>(i), 0});
        sky::Button& btn = quietButton(b, fmt::format("L{}", i + 1), 18);
        btn.onClick.bind(gm, "PlaneLightsFunc", i);
        btn.onClick.bind(gm, "LightsOn");
    }
    sky::Object& off = node(lamps, "LightsOff", {1.0f, 0.5f}, {70, 40}, {-45, 0});
    quietButton(off, "Off", 18).onClick.bind(gm, "LightsOff");
    gm.seatBeltText = texts[0];
    gm.doorsText = texts[1];
    gm.lightsOnText = texts[2];
    return checklist;
}

// Readouts, top centre, and the timed story levels' clock under them (shown by the level's set-up).
void addReadouts(sky::Object& canvas, GameManager& gm, MenuScript& menu) {
    sky::Object& readouts = node(canvas, "Readouts", kTop, {480, 60}, {0, -45});
    image(readouts, kPanel, kPanelSprite).raycastTarget = false;
    auto& speed = label(node(readouts, "SpeedText", {0.25f, 0.5f}, {220, 50}, {0, 0}), "0 KM/H", 30);
    auto& altitude = label(node(readouts, "AltitudeText", {0.75f, 0.5f}, {220, 50}, {0, 0}), "0 m", 30);

    sky::Object& timer = node(canvas, "TimerBox", kTop, {150, 50}, {0, -105});
    image(timer, kPanel, kPanelSprite).raycastTarget = false;
    auto& remaining = label(node(timer, "RemainingTimeText", {0.5f, 0.5f}, {150, 50}, {0, 0}), "00:00", 30);
    timer.setActive(false);
    gm.SpeedText = &speed;
    gm.RemainingTimeText = &remaining;
    menu.alitiudeText = &altitude;
}

// The start instructions of a mission, typed out below the instruction line; "Play" closes them.
void addStartInstructions(sky::Object& canvas, GameManager& gm) {
    sky::Object& start = node(canvas, "StartInstructionPanel", {0.5f, 0.5f}, {640, 250}, {0, -95});
    image(start, kPanel, kPanelSprite);
    sky::Object& startText = node(start, "Text", {0.5f, 1.0f}, {600, 150}, {0, -90});
    label(startText, "", 24).alignment = sky::TextAnchor::UpperCenter;
    startText.addComponent<sky::AudioSource>();
    startText.addComponent<TypingEffect>();
    sky::Object& startPlay = node(start, "PlayBtn", {0.5f, 0.0f}, {200, 56}, {0, 45});
    quietButton(startPlay, "Play", 26).onClick.bind(gm, "InstructionPlay");
    start.setActive(false);
    gm.StartIntructionPanel = &start;
    gm.StartIntructionText = &startText;
}

}  // namespace

sky::Object& buildPlaneHud(sky::World& world, GameManager& gm, MenuScript& menu, JoystickManager& joysticks) {
    sky::Object& canvas = world.createObject("canvasPlane");
    canvas.addComponent<sky::Canvas>().sortOrder = 1;
    canvas.addComponent<sky::AudioSource>();  // where the HUD's button clicks sound
    sky::Object& stick = addStick(canvas, joysticks);
    sky::Object& throttle = addThrottle(canvas, gm, joysticks);
    sky::Object& engine = addEngineButton(canvas, gm);
    addGearButtons(canvas, gm);
    sky::Object& brake = addButtons(canvas, gm);
    sky::Object& checklist = addChecklist(canvas, gm);
    addReadouts(canvas, gm, menu);
    addStartInstructions(canvas, gm);
    canvas.setActive(false);
    gm.canvasPlane = &canvas;
    gm.objectsToHide = {&stick, &throttle, &engine, &brake, &checklist};
    return canvas;
}

}  // namespace content
