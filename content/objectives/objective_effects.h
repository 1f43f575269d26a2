#pragma once
// The effects of the level objectives: the looping water skim under a plane and the fireworks of
// a collected star.
#include <vector>

#include "engine/core/template.h"

namespace content {

/// "WaterHitLoop": the spray of a plane skimming the water, until DestorySplashWater ends it.
sky::Template waterSkimTemplate();
/// Bursts of coloured sparks, one picked at random per star.
std::vector<sky::Template> fireworksTemplates();

}  // namespace content
