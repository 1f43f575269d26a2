#pragma once
#include "engine/core/world.h"

namespace content {

/// Scene 1: menus, the airport and every level.
void buildGameScene(sky::World& world);

}  // namespace content
