#pragma once
// The flying area's edge over the airport's sea (WorldBounds) and its warning line.
#include "engine/core/world.h"

namespace content {

/// Builds the root "WorldBounds" (its numbers from the airport's layout) with its warning on a
/// canvas of its own, "/canvasBounds/BoundsWarning".
sky::Object& buildWorldBounds(sky::World& world);

}  // namespace content
