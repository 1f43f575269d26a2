#pragma once
#include <vector>

#include "engine/core/world.h"

namespace content {

struct StoryLevel;

/// Scene 1: menus, the airport and every level, the story levels built from `storyRows`.
void buildGameScene(sky::World& world, const std::vector<StoryLevel>& storyRows);

}  // namespace content
