#pragma once
#include "app/script/runner.h"

namespace app {

/// Drivers that press, slide, type and steer the world's widgets the way a player would.
ScriptDrivers uiDrivers(sky::World& world);

}  // namespace app
