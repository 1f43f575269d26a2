#pragma once
// Slider: a value between minValue and maxValue set by dragging along the slider's rect (or by
// code), with a value-changed event that fires once per actual change.
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace sky {

class RectTransform;

class Slider : public Selectable {
    SKY_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// The range; the value stays within it (either order works).
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// Round the value to whole numbers.
    bool wholeNumbers = false;
    /// Which way the value grows along the slider's rect.
    Direction direction = Direction::LeftToRight;
    /// Fired with the new value each time it changes (not when set to what it already was).
    UiEvent<float> onValueChanged;
    /// Optional parts the slider keeps in step for drawing: the fill's upper anchor and the
    /// handle's anchors follow the normalised value along the direction.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value() const { return value_; }
    /// Sets the value (clamped to the range, rounded when wholeNumbers); fires onValueChanged
    /// once when it differs from the current value.
    void setValue(float v);
    /// The same without firing the event.
    void setValueWithoutNotify(float v);
    /// The value as 0..1 of the range (0 when the range is empty).
    float normalizedValue() const;
    /// Sets the value from 0..1 of the range (clamped); fires as setValue does.
    void setNormalizedValue(float t);
    /// Moves the slider to `v` the way a finger would; false with the reason when the slider is
    /// inactive, disabled or not interactable.
    bool slideTo(float v, std::string* why = nullptr);

    unsigned pointerMask() const override;
    bool useDragThreshold() const override { return false; }
    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onCreate() override;
    void describe(Describer& d) override;

private:
    float clampValue(float v) const;
    void setFromPointer(const PointerEventData& e);
    void updateVisuals();
    float value_ = 0.0f;
};

}  // namespace sky
