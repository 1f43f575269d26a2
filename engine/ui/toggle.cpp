/*
 * Holds an on/off state that a click flips through setIsOn, which shows or hides the graphic
 * before firing the event.
 */
#include "engine/ui/toggle.h"

namespace sky {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    updateVisuals();
    onValueChanged.invoke(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    updateVisuals();
}

unsigned Toggle::pointerMask() const { return Selectable::pointerMask() | pointerBit(PointerEventKind::Click); }

void Toggle::onPointerClick(const PointerEventData&) {
    if (interactable) setIsOn(!isOn_);
}

// Brings the graphic in line with the starting state, without firing the event.
void Toggle::onCreate() {
    updateVisuals();
}

void Toggle::updateVisuals() {
    if (auto* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::describe(Describer& d) {
    describeSelectable(d);
    d.field("isOn", isOn_);
}

}  // namespace sky
