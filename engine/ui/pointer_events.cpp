/*
 * Forwards pointer hooks to bindable events and keeps starts and ends paired. The ids of delivered
 * downs and begin-drags are remembered, and the matching end consults those lists instead of
 * muted(), so a press survives its control being disabled halfway.
 */
#include "engine/ui/pointer_events.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace sky {

unsigned PointerEvents::pointerMask() const {
    unsigned m = 0;
    if (!onPointerDownEvent.empty()) m |= pointerBit(PointerEventKind::Down);
    if (!onPointerUpEvent.empty()) m |= pointerBit(PointerEventKind::Up);
    if (!onPointerClickEvent.empty()) m |= pointerBit(PointerEventKind::Click);
    // A drag stream is one unit: asking for any part of it asks for all three.
    if (!onBeginDragEvent.empty() || !onDragEvent.empty() || !onEndDragEvent.empty())
        m |= pointerBit(PointerEventKind::BeginDrag) | pointerBit(PointerEventKind::Drag) | pointerBit(PointerEventKind::EndDrag);
    return m;
}

bool PointerEvents::muted() const {
    for (auto* s : object().getComponents<Selectable>())
        if (!s->interactable) return true;
    return false;
}

namespace {
bool take(std::vector<int>& ids, int id) {
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) return false;
    ids.erase(it);
    return true;
}
}  // namespace

void PointerEvents::onPointerDown(const PointerEventData& e) {
    if (muted()) return;
    // Recorded before the handlers run, so a deactivation inside one also clears this id.
    downIds_.push_back(e.pointerId);
    onPointerDownEvent.invoke(e);
}

void PointerEvents::onPointerUp(const PointerEventData& e) {
    const bool paired = take(downIds_, e.pointerId);
    // With no down handler bound, the mask leaves Down out and no id is recorded, so an unpaired
    // up is passed on unless muted.
    if (paired || (onPointerDownEvent.empty() && !muted())) onPointerUpEvent.invoke(e);
}

void PointerEvents::onPointerClick(const PointerEventData& e) {
    if (!muted()) onPointerClickEvent.invoke(e);
}

void PointerEvents::onBeginDrag(const PointerEventData& e) {
    if (muted()) return;
    dragIds_.push_back(e.pointerId);
    onBeginDragEvent.invoke(e);
}

void PointerEvents::onDrag(const PointerEventData& e) {
    if (std::find(dragIds_.begin(), dragIds_.end(), e.pointerId) != dragIds_.end()) onDragEvent.invoke(e);
}

void PointerEvents::onEndDrag(const PointerEventData& e) {
    if (take(dragIds_, e.pointerId)) onEndDragEvent.invoke(e);
}

// Forgets open presses and drags, so a late end-drag from before the deactivation isn't delivered.
void PointerEvents::onDeactivate() {
    downIds_.clear();
    dragIds_.clear();
}

}  // namespace sky
