/*
 * Counts the pointers holding a control and works out its state, tint and usability from that
 * count and the interactable flag. Nothing is stored per state, so a change to interactable shows
 * at the next call.
 */
#include "engine/ui/selectable.h"

#include <fmt/format.h>

#include "engine/core/object.h"

namespace sky {

// Disabled wins over a held press, so switching interactable off while a finger is down shows the
// disabled tint at once.
Selectable::State Selectable::state() const {
    if (!interactable) return State::Disabled;
    return pressCount_ > 0 ? State::Pressed : State::Normal;
}

Color Selectable::tint() const {
    switch (state()) {
        case State::Pressed: return colors.pressed;
        case State::Disabled: return colors.disabled;
        default: return colors.normal;
    }
}

bool Selectable::usable(std::string* why) const {
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (!object().activeInHierarchy()) return refuse(fmt::format("{} is inactive", object().path()));
    if (!enabled()) return refuse(fmt::format("{} on {} is disabled", typeName(), object().path()));
    if (!interactable) return refuse(fmt::format("{} on {} is not interactable", typeName(), object().path()));
    return true;
}

unsigned Selectable::pointerMask() const {
    return pointerBit(PointerEventKind::Down) | pointerBit(PointerEventKind::Up);
}

void Selectable::onPointerDown(const PointerEventData&) {
    if (interactable) ++pressCount_;
}

// An up can arrive whose down was ignored or already cleared by onDeactivate; without the check
// the count would reach -1 and hide the next press.
void Selectable::onPointerUp(const PointerEventData&) {
    if (pressCount_ > 0) --pressCount_;
}

const Graphic* Selectable::tintTarget() const {
    if (const Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

void Selectable::onDeactivate() { pressCount_ = 0; }

void Selectable::describeSelectable(Describer& d) { d.field("interactable", interactable); }

}  // namespace sky
