/*
 * Turns key events into named actions and smooths the stick axes steered by keys. applyKey goes
 * through every table row of the key; on a press, meant picks the rows that fit the modifiers.
 * KeyAxis works apart from this: step moves a linear ramp toward the target and value bends it
 * into the deflection.
 */
#include "app/input/keyboard.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr Uint16 kShift = KMOD_SHIFT;
constexpr Uint16 kCtrl = KMOD_CTRL;

constexpr KeyBinding kKeys[] = {
    {SDL_SCANCODE_E, 0, "E", {"Engine", {}}, false},
    {SDL_SCANCODE_G, 0, "G", {"Gear", {}}, false},
    {SDL_SCANCODE_B, 0, "B", {"Brake", {}}, false},
    {SDL_SCANCODE_SPACE, 0, "Space", {"AirBrakes", "NavSubmit"}, false},
    {SDL_SCANCODE_M, 0, "M", {"Map", {}}, false},
    {SDL_SCANCODE_ESCAPE, 0, "Esc", {"Pause", "NavBack"}, false},
    {SDL_SCANCODE_C, 0, "C", {"Camera", {}}, false},
    {SDL_SCANCODE_RETURN, 0, "Enter", {"Submit", "NavSubmit"}, false},
    {SDL_SCANCODE_KP_ENTER, 0, "KeypadEnter", {"Submit", "NavSubmit"}, false},
    {SDL_SCANCODE_TAB, 0, "Tab", {"NavNext", {}}, true},
    {SDL_SCANCODE_TAB, kShift, "Shift+Tab", {"NavPrevious", {}}, true},
    {SDL_SCANCODE_UP, 0, "Up", {"ArrowUp", {}}, true},
    {SDL_SCANCODE_DOWN, 0, "Down", {"ArrowDown", {}}, true},
    {SDL_SCANCODE_LEFT, 0, "Left", {"CaretLeft", "ArrowLeft"}, true},
    {SDL_SCANCODE_RIGHT, 0, "Right", {"CaretRight", "ArrowRight"}, true},
    {SDL_SCANCODE_HOME, 0, "Home", {"CaretHome", {}}, true},
    {SDL_SCANCODE_END, 0, "End", {"CaretEnd", {}}, true},
    {SDL_SCANCODE_BACKSPACE, 0, "Backspace", {"Backspace", {}}, true},
    {SDL_SCANCODE_DELETE, 0, "Delete", {"Delete", {}}, true},
    {SDL_SCANCODE_LSHIFT, 0, "Shift", {"Shift", {}}, false},
    {SDL_SCANCODE_RSHIFT, 0, "RightShift", {"Shift", {}}, false},
    {SDL_SCANCODE_A, kCtrl, "Ctrl+A", {"SelectAll", {}}, false},
};

// Whether `b` is what the key means with `mod` held: an entry with a modifier needs it, and a
// plain entry stands aside while a modifier another entry of its key asks for is held.
bool meant(const KeyBinding& b, Uint16 mod) {
    // The masks cover the left and the right modifier key, so either one is enough.
    if (b.mod) return (mod & b.mod) != 0;
    // With Shift held, Tab's plain row gives way to the Shift row. With Ctrl held it still
    // applies, as no Tab row asks for Ctrl.
    for (const KeyBinding& other : kKeys)
        if (other.key == b.key && other.mod && (mod & other.mod)) return false;
    return true;
}

}  // namespace

std::span<const KeyBinding> keyBindings() { return kKeys; }

void applyKey(sky::Input& in, SDL_Scancode key, Uint16 mod, bool down, bool repeat,
              const std::function<bool(std::string_view)>& alsoHeld) {
    for (const KeyBinding& b : kKeys) {
        if (b.key != key) continue;
        for (std::string_view a : b.actions) {
            if (a.empty()) continue;
            // A release ignores the modifiers: if Shift goes up before Tab, "NavPrevious" must
            // still be let go.
            if (!down) {
                if (!(alsoHeld && alsoHeld(a))) in.setAction(a, false);
            } else if (meant(b, mod) && (!repeat || b.repeats)) {
                if (repeat) in.setAction(a, false);  // let go and pressed again: one more step
                in.setAction(a, true);
            }
        }
    }
}

float KeyAxis::step(float target, float dt) {
    // Opposite signs give a negative product: a ramp of 0.6 with target -1 restarts from 0.
    if (target != 0.0f && ramp_ * target < 0.0f) ramp_ = 0.0f;
    const float seconds = target != 0.0f ? feel_.riseSeconds : feel_.returnSeconds;
    // A duration of zero gives a step of 1, the whole way from the centre to full deflection, and
    // a negative `dt` counts as none.
    const float step = seconds > 0.0f ? std::max(dt, 0.0f) / seconds : 1.0f;
    // Within one step the ramp lands exactly on the target, so it cannot overshoot: 0.99 with a
    // step of 0.02 becomes 1.
    ramp_ = std::abs(target - ramp_) <= step ? target : ramp_ + (target > ramp_ ? step : -step);
    return value();
}

// The power is taken of the magnitude, since a negative base with a fractional exponent gives NaN,
// and the sign is put back after. With exponent 1.6, a ramp of -0.5 gives about -0.33.
float KeyAxis::value() const { return std::copysign(std::pow(std::abs(ramp_), feel_.exponent), ramp_); }

}  // namespace app
