#pragma once
// The in-plane HUD: joystick, throttle, engine button with its hold hint and countdown, gear,
// brake, map and exit buttons, the cockpit checklist and the speed and altitude readouts.
#include "engine/core/world.h"

class GameManager;
class MenuScript;
class JoystickManager;

namespace content {

/// Builds the root "canvasPlane" (inactive until a plane is activated), wires its buttons to
/// `gm` and its readouts and controls into `gm`, `menu` and `joysticks`.
sky::Object& buildPlaneHud(sky::World& world, GameManager& gm, MenuScript& menu, JoystickManager& joysticks);

}  // namespace content
