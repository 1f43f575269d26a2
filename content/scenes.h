#pragma once
#include <vector>

#include "engine/core/world.h"

namespace content {
struct StoryLevel;
}

namespace content {

/// Build index of the splash scene.
inline constexpr int kSplashScene = 0;
/// Build index of the game scene (menus, airport and every level).
inline constexpr int kGameScene = 1;

/// Registers every scene of the game with the world.
void registerScenes(sky::World& world);
/// The same, with the game scene's story levels built from `storyRows` instead of the story table
/// (a test flies a level the table does not have). The rows must outlive the world.
void registerScenes(sky::World& world, const std::vector<StoryLevel>& storyRows);

}  // namespace content
