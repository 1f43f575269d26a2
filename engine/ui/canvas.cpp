/*
 * Derives one scale, in screen pixels per canvas unit, from the world's current input, and
 * computes size and layout rect from it on each call, so nothing cached can go stale after a
 * resize. While active, the canvas is registered with the UiSystem.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace sky {

float Canvas::scaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float w = std::log2(screen.x / reference.x);
    const float h = std::log2(screen.y / reference.y);
    // Blends the logarithms, so doubling one axis and halving the other cancel out at 0.5. A
    // 2560x720 screen on a 1280x720 reference gives w = 1, h = 0 and a scale of 2^0.5, about 1.41.
    return std::exp2(w + (h - w) * std::clamp(match, 0.0f, 1.0f));
}

float Canvas::scaleFor(glm::vec2 screen, glm::vec2 reference, float match, float pixelsPerDp, float minDpUnit) {
    const float fit = scaleFor(screen, reference, match);
    if (!(pixelsPerDp > 0.0f) || !(minDpUnit > 0.0f)) return fit;
    return std::max(fit, pixelsPerDp * minDpUnit);
}

float Canvas::scaleFactor() const {
    const Input& in = world().input();
    if (fitReference && in.screenSize.x > 0 && in.screenSize.y > 0 && referenceSize.x > 0 && referenceSize.y > 0) {
        // The smaller ratio lets both axes fit: 1920x720 on 1280x720 gives min(1.5, 1) = 1.
        const float fit = std::min(in.screenSize.x / referenceSize.x, in.screenSize.y / referenceSize.y);
        return std::max(fit, in.pixelsPerDp * minDpPerUnit);
    }
    return scaleFor(in.screenSize, referenceSize, matchWidthOrHeight, in.pixelsPerDp, minDpPerUnit);
}

glm::vec2 Canvas::size() const { return world().input().screenSize / scaleFactor(); }

Rect Canvas::layoutRect() const {
    if (!useSafeArea) return Rect{{0, 0}, size()};
    const float k = scaleFactor();
    const glm::vec4 px = world().input().safeAreaInsets;
    // Insets are pixels and the margin is canvas units, so only the insets are divided: 60 px at
    // scale 2 with margin 10 gives 40 units.
    const glm::vec2 lo = glm::max(glm::vec2(px.x, px.y), 0.0f) / k + safeMargin;  // left, bottom
    const glm::vec2 hi = glm::max(glm::vec2(px.z, px.w), 0.0f) / k + safeMargin;  // right, top
    return Rect{lo, glm::max(size() - lo - hi, 0.0f)};
}

void Canvas::describe(Describer& d) {
    d.field("referenceSize", referenceSize);
    d.field("matchWidthOrHeight", matchWidthOrHeight);
    d.field("sortOrder", sortOrder);
    d.field("fitReference", fitReference);
    d.field("minDpPerUnit", minDpPerUnit);
    d.field("useSafeArea", useSafeArea);
    d.field("safeMargin", safeMargin);
}

void Canvas::onActivate() {
    if (auto* ui = world().system<UiSystem>()) ui->registerCanvas(*this);
}

void Canvas::onDeactivate() {
    if (auto* ui = world().system<UiSystem>()) ui->unregisterCanvas(*this);
}

}  // namespace sky
