/*
 * Applies the whole axis each frame: 1 degree becomes 60 degrees a second at 60 frames.
 */
#include "game/weather/RotateObj.h"

void RotateObj::onFrame() { transform().rotate(axis); }

void RotateObj::describe(sky::Describer& d) {
    d.field("axis", axis);
    d.field("count", count);
}
