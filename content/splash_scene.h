#pragma once
#include "engine/core/world.h"

namespace content {

/// Scene 0: the splash screen.
void buildSplashScene(sky::World& world);

}  // namespace content
