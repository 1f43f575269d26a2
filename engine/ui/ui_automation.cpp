/*
 * Drives widgets for scripts and bots and reports the moves that succeed to the world's UiSystem.
 * Attempts on a control end in heard(), where an empty string means done and sends the event to
 * onAutomation, while a reason goes straight back to the caller. Clicks and presses go through the
 * UI system; sliders, input fields and sticks are driven on their component. applyAutomation()
 * turns an event back into the same calls, so a replayed move is announced again.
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

// Tells the world's UI system (when it listens) of a control moved.
std::string heard(std::string why, AutomationEvent e) {
    if (!why.empty()) return why;
    if (auto* ui = e.target->world().system<UiSystem>(); ui && ui->onAutomation) ui->onAutomation(e);
    return why;
}

// `f` must fill `why` when it returns false, since an empty reason counts as done.
template <class F>
std::string viaUi(Object& o, AutomationEvent::Kind kind, F&& f) {
    auto* ui = o.world().system<UiSystem>();
    if (!ui) return "the world has no UI system";
    std::string why;
    return heard(f(*ui, why) ? std::string() : why, {kind, &o});
}

}  // namespace

std::string automationClick(Object& o) {
    return viaUi(o, AutomationEvent::Kind::Click, [&](UiSystem& ui, std::string& why) { return ui.click(o, &why); });
}

std::string automationDown(Object& o) {
    return viaUi(o, AutomationEvent::Kind::Down, [&](UiSystem& ui, std::string& why) { return ui.pressDown(o, &why); });
}

std::string automationUp(Object& o) {
    return viaUi(o, AutomationEvent::Kind::Up, [&](UiSystem& ui, std::string& why) { return ui.release(o, &why); });
}

std::string automationSlider(Object& o, float value) {
    auto* s = o.getComponent<Slider>();
    if (!s) return o.path() + " has no Slider";
    std::string why;
    // The event keeps the value asked for: a request of 5 on a 0..1 slider is reported as x = 5.
    return heard(s->slideTo(value, &why) ? std::string() : why, {AutomationEvent::Kind::Slider, &o, value});
}

std::string automationType(Object& o, const std::string& text) {
    auto* f = o.getComponent<InputField>();
    if (!f) return o.path() + " has no InputField";
    std::string why;
    AutomationEvent e{AutomationEvent::Kind::Type, &o};
    // Only a view of the caller's string, so a listener that keeps the event must copy the text.
    e.text = text;
    return heard(f->type(text, &why) ? std::string() : why, e);
}

std::string automationStick(World& w, float x, float y) {
    auto* j = w.findComponent<Joystick>();
    if (!j) return "no active Joystick";
    return automationStick(*j, x, y);
}

std::string automationStick(Joystick& j, float x, float y) {
    std::string why;
    // Reported as Stick even at (0, 0); only automationRelease() sends Release.
    return heard(j.setStick(x, y, &why) ? std::string() : why, {AutomationEvent::Kind::Stick, &j.object(), x, y});
}

std::string automationRelease(Joystick& j) {
    j.releaseStick();
    return heard("", {AutomationEvent::Kind::Release, &j.object()});
}

std::string applyAutomation(const AutomationEvent& e) {
    if (!e.target) return "no control";
    Object& o = *e.target;
    using K = AutomationEvent::Kind;
    switch (e.kind) {
        case K::Click: return automationClick(o);
        case K::Down: return automationDown(o);
        case K::Up: return automationUp(o);
        case K::Slider: return automationSlider(o, e.x);
        case K::Type: return automationType(o, std::string(e.text));
        case K::Stick:
        case K::Release:
            // Looks on the target itself, so a replay moves the same stick even when the world has
            // several.
            if (auto* j = o.getComponent<Joystick>()) return e.kind == K::Stick ? automationStick(*j, e.x, e.y) : automationRelease(*j);
            return o.path() + " has no Joystick";
    }
    return "unknown control event";
}

// An InputField wins over a Text on the same object; an empty string means a widget showing
// nothing, not a missing one.
std::optional<std::string> widgetText(const Object& o) {
    if (auto* f = o.getComponent<InputField>()) return f->text();
    if (auto* t = o.getComponent<Text>()) return t->displayText();
    return std::nullopt;
}

}  // namespace sky
