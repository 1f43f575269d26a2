#pragma once
// PointerEvents: gives any UI object pointer events (down, up, click, begin-drag, drag,
// end-drag) as bindable events, for drag areas, hold buttons and the like.
#include <vector>

#include "engine/ui/pointer_target.h"
#include "engine/ui/ui_event.h"

namespace sky {

class PointerEvents : public PointerTarget {
    SKY_COMPONENT(PointerEvents)
public:
    UiEvent<const PointerEventData&> onPointerDownEvent;
    UiEvent<const PointerEventData&> onPointerUpEvent;
    UiEvent<const PointerEventData&> onPointerClickEvent;
    UiEvent<const PointerEventData&> onBeginDragEvent;
    UiEvent<const PointerEventData&> onDragEvent;
    UiEvent<const PointerEventData&> onEndDragEvent;

    /// Only the kinds something is bound to, so unused kinds pass on to the objects above.
    unsigned pointerMask() const override;
    /// A drag area is not a control: cameras may still turn while it is dragged. Hold buttons
    /// made of it (a car's pedals) set `control`.
    bool control = false;
    bool isControl() const override { return control; }

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPointerClick(const PointerEventData& e) override;
    void onBeginDrag(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onEndDrag(const PointerEventData& e) override;

    void onDeactivate() override;

private:
    /// A non-interactable control on the same object mutes the events that start a press or a
    /// drag; the matching up and end-drag still arrive, so handlers always see pairs.
    bool muted() const;
    std::vector<int> downIds_, dragIds_;  // pointers whose down / begin-drag was delivered
};

}  // namespace sky
