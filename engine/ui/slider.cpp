/*
 * Keeps a number within a range and moves it by pointer, by code or by script. Pointer positions
 * become a fraction of the rect, then a value, and end in setValue, which stores it, moves the
 * fill and handle anchors and fires the event. The path without an event and onCreate share the
 * same clamping and redrawing.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace sky {

// The bounds are sorted first because std::clamp needs lo <= hi. NaN becomes the lower bound,
// since it would pass through the clamp and never compare equal to the stored value.
float Slider::clampValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Value and visuals are updated before the event, so handlers read the new state; a handler that
// sets the same value again returns at the comparison instead of recursing.
void Slider::setValue(float v) {
    const float nv = clampValue(v);
    if (nv == value_) return;
    value_ = nv;
    updateVisuals();
    onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

// Works for a reversed range too: from 10 to 0, t = 0.25 gives 10 - 10 * 0.25 = 7.5.
void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

bool Slider::slideTo(float v, std::string* why) {
    if (!usable(why)) return false;
    setValue(v);
    return true;
}

unsigned Slider::pointerMask() const {
    return Selectable::pointerMask() | pointerBit(PointerEventKind::BeginDrag) | pointerBit(PointerEventKind::Drag) |
           pointerBit(PointerEventKind::EndDrag);
}

void Slider::setFromPointer(const PointerEventData& e) {
    if (!interactable) return;
    const UiFrame f = uiFrame(object());
    if (!f.canvas) return;
    const Rect r = f.canvasRect();
    const glm::vec2 p = screenToCanvas(object(), e.position);
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const float span = horizontal ? r.size.x : r.size.y;
    if (span <= 0.0f) return;
    float t = horizontal ? (p.x - r.min.x) / span : (p.y - r.min.y) / span;
    // The fraction was measured from the left or bottom edge. A pointer at x = 150 on a rect from
    // 100 to 300 gives 0.25, so RightToLeft makes it 0.75.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    setFromPointer(e);
}

void Slider::onDrag(const PointerEventData& e) { setFromPointer(e); }

void Slider::onCreate() {
    value_ = clampValue(value_);
    updateVisuals();
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (auto* fill = fillRect.get()) {
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (auto* handle = handleRect.get()) handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - t : t;
}

void Slider::describe(Describer& d) {
    describeSelectable(d);
    d.field("minValue", minValue);
    d.field("maxValue", maxValue);
    d.field("wholeNumbers", wholeNumbers);
    // Live value for dump and expect; scripts move it with `slider`, which fires the event.
    d.field("value", value_);
}

}  // namespace sky
