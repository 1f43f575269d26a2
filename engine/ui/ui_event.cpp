#include "engine/ui/ui_event.h"

#include "engine/core/object.h"

namespace sky::detail {

// Runs when a binding is added and again before each call, as the target can be destroyed in
// between; the operation lookup needs a live target.
bool checkBinding(const OpBinding& b) {
    if (!b.target) {
        logWarning("UI binding to {}: its component was destroyed", b.op);
        return false;
    }
    if (!findOp(*b.target, b.op)) {
        logError("UI binding: {} on {} has no operation {}", b.target->typeName(), b.target->object().path(), b.op);
        return false;
    }
    return true;
}

}  // namespace sky::detail
