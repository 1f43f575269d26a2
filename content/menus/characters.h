#pragma once
// The pilots' figures: one low-poly model per row of the character table, standing with its
// feet at the object's origin, facing +z.
#include "engine/core/world.h"

namespace content {

/// Builds character `index`'s figure as an object named after it, under `parent` (a root when null).
sky::Object& buildCharacterModel(sky::World& world, int index, sky::Object* parent = nullptr);

}  // namespace content
