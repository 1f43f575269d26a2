#include "game/aircraft/JoystickManager.h"

#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"

// Registered on creation as well as before the first frame: a plane activated in the same frame as
// the scene must never find the registry empty.
void JoystickManager::onCreate() { instance = this; }

void JoystickManager::onStart() { instance = this; }

void JoystickManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void JoystickManager::describe(sky::Describer& d) {
    SKY_REF(d, variableJoyStick);
    SKY_REF(d, throttleSlider);
}
