#pragma once
// Canvas: the root of a UI tree. Its children are laid out on a reference canvas (1280x720 by
// default, landscape) that is scaled to the screen, so a layout looks the same on every display.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace sky {

class Canvas : public Component {
    SKY_COMPONENT(Canvas)
public:
    /// The layout's design size in canvas units.
    glm::vec2 referenceSize{1280.0f, 720.0f};
    /// 0 scales by width, 1 by height, in between a logarithmic blend (0.5: both count equally).
    float matchWidthOrHeight = 0.5f;
    /// Scale so the whole reference fits on the screen in place of the blend: the canvas is never
    /// smaller than the reference either way (full-screen pages laid out on the reference).
    bool fitReference = false;
    /// Canvases draw in ascending order (later on top); equal orders keep scene order.
    int sortOrder = 0;
    /// The least size of a canvas unit in density-independent pixels (0: none). On a small,
    /// dense screen the canvas then shrinks in units rather than the controls shrinking under the
    /// finger; anchored layouts take up the difference.
    float minDpPerUnit = 0.0f;
    /// Lay the children out inside the safe area (clear of notches and system bars, see
    /// Input::safeAreaInsets), inset further by `safeMargin` canvas units; off: the whole screen.
    bool useSafeArea = false;
    float safeMargin = 0.0f;

    /// Screen pixels per canvas unit for a screen of `screen` pixels; 1 for degenerate sizes.
    static float scaleFor(glm::vec2 screen, glm::vec2 reference, float match);
    /// The same, at least `minDpPerUnit` dp per unit on a screen of `pixelsPerDp`.
    static float scaleFor(glm::vec2 screen, glm::vec2 reference, float match, float pixelsPerDp, float minDpPerUnit);
    /// Screen pixels per canvas unit now.
    float scaleFactor() const;
    /// The canvas size in canvas units (the screen divided by the scale factor).
    glm::vec2 size() const;
    /// The rect the children are laid out in, canvas units: the whole canvas, or its safe area.
    Rect layoutRect() const;
    /// Screen pixels (origin bottom-left) to canvas units, and back.
    glm::vec2 screenToCanvas(glm::vec2 screen) const { return screen / scaleFactor(); }
    glm::vec2 canvasToScreen(glm::vec2 canvas) const { return canvas * scaleFactor(); }

    void describe(Describer& d) override;
    void onActivate() override;
    void onDeactivate() override;
};

}  // namespace sky
