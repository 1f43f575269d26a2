#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace sky {

float Canvas::scaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float w = std::log2(screen.x / reference.x);
    const float h = std::log2(screen.y / reference.y);
    return std::exp2(w + (h - w) * std::clamp(match, 0.0f, 1.0f));
}

float Canvas::scaleFactor() const {
    return scaleFor(world().input().screenSize, referenceSize, matchWidthOrHeight);
}

glm::vec2 Canvas::size() const { return world().input().screenSize / scaleFactor(); }

void Canvas::describe(Describer& d) {
    d.field("referenceSize", referenceSize);
    d.field("matchWidthOrHeight", matchWidthOrHeight);
    d.field("sortOrder", sortOrder);
}

void Canvas::onActivate() {
    if (auto* ui = world().system<UiSystem>()) ui->registerCanvas(*this);
}

void Canvas::onDeactivate() {
    if (auto* ui = world().system<UiSystem>()) ui->unregisterCanvas(*this);
}

}  // namespace sky
