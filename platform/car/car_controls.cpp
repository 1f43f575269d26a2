/*
 * Turns the button flags set by press() and release() into pedal and steering values, falling back
 * to the input axes while no button is held.
 */
#include "platform/car/car_controls.h"

#include <algorithm>

#include "engine/core/world.h"

namespace sky {

bool* CarControls::slot(const std::string& control) {
    if (control == "Gas") return &gas;
    if (control == "Brake") return &brake;
    if (control == "Left") return &left;
    if (control == "Right") return &right;
    return nullptr;
}

void CarControls::press(const std::string& control) {
    if (bool* s = slot(control)) *s = true;
}

void CarControls::release(const std::string& control) {
    if (bool* s = slot(control)) *s = false;
}

float CarControls::gasInput() const {
    // One held button shuts the axes out of all three inputs: with just Left held, gas reads 0
    // even when the vertical axis is at 1. An inactive canvas ignores the axes too.
    if (fingers() || !object().activeInHierarchy()) return gas ? 1.0f : 0.0f;
    return std::clamp(world().input().axis("Vertical"), 0.0f, 1.0f);
}

float CarControls::brakeInput() const {
    if (fingers() || !object().activeInHierarchy()) return brake ? 1.0f : 0.0f;
    return std::clamp(-world().input().axis("Vertical"), 0.0f, 1.0f);
}

float CarControls::steerInput() const {
    // Left and right held together cancel out to 0.
    if (fingers() || !object().activeInHierarchy()) return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    return std::clamp(world().input().axis("Horizontal"), -1.0f, 1.0f);
}

// Without this, a button held as the canvas goes off would stay down if its release never arrived.
void CarControls::onDeactivate() { gas = brake = left = right = false; }

void CarControls::describe(Describer& d) {
    d.field("gas", gas);
    d.field("brake", brake);
    d.field("left", left);
    d.field("right", right);
    d.op("press", &CarControls::press);
    d.op("release", &CarControls::release);
}

}  // namespace sky
