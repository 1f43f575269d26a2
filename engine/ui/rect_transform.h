#pragma once
// RectTransform: where a UI object sits inside its parent's rectangle. The same rules as common
// UI toolkits: anchors are fractions of the parent rect; the pivot is a fraction of this rect;
// sizeDelta is the size beyond the anchors' span; anchoredPosition moves the pivot away from the
// anchors' reference point. The object's Transform adds to it: its local position (x, y) is a
// further offset and its local scale (x, y) scales the rect and its children about the pivot, so
// animations that move or pulse a widget just work. UI rects stay axis-aligned: a turn about z
// turns only the drawing of the widget and its children, about its pivot (a spinner).
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace sky {

class Canvas;
class Object;

class RectTransform : public Component {
    SKY_COMPONENT(RectTransform)
public:
    /// Lower-left and upper-right anchors as fractions of the parent rect.
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    /// The point of this rect (fraction of its size) that anchoredPosition places.
    glm::vec2 pivot{0.5f, 0.5f};
    /// Size beyond the anchors' span, canvas units (the full size when both anchors coincide).
    glm::vec2 sizeDelta{100.0f, 100.0f};
    /// Offset of the pivot from the anchors' reference point, canvas units.
    glm::vec2 anchoredPosition{0.0f};

    /// Anchors both corners at `anchor` with a fixed size, the pivot at `pivot`, at `offset`.
    void place(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0, 0}, glm::vec2 pivotAt = {0.5f, 0.5f});
    /// Fills the parent rect, inset by `inset` canvas units on every side.
    void stretch(float inset = 0.0f);

    /// The rect on its canvas (canvas units, after scale); an empty rect at 0 when not under a canvas.
    Rect rect() const;
    /// The unscaled size in this object's own units.
    glm::vec2 size() const;
    /// The canvas this rect lies on, or nullptr.
    Canvas* canvas() const;

    void describe(Describer& d) override;
};

/// How a UI object maps to its canvas: canvas point = offset + scale * local point.
struct UiFrame {
    const Canvas* canvas = nullptr;  // null when the object is not under a canvas
    Rect local;                      // the object's rect in its own units
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    /// The local rect in canvas units.
    Rect canvasRect() const;
    /// A canvas point in the object's own units.
    glm::vec2 toLocal(glm::vec2 canvasPoint) const;
};

/// Computes the frame of any object: a Canvas object fills its canvas; an object without a
/// RectTransform shares its parent's frame (a plain group).
UiFrame uiFrame(const Object& o);
/// The frame of `o` given its parent's frame (for walking a tree top-down).
UiFrame childFrame(const UiFrame& parent, const Object& o);
/// The same with the object's Canvas and RectTransform already found (either may be null).
UiFrame childFrame(const UiFrame& parent, const Object& o, const Canvas* canvas, const RectTransform* rect);
/// The canvas above `o` (or on it), or nullptr.
Canvas* canvasOf(const Object& o);
/// A screen point (pixels, origin bottom-left) in `o`'s canvas units; the input when no canvas.
glm::vec2 screenToCanvas(const Object& o, glm::vec2 screen);

}  // namespace sky
