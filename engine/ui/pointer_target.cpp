/*
 * Routes an event to the one hook that matches its kind; it doesn't check wants(), so filtering by
 * mask is left to the caller.
 */
#include "engine/ui/pointer_target.h"

namespace sky {

void PointerTarget::deliver(PointerEventKind k, const PointerEventData& e) {
    switch (k) {
        case PointerEventKind::Down: onPointerDown(e); break;
        case PointerEventKind::Up: onPointerUp(e); break;
        case PointerEventKind::Click: onPointerClick(e); break;
        case PointerEventKind::BeginDrag: onBeginDrag(e); break;
        case PointerEventKind::Drag: onDrag(e); break;
        case PointerEventKind::EndDrag: onEndDrag(e); break;
    }
}

}  // namespace sky
