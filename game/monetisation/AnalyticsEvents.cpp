/*
 * Looks up the analytics log of the given world on each call and forwards the event name, or
 * leaves a debug line when there is none.
 */
#include "game/monetisation/AnalyticsEvents.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "platform/analytics/analytics_log.h"

namespace AnalyticsEvents {

void SendEvent(sky::World& world, std::string_view name) {
    if (auto* log = sky::findAnalyticsLog(world)) {
        log->send(name);
        return;
    }
    sky::logDebug("analytics: no analytics service in this world; {} dropped", name);
}

}  // namespace AnalyticsEvents
