#pragma once
// Canvas: the root of a UI tree. Its children are laid out on a reference canvas (1280x720 by
// default, landscape) that is scaled to the screen, so a layout looks the same on every display.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace sky {

class Canvas : public Component {
    SKY_COMPONENT(Canvas)
public:
    /// The layout's design size in canvas units.
    glm::vec2 referenceSize{1280.0f, 720.0f};
    /// 0 scales by width, 1 by height, in between a logarithmic blend (0.5: both count equally).
    float matchWidthOrHeight = 0.5f;
    /// Canvases draw in ascending order (later on top); equal orders keep scene order.
    int sortOrder = 0;

    /// Screen pixels per canvas unit for a screen of `screen` pixels; 1 for degenerate sizes.
    static float scaleFor(glm::vec2 screen, glm::vec2 reference, float match);
    /// Screen pixels per canvas unit now.
    float scaleFactor() const;
    /// The canvas size in canvas units (the screen divided by the scale factor).
    glm::vec2 size() const;
    /// Screen pixels (origin bottom-left) to canvas units, and back.
    glm::vec2 screenToCanvas(glm::vec2 screen) const { return screen / scaleFactor(); }
    glm::vec2 canvasToScreen(glm::vec2 canvas) const { return canvas * scaleFactor(); }

    void describe(Describer& d) override;
    void onActivate() override;
    void onDeactivate() override;
};

}  // namespace sky
