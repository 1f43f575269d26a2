#pragma once
// The registry of the in-plane controls: the on-screen joystick and the throttle slider. One per
// game scene; the flight input, the lift and the control-surface animation read it.
#include "engine/core/object.h"

namespace sky {
class Joystick;
class Slider;
}  // namespace sky

class JoystickManager : public sky::Component {
    SKY_COMPONENT(JoystickManager)
public:
    static inline sky::Ref<JoystickManager> instance;

    sky::Ref<sky::Joystick> variableJoyStick;
    sky::Ref<sky::Slider> throttleSlider;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void describe(sky::Describer& d) override;
};
