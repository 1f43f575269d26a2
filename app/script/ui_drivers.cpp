#include "app/script/ui_drivers.h"

#include <string_view>

#include "engine/ui/ui_automation.h"

namespace app {

namespace {

// The named actions of the desktop keyboard (app/desktop/device_input.cpp), by the key bound to
// each and by the action's own name.
struct KeyAction {
    std::string_view key, action;
};
constexpr KeyAction kKeyActions[] = {
    {"E", "Engine"}, {"G", "Gear"},  {"B", "Brake"},     {"Space", "AirBrakes"}, {"M", "Map"},
    {"Esc", "Pause"}, {"Enter", "Submit"}, {"Backspace", "Backspace"}, {"Delete", "Delete"},
};

std::string pressKey(sky::World& world, const std::string& name, bool down) {
    for (const KeyAction& k : kKeyActions) {
        if (name != k.key && name != k.action) continue;
        world.input().setAction(k.action, down);
        return "";
    }
    std::string known;
    for (const KeyAction& k : kKeyActions)
        known += (known.empty() ? "" : ", ") + std::string(k.key) + (k.key == k.action ? "" : " (" + std::string(k.action) + ")");
    return "no key '" + name + "' (keys: " + known + ")";
}

}  // namespace

ScriptDrivers uiDrivers(sky::World& world) {
    ScriptDrivers d;
    d.click = [](sky::Object& o) { return sky::automationClick(o); };
    d.down = [](sky::Object& o) { return sky::automationDown(o); };
    d.up = [](sky::Object& o) { return sky::automationUp(o); };
    d.slider = [](sky::Object& o, float v) { return sky::automationSlider(o, v); };
    d.type = [](sky::Object& o, const std::string& t) { return sky::automationType(o, t); };
    d.stick = [&world](float x, float y) { return sky::automationStick(world, x, y); };
    d.textOf = [](sky::Object& o) { return sky::widgetText(o); };
    d.key = [&world](const std::string& name, bool down) { return pressKey(world, name, down); };
    return d;
}

}  // namespace app
