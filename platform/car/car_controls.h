#pragma once
// CarControls: the car's controls canvas as the car reads it: a gas pedal, a brake pedal and two
// steering buttons, each held by a finger (or by the desktop's arrows / WASD while no finger holds
// any). Content wires the pedals' pointer events to press() / release().
#include <string>

#include "engine/core/object.h"

namespace sky {

class CarControls : public Component {
    SKY_COMPONENT(CarControls)
public:
    bool gas = false;
    bool brake = false;
    bool left = false;
    bool right = false;

    /// Holds or lets go of a control by name: "Gas", "Brake", "Left", "Right"; other names are ignored.
    void press(const std::string& control);
    void release(const std::string& control);

    /// 0 or 1 for the pedals, -1..1 for the steering (left negative).
    float gasInput() const;
    float brakeInput() const;
    float steerInput() const;

    void onDeactivate() override;
    void describe(Describer& d) override;

private:
    bool* slot(const std::string& control);
    bool fingers() const { return gas || brake || left || right; }
};

}  // namespace sky
