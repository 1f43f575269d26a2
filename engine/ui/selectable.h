#pragma once
// Selectable: the common part of the player's controls (button, toggle, slider, input field):
// the interactable flag, the pressed state and the tint the renderer applies for each state.
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_target.h"

namespace sky {

/// Tints multiplied into the target graphic's colour per state.
struct ColorBlock {
    Color normal{1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public PointerTarget {
public:
    enum class State { Normal, Pressed, Disabled };

    /// False: the control ignores the player (and scripted presses are refused) but still
    /// covers what lies below it.
    bool interactable = true;
    /// Tints per state, applied by the renderer to the target graphic.
    ColorBlock colors;
    /// The graphic the state tint applies to (when unset, the first graphic on this object).
    Ref<Graphic> targetGraphic;
    /// targetGraphic, or the first graphic on this object, or nullptr.
    const Graphic* tintTarget() const;

    /// Disabled when not interactable, Pressed while held, else Normal.
    State state() const;
    /// True while a pointer holds this control down.
    bool isPressed() const { return pressCount_ > 0 && interactable; }
    /// The tint for the current state.
    Color tint() const;
    /// True when a player could use it now: enabled, on an active object and interactable; else
    /// false with the reason in `why` (when given).
    bool usable(std::string* why = nullptr) const;

    unsigned pointerMask() const override;
    void onPointerDown(const PointerEventData&) override;
    void onPointerUp(const PointerEventData&) override;
    void onDeactivate() override;

protected:
    void describeSelectable(Describer& d);

private:
    int pressCount_ = 0;
};

}  // namespace sky
