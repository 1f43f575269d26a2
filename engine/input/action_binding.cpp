#include "engine/input/action_binding.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace sky {

namespace {
// The frame's press goes to the focused control rather than to the bindings.
bool confirmsFocus(const UiSystem& ui, const Input& in) { return ui.navigationFocus() && in.actionPressed("NavSubmit"); }
}  // namespace

void ActionBinding::onStart() {
    button_ = getComponent<Button>();
    toggle_ = getComponent<Toggle>();
    slider_ = getComponent<Slider>();
    joystick_ = getComponent<Joystick>();
    area_ = getComponent<PointerEvents>();
    if (!button_ && !toggle_ && !slider_ && !joystick_ && !area_)
        logWarning("ActionBinding on {}: no button, toggle, slider, joystick or pointer area to drive", object().path());
}

void ActionBinding::onFrame() {
    Input& in = world().input();
    UiSystem* ui = world().system<UiSystem>();
    if (ui && (button_ || area_) && !action.empty()) {
        // A press that also confirms the focused control is the focus's (A both starts the engine
        // and confirms a menu, Space both opens the air brakes and does); a key held from before
        // presses nothing.
        if (in.action(action) && !holding_)
            holding_ = in.actionPressed(action) && !confirmsFocus(*ui, in) && ui->pressDown(object());
        else if (!in.action(action) && holding_) {
            ui->release(object());
            holding_ = false;
        }
    }
    if (ui && toggle_ && !action.empty() && in.actionPressed(action) && !confirmsFocus(*ui, in)) ui->click(object());
    if (slider_ && !axis.empty()) {
        const float v = in.axis(axis);
        if (std::abs(v) > 1e-3f) {
            const float range = slider_->maxValue - slider_->minValue;
            slider_->slideTo(slider_->value() + v * rate * range * world().time().unscaledDeltaTime);
        }
    }
    if (joystick_) {
        const glm::vec2 s(in.axis(horizontalAxis), in.axis(verticalAxis));
        if (std::abs(s.x) + std::abs(s.y) > 1e-3f) {
            if (steering_ || !joystick_->held()) steering_ = joystick_->setStick(s.x, s.y);
        } else if (steering_) {
            joystick_->releaseStick();
            steering_ = false;
        }
    }
}

void ActionBinding::onDeactivate() {
    if (holding_)
        if (UiSystem* ui = world().system<UiSystem>()) ui->release(object());
    holding_ = false;
    if (steering_ && joystick_) joystick_->releaseStick();
    steering_ = false;
}

void ActionBinding::describe(Describer& d) {
    d.field("action", action);
    d.field("axis", axis);
    d.field("rate", rate);
}

}  // namespace sky
