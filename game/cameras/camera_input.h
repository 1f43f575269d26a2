#pragma once
// What the cameras ask of the input before they turn under the pointer axes.
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace cameras {

/// The mouse's pointer: the "Mouse X"/"Mouse Y" axes follow its motion (fingers add theirs only
/// while they drag free screen).
inline constexpr int kAxisPointer = 0;

/// True while that pointer is held by a UI control (joystick, slider, button...): its motion then
/// belongs to the control, not to the camera. False when the world has no UI.
inline bool pointerHeldByControl(sky::World& world) {
    const auto* ui = world.system<sky::UiSystem>();
    return ui && ui->pointerHeldByControl(kAxisPointer);
}

/// True while a finger that went down on no control is held: its drag swings the camera through
/// the pointer axes, as a held mouse button does.
inline bool touchLooking(sky::World& world) {
    const auto* ui = world.system<sky::UiSystem>();
    return ui && ui->touchLooking();
}

}  // namespace cameras
