#pragma once
#include "engine/core/world.h"

namespace content {

/// Build index of the splash scene.
inline constexpr int kSplashScene = 0;
/// Build index of the game scene (menus, airport and every level).
inline constexpr int kGameScene = 1;

/// Registers every scene of the game with the world.
void registerScenes(sky::World& world);

}  // namespace content
