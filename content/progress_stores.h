#pragma once
#include "engine/core/world.h"

namespace content {

/// Slots of the collected-stars record: at least the number of stars the airport holds.
inline constexpr int kEnvironmentStarSlots = 24;

/// Places the two progress stores as root objects named after their components.
void placeProgressStores(sky::World& world);

}  // namespace content
