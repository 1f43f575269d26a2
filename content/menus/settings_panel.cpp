#include "content/menus/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/hud/canvas_plane.h"
#include "content/menus/menu_parts.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/cameras/ChaseCamSwitch.h"
#include "game/menus/MenuScript.h"
#include "game/menus/PlayerSettings.h"
#include "engine/core/saturate.h"

namespace content {

namespace {

using namespace content::menu_ui;

// One row of the panel: its key, range, default, caption, and whether it is a switch.
struct Row {
    std::string_view key;
    const char* caption;
    int minValue, maxValue, defaultValue;
    bool isSwitch;
};
// Defaults leave the game exactly as it plays without settings: a linear stick, the HUD
// joystick's own dead zone (read from it), the right-handed layout at its size, the orbit camera,
// full volume.
constexpr Row kRows[] = {
    {PlayerSettings::kStickCurve, "Stick response", 0, 100, 0, false},
    {PlayerSettings::kDeadZone, "Stick dead zone", 0, 40, 5, false},
    {PlayerSettings::kInvertPitch, "Invert pitch", 0, 1, 0, true},
    {PlayerSettings::kLeftHanded, "Left-handed layout", 0, 1, 0, true},
    {PlayerSettings::kCamera, "Chase camera", 0, 1, 0, true},
    {PlayerSettings::kHudScale, "HUD size", 80, 140, 100, false},
    {PlayerSettings::kMasterVolume, "Master volume", 0, 100, 100, false},
    {PlayerSettings::kMusicVolume, "Music volume", 0, 100, 100, false},
    {PlayerSettings::kEffectsVolume, "Effects volume", 0, 100, 100, false},
    {PlayerSettings::kVoicesVolume, "Voices volume", 0, 100, 100, false},
};
// The graphics quality: a button in the title's line stepping through its levels (two columns of
// rows are all the smallest page holds between the banners).
constexpr int kGraphicsDefault = 0;
const std::vector<std::string> kGraphicsChoices{"Graphics: Auto", "Graphics: Low", "Graphics: High"};
constexpr int kLeftColumnRows = 5;
constexpr float kRowHeight = 74.0f;  // a 72-unit control and a little air
// The first row's centre and the bottom buttons' from the card's bottom edge: the rows sit between
// the graphics button (a 72-unit control at the card's top edge) and those buttons.
constexpr float kFirstRowY = 151.0f;
constexpr float kBottomButtonsY = 37.0f;
constexpr float kCurveExponent = 3.0f;  // the softest stick response
// The thumb controls grow and shrink with the HUD scale; for a left hand the whole flight HUD
// swaps sides, so the stick and the throttle change hands and nothing lands on anything else.
// The throttle grows across only: taller, it would reach the top corner's map.
constexpr const char* kScaledWidgets[] = {"Joystick", "EngineButton", "GearOn", "GearOff", "Brake", "ExitButton", "TutorialHand"};
// The laid-out HUD height (canvas units) under which it keeps its own size, and from which the
// chosen scale applies whole: a small phone's 456 holds the HUD at 100 %, a 720-unit window's 696
// at 140 %.
constexpr float kHudBaseHeight = 456.0f, kHudFullHeight = 696.0f;
// Across, the HUD's bottom row (stick, the engine's block and the instruction line between them)
// keeps its own size on the smallest landscape screen and grows to 140 % where it has the room.
constexpr float kHudLargest = 1.4f;
constexpr float bottomRow(float k) {
    const HudLayout& L = kHudLayout;
    return k * (L.stick + L.throttle.x + L.gap + L.engine + L.gap + L.wideButton.x) + L.instructionBox.x + 2 * L.gap;
}
constexpr float kHudBaseWidth = bottomRow(1.0f), kHudFullWidth = bottomRow(kHudLargest);
constexpr const char* kWidenedWidgets[] = {"ThrottleSlider"};
constexpr const char* kHandedOnFootAndCar[] = {"/canvasPlayer/playerControls/Joystick", "/canvasPlayer/EnterExitBtn",
                                               "/canvasCar/Steering", "/canvasCar/Brake", "/canvasCar/Gas"};

// A horizontal slider with its fill and handle: a thin track on a faint pill as tall as a finger.
sky::Slider& slider(sky::Object& o, const Row& r) {
    image(o, {1.0f, 1.0f, 1.0f, 0.06f}, kPill);
    image(node(o, "Track", {0.5f, 0.5f}, {o.getComponent<sky::RectTransform>()->sizeDelta.x, 24}), {0.2f, 0.26f, 0.34f, 1.0f},
          kPill)
        .raycastTarget = false;
    auto& s = o.addComponent<sky::Slider>();
    s.minValue = float(r.minValue);
    s.maxValue = float(r.maxValue);
    s.wholeNumbers = true;
    sky::Object& fill = node(o, "Fill", {0.0f, 0.5f}, {0, 24}, {0, 0});
    fill.getComponent<sky::RectTransform>()->anchorMin = {0.0f, 0.5f};
    image(fill, kButton, kPill).raycastTarget = false;
    sky::Object& handle = node(o, "Handle", {0.0f, 0.5f}, {34, 34}, {0, 0});
    image(handle, kWhite, "circle").raycastTarget = false;
    s.fillRect = fill.getComponent<sky::RectTransform>();
    s.handleRect = handle.getComponent<sky::RectTransform>();
    return s;
}

// A switch: a pill that lights up while it is on, saying "On" or "Off" (the readout).
sky::Toggle& toggle(sky::Object& o, sky::Ref<sky::Text>& readout) {
    image(o, {0.2f, 0.26f, 0.34f, 1.0f}, kPill);
    auto& t = o.addComponent<sky::Toggle>();
    auto& onImg = image(filled(o, "On", 4.0f), kAccent, kPill);
    onImg.raycastTarget = false;
    t.graphic = onImg;
    readout = label(filled(o, "Text"), "Off", 24.0f);
    return t;
}

// The HUD parts the settings change: the stick's curve and dead zone, the widgets that grow with
// the HUD size, those that change sides for a left hand, and the camera choice.
void wireHud(sky::World& world, const MenuScript& ms, sky::Object& hud, PlayerSettings& ps) {
    ps.hudCanvas = hud.getComponent<sky::Canvas>();
    if (auto* j = hud.find("Joystick")) ps.stick = j->getComponent<sky::Joystick>();
    for (const char* name : kScaledWidgets)
        if (auto* o = hud.find(name)) ps.scaled.emplace_back(o->getComponent<sky::RectTransform>());
    for (const char* name : kWidenedWidgets)
        if (auto* o = hud.find(name)) ps.widened.emplace_back(o->getComponent<sky::RectTransform>());
    for (const auto& child : hud.children())
        if (auto* rt = child->getComponent<sky::RectTransform>()) ps.handed.emplace_back(rt);
    // The pause button, the minimap and the instruction line sit on canvases of their own.
    if (sky::Object* pause = ms.pauseBtn.get()) ps.handed.emplace_back(pause->getComponent<sky::RectTransform>());
    if (sky::Object* map = world.find("/map/MiniMap")) ps.handed.emplace_back(map->getComponent<sky::RectTransform>());
    if (sky::Object* box = world.find("/canvasShared/InstructionBox")) {
        ps.handed.emplace_back(box->getComponent<sky::RectTransform>());
        ps.carried.emplace_back(box->getComponent<sky::RectTransform>());  // in the middle of the gap the scale leaves
    }
    placePortraitHud(world, ps);
    // On foot and in the car the thumbs change hands too: the walking stick and the car button,
    // the car's steering pair and its pedals.
    for (const char* path : kHandedOnFootAndCar)
        if (sky::Object* o = world.find(path)) ps.handed.emplace_back(o->getComponent<sky::RectTransform>());
    if (sky::Object* chase = world.find("/chaseCam")) ps.camera = chase->getComponent<ChaseCamSwitch>();
}

// Row i of kRows on the card, in its column, and its setting.
void addRow(sky::Object& card, PlayerSettings& ps, int i) {
    const Row& r = kRows[i];
    const bool left = i < kLeftColumnRows;
    // The columns keep two ems apart, so a left value never reads into a right caption.
    const float x = left ? -245.0f : 245.0f;
    const float y = kFirstRowY - kRowHeight * float(left ? i : i - kLeftColumnRows);
    const std::string name(r.key.substr(r.key.find('.') + 1));
    sky::Object& row = node(card, name, {0.5f, 0.5f}, {440, kRowHeight - 2}, {x, y});
    label(node(row, "Caption", {0.0f, 0.5f}, {180, 66}, {90, 0}), r.caption, 24.0f, sky::TextAnchor::MiddleLeft);
    PlayerSettings::Setting s;
    s.key = std::string(r.key);
    s.minValue = r.minValue;
    s.maxValue = r.maxValue;
    s.defaultValue = r.defaultValue;
    if (r.key == PlayerSettings::kDeadZone && ps.stick) s.defaultValue = int(std::lround(ps.stick->deadZone * 100.0f));
    const sky::Ref<PlayerSettings> target(ps);
    if (r.isSwitch) {
        auto& t = toggle(node(row, "Switch", {1.0f, 0.5f}, {130, 72}, {-65, 0}), s.readout);
        t.onValueChanged.listen([target, i](bool on) {
            if (target) target->SetValue(i, on ? 1 : 0);
        });
        s.toggle = t;
    } else {
        auto& sl = slider(node(row, "Slider", {1.0f, 0.5f}, {150, 72}, {-165, 0}), r);  // clear of the caption and value by half a handle
        sl.onValueChanged.listen([target, i](float v) {
            if (target) target->SetValue(i, sky::saturateCast<int>(v));
        });
        s.slider = sl;
        s.readout = label(node(row, "Value", {1.0f, 0.5f}, {60, 50}, {-30, 0}), "", 24.0f,
                          sky::TextAnchor::MiddleRight, kMuted);
    }
    ps.settings.push_back(std::move(s));
}

// The graphics quality's button in the title's line, and its setting (after the rows').
void addGraphicsStepper(sky::Object& card, PlayerSettings& ps) {
    PlayerSettings::Setting g;
    g.key = std::string(PlayerSettings::kGraphics);
    g.maxValue = int(kGraphicsChoices.size()) - 1;
    g.defaultValue = kGraphicsDefault;
    g.choices = kGraphicsChoices;
    sky::Object& b = node(card, "Graphics", {1.0f, 1.0f}, {228, 72}, {-126, -36});
    g.stepper = menuButton(b, kGraphicsChoices[0], 24.0f, false);
    g.readout = b.find("Text")->getComponent<sky::Text>();
    const int index = int(ps.settings.size());
    g.stepper->onClick.listen([target = sky::Ref<PlayerSettings>(ps), index] {
        if (!target) return;
        const auto& row = target->settings[std::size_t(index)];
        target->SetValue(index, row.value >= row.maxValue ? row.minValue : row.value + 1);
    });
    ps.settings.push_back(std::move(g));
}

// The panel: the title, the rows in two columns, the graphics button, reset and done.
sky::Object& buildPanel(sky::World& world, PlayerSettings& ps) {
    sky::Object& canvas = pageCanvas(world, "canvasSettings", kSettingsCanvasOrder);
    sky::Object& panel = backdrop(canvas, "settingsPanel");
    // The whole screen, for the smallest page (960x540 units): two columns of rows with big
    // targets, the title and the buttons in the corners, clear of the banners in the middle of
    // the top and the bottom edges.
    sky::Object& card = filled(panel, "Card", 10.0f);
    image(card, {kCard.r, kCard.g, kCard.b, 1.0f}, kRounded);
    label(node(card, "Title", {0.0f, 1.0f}, {200, 50}, {120, -35}), "Settings", 42.0f, sky::TextAnchor::MiddleLeft, kGold);
    for (int i = 0; i < int(std::size(kRows)); ++i) addRow(card, ps, i);
    addGraphicsStepper(card, ps);
    sky::Object& reset = node(card, "ResetBtn", {0.0f, 0.0f}, {260, 72}, {150, kBottomButtonsY});
    menuButton(reset, "Reset to defaults", 28.0f, false).onClick.bind(ps, "ResetToDefaults");
    sky::Object& close = node(card, "CloseBtn", {1.0f, 0.0f}, {260, 72}, {-150, kBottomButtonsY});
    sky::Button& done = menuButton(close, "Done", 30.0f, false, kAccent);
    done.onClick.listen([p = sky::Ref<sky::Object>(panel)] {
        if (p) p->setActive(false);
    });
    done.isBack = true;
    panel.setActive(false);
    return panel;
}

// A gear button on the menu and on the pause panel opens the panel.
void addGearButtons(const MenuScript& ms, sky::Object& panel) {
    auto gear = [&](sky::Object& parent, glm::vec2 anchor, glm::vec2 offset) {
        sky::Object& b = node(parent, "SettingsBtn", anchor, {76, 76}, offset);
        image(b, kButton, kRounded);
        b.addComponent<sky::Button>().onClick.listen([p = sky::Ref<sky::Object>(panel)] {
            if (p) p->setActive(true);
        });
        iconImage(node(b, "Icon", {0.5f, 0.5f}, {46, 46}), "settings");
    };
    if (sky::Object* menu = ms.menuPanel.get()) gear(*menu, {1.0f, 1.0f}, {-150, -48});
    if (sky::Object* pause = ms.pausePanel.get())
        if (sky::Object* c = pause->find("Card")) gear(*c, {1.0f, 0.5f}, {-70, -145});
}

// Every button that switches the flight camera also keeps the camera setting in step.
void followCameraButtons(sky::World& world, PlayerSettings& ps) {
    ChaseCamSwitch* chase = ps.camera.get();
    if (!chase) return;
    auto follow = [&](auto& self, sky::Object& o) -> void {
        if (auto* b = o.getComponent<sky::Button>()) {
            const auto& bound = b->onClick.bindings();
            if (std::any_of(bound.begin(), bound.end(), [chase](const sky::OpBinding& k) {
                    return k.target.get() == chase && k.op == "SwitchCamera";
                }))
                b->onClick.bind(ps, "CameraSwitched");
        }
        for (const auto& child : o.children()) self(self, *child);
    };
    for (sky::Object* r : world.roots()) follow(follow, *r);
}

}  // namespace

void buildSettings(sky::World& world, MenuScript& ms, sky::Object& hud) {
    sky::Object& root = world.createObject("PlayerSettings");
    auto& ps = root.addComponent<PlayerSettings>();
    ps.maxCurveExponent = kCurveExponent;
    ps.hudBaseHeight = kHudBaseHeight;
    ps.hudFullHeight = kHudFullHeight;
    ps.hudBaseWidth = kHudBaseWidth;
    ps.hudFullWidth = kHudFullWidth;
    wireHud(world, ms, hud, ps);
    addGearButtons(ms, buildPanel(world, ps));
    followCameraButtons(world, ps);
}

}  // namespace content
