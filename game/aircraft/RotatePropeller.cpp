/*
 * Turns the object about its centre by a per-frame angle, independent of frame time; without a
 * centre it stays still.
 */
#include "game/aircraft/RotatePropeller.h"

void RotatePropeller::onFrame() {
    if (!center) return;
    // 1500 degrees is four whole turns plus 60, so each frame shows a 60 degree step.
    transform().rotateAround(center->transform().position(), glm::vec3(0.0f, 0.0f, 1.0f), kDegreesPerFrame);
}

void RotatePropeller::describe(sky::Describer& d) { SKY_REF(d, center); }
