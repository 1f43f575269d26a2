#pragma once
// ActionBinding: puts a keyboard or gamepad binding on one of the HUD's own widgets, so the key
// moves the widget exactly as a finger would and game code reads the widget alone (one input path).
// Content adds it next to the widget:
//   Button   + action "Engine": holding the key holds the button (down ... up, then its click)
//   PointerEvents + action "Look": holding the action holds the area down (a camera's drag area)
//   Toggle   + action "Map": each key press flips it (as a tap)
//   Slider   + axis "Throttle": the axis (-1..1) slides the value by `rate` × range per second
//   Joystick + the "Horizontal" / "Vertical" axes: they hold the stick while no finger does
// The actions and axes are the ones the desktop input devices fill (app/desktop/device_input.h).
// While the keyboard's or a game controller's focus is on a control, a press that also confirms
// it ("NavSubmit": a controller's A, Space, Enter) presses no button or toggle: A confirms the
// focused control rather than also pressing the engine button.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sky {

class Button;
class Toggle;
class Slider;
class Joystick;
class PointerEvents;

class ActionBinding : public Component {
    SKY_COMPONENT(ActionBinding)
public:
    ActionBinding() = default;
    explicit ActionBinding(std::string actionName) : action(std::move(actionName)) {}

    /// The named action that presses a Button or flips a Toggle on this object.
    std::string action;
    /// The axis that slides a Slider on this object.
    std::string axis = "Throttle";
    /// Fraction of the slider's range per second at full axis (real time: works while paused).
    float rate = 0.5f;
    /// The axes that steer a Joystick on this object.
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    void onStart() override;
    void onFrame() override;
    void onDeactivate() override;
    void describe(Describer& d) override;

private:
    Ref<Button> button_;
    Ref<PointerEvents> area_;
    Ref<Toggle> toggle_;
    Ref<Slider> slider_;
    Ref<Joystick> joystick_;
    bool holding_ = false;   // the button is held by this binding
    bool steering_ = false;  // the joystick is held by this binding
};

}  // namespace sky
