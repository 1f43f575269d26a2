#include "app/script/ui_drivers.h"

#include "engine/ui/ui_automation.h"

namespace app {

ScriptDrivers uiDrivers(sky::World& world) {
    ScriptDrivers d;
    d.click = [](sky::Object& o) { return sky::automationClick(o); };
    d.down = [](sky::Object& o) { return sky::automationDown(o); };
    d.up = [](sky::Object& o) { return sky::automationUp(o); };
    d.slider = [](sky::Object& o, float v) { return sky::automationSlider(o, v); };
    d.type = [](sky::Object& o, const std::string& t) { return sky::automationType(o, t); };
    d.stick = [&world](float x, float y) { return sky::automationStick(world, x, y); };
    d.textOf = [](sky::Object& o) { return sky::widgetText(o); };
    return d;
}

}  // namespace app
