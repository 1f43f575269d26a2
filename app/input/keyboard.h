#pragma once
// The desktop keyboard's named actions, in one table that the desktop's input and the scripts'
// `key` verb both read. A key may hold two actions (Enter ends a text field's edit and presses the
// focused control); an entry with a modifier (Shift+Tab, Ctrl+A) needs it held, and the key's
// plain entry then stands aside.
//
//   E "Engine"   G "Gear"   B "Brake"   M "Map"   C "Camera"
//   Space        "AirBrakes", "NavSubmit"       Esc    "Pause", "NavBack"
//   Enter        "Submit", "NavSubmit"          Tab    "NavNext"; Shift+Tab "NavPrevious"
//   arrows       "ArrowUp" ... "ArrowRight" (the focus, unless something on screen steers by
//                them), Left / Right also "CaretLeft" / "CaretRight"
//   Home, End    "CaretHome", "CaretEnd"        Backspace, Delete   the same names
//   Shift        "Shift"                        Ctrl+A "SelectAll"
// (The arrows and WASD also steer: DeviceInput reads them as the stick axes.)
#include <SDL.h>
#include <functional>
#include <span>
#include <string_view>

#include "engine/input/input.h"

namespace app {

struct KeyBinding {
    SDL_Scancode key;
    Uint16 mod;              // 0, or the modifiers (KMOD_SHIFT, KMOD_CTRL) this entry needs
    std::string_view name;   // as scripts name it
    std::string_view actions[2];
    bool repeats;            // a held key presses its actions again (editing, moving the focus)
};

/// How a pair of keys moves one stick axis: a ramp that a short tap barely starts and a held key
/// completes, and a return to the centre once let go.
struct KeyAxisFeel {
    float riseSeconds;    // held: from the centre to full deflection
    float returnSeconds;  // let go: from full deflection back to the centre
    float exponent;       // the deflection is ramp^exponent, so a tap stays a small deflection
};

/// The keyboard stick's two axes: Horizontal (roll, and the nose wheel on the ground: a touch
/// slower, so taxiing stays straight) and Vertical (pitch).
inline constexpr KeyAxisFeel kKeyAxisFeel[2] = {{0.55f, 0.25f, 1.6f}, {0.45f, 0.25f, 1.6f}};

/// One keyboard stick axis, stepped once a frame.
class KeyAxis {
public:
    explicit KeyAxis(KeyAxisFeel feel) : feel_(feel) {}
    /// Moves `dt` seconds toward `target` (-1, 0 or 1: the keys held); returns the deflection.
    /// Reversing snaps through the centre, as a stick would.
    float step(float target, float dt);
    /// The deflection, -1 to 1.
    float value() const;

private:
    KeyAxisFeel feel_;
    float ramp_ = 0.0f;  // -1 to 1, linear in time
};

/// Every bound key, in one table.
std::span<const KeyBinding> keyBindings();

/// A key went down (with `mod` held; `repeat` for the system's auto-repeat) or up: its actions
/// follow. Going up lets go of every action of the key unless `alsoHeld` says another device
/// holds it still.
void applyKey(sky::Input& in, SDL_Scancode key, Uint16 mod, bool down, bool repeat,
              const std::function<bool(std::string_view)>& alsoHeld = {});

}  // namespace app
