#include "game/aircraft/RotatePropeller.h"

void RotatePropeller::onFrame() {
    if (!center) return;
    // The turn is the same every frame: worked out once (this is rotateAround with it).
    static const glm::quat turn = glm::angleAxis(glm::radians(kDegreesPerFrame), glm::vec3(0.0f, 0.0f, 1.0f));
    sky::Transform& t = transform();
    const glm::vec3 pivot = center->transform().position();
    t.setPositionAndRotation(pivot + turn * (t.position() - pivot), turn * t.rotation());
}

void RotatePropeller::describe(sky::Describer& d) { SKY_REF(d, center); }
