#pragma once
// Toggle: an on/off control flipped by a tap, with a value-changed event.
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace sky {

class Toggle : public Selectable {
    SKY_COMPONENT(Toggle)
public:
    /// Fired with the new state each time it changes.
    UiEvent<bool> onValueChanged;
    /// The checkmark: enabled exactly while the toggle is on.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    /// Sets the state; fires onValueChanged once when it changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    unsigned pointerMask() const override;
    void onPointerClick(const PointerEventData& e) override;
    void onCreate() override;
    void describe(Describer& d) override;

private:
    void updateVisuals();
    bool isOn_ = false;
};

}  // namespace sky
