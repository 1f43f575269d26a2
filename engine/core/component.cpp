/*
 * Passes a component's requests on to its object and world, which keep the schedules; object_
 * starts out null, so a component must be attached before it uses these calls.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sky {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Comes after the flag is set, so that the world reads the new state.
    world().componentEnabledChanged(*this);
}

// A component being destroyed counts as inactive even while its flag is on.
bool Component::isActiveAndEnabled() const { return enabled_ && !destroying_ && object_->activeInHierarchy(); }

void Component::startSequence(Sequence seq) { world().startSequence(*this, std::move(seq)); }
void Component::stopAllSequences() { world().stopSequences(*this); }
void Component::invoke(std::string_view op, float delay, float repeat) { world().invoke(*this, op, delay, repeat); }
// The empty name stands for all operations.
void Component::cancelInvoke() { world().cancelInvoke(*this, {}); }
void Component::cancelInvoke(std::string_view op) { world().cancelInvoke(*this, op); }
bool Component::isInvoking(std::string_view op) const { return object_->world().isInvoking(*this, op); }

}  // namespace sky
