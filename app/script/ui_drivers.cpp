/*
 * Connects the script's widget, stick and key commands to a world. uiDrivers fills a set of
 * callbacks that mostly forward to the engine's UI automation, while keys go through pressKey,
 * which turns a name into input actions. The autopilot and pad drivers stay unset here, which
 * marks those commands as not available unless the caller adds them.
 */
#include "app/script/ui_drivers.h"

#include <string_view>

#include "app/input/keyboard.h"
#include "engine/ui/ui_automation.h"

namespace app {

namespace {

// A desktop key by the name in the keyboard's table (all its actions, as the key itself would),
// or one action by its own name.
std::string pressKey(sky::World& world, const std::string& name, bool down) {
    for (const KeyBinding& k : keyBindings()) {
        // Rows are tried in order and the first match ends the search, whether by key name or by
        // action.
        if (name == k.name) {
            for (std::string_view a : k.actions)
                if (!a.empty()) world.input().setAction(a, down);
            return "";
        }
        for (std::string_view a : k.actions)
            if (!a.empty() && name == a) {
                // An action named directly changes alone; the key's other actions are left as they
                // are.
                world.input().setAction(a, down);
                return "";
            }
    }
    std::string known;
    for (const KeyBinding& k : keyBindings()) {
        known += (known.empty() ? "" : ", ") + std::string(k.name) + " (" + std::string(k.actions[0]);
        if (!k.actions[1].empty()) known += ", " + std::string(k.actions[1]);
        known += ")";
    }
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
    // This and the key driver hold the world by reference, so it must outlive the returned
    // drivers.
    d.stick = [&world](float x, float y) { return sky::automationStick(world, x, y); };
    d.textOf = [](sky::Object& o) { return sky::widgetText(o); };
    d.key = [&world](const std::string& name, bool down) { return pressKey(world, name, down); };
    return d;
}

}  // namespace app
