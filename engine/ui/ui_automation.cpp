/*
 * Drives widgets from scripts and turns each outcome into a string, empty on success. Clicks,
 * presses and releases go through the world's UiSystem, while slider, typing and stick calls go
 * straight to the component.
 */
#include "engine/ui/ui_automation.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace sky {
namespace {

// Runs f with the UI system and a place for its reason. f must fill in why when it returns false,
// because an empty string reads as success.
template <class F>
std::string viaUi(Object& o, F&& f) {
    auto* ui = o.world().system<UiSystem>();
    if (!ui) return "the world has no UI system";
    std::string why;
    return f(*ui, why) ? std::string() : why;
}

}  // namespace

std::string automationClick(Object& o) {
    return viaUi(o, [&](UiSystem& ui, std::string& why) { return ui.click(o, &why); });
}

std::string automationDown(Object& o) {
    return viaUi(o, [&](UiSystem& ui, std::string& why) { return ui.pressDown(o, &why); });
}

std::string automationUp(Object& o) {
    return viaUi(o, [&](UiSystem& ui, std::string& why) { return ui.release(o, &why); });
}

std::string automationSlider(Object& o, float value) {
    auto* s = o.getComponent<Slider>();
    if (!s) return o.path() + " has no Slider";
    std::string why;
    return s->slideTo(value, &why) ? std::string() : why;
}

std::string automationType(Object& o, const std::string& text) {
    auto* f = o.getComponent<InputField>();
    if (!f) return o.path() + " has no InputField";
    std::string why;
    return f->type(text, &why) ? std::string() : why;
}

std::string automationStick(World& w, float x, float y) {
    auto* j = w.findComponent<Joystick>();
    if (!j) return "no active Joystick";
    std::string why;
    return j->setStick(x, y, &why) ? std::string() : why;
}

// An InputField is tried first, so its text wins when the object also has a Text. An empty string
// means an empty widget, nullopt that there is none.
std::optional<std::string> widgetText(const Object& o) {
    if (auto* f = o.getComponent<InputField>()) return f->text();
    if (auto* t = o.getComponent<Text>()) return t->displayText();
    return std::nullopt;
}

}  // namespace sky
