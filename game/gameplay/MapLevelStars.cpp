/*
 * Exposes the star list by name, so content can fill it.
 */
#include "game/gameplay/MapLevelStars.h"

void MapLevelStars::describe(sky::Describer& d) { d.field("filledStars", filledStars); }
