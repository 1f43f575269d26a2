#pragma once
// Paints the profile's pictures (avatars, flags, airline logos) from shapes and registers each
// under its sprite name with the world's render system (nothing when it has none).
#include "engine/core/world.h"

namespace content {

void registerProfileSprites(sky::World& world);

}  // namespace content
