/*
 * Starts ad reporting once, either directly on start or after the player has answered the tracking
 * question.
 */
#include "game/monetisation/AnalyticsInitializer.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "platform/analytics/analytics_log.h"

void AnalyticsInitializer::onStart() {
    if (sky::trackingQuestionNeeded()) {
        // The answer may come after this component is gone, so the callback holds a reference and
        // checks it instead of capturing `this`.
        sky::requestTrackingAuthorization([ref = sky::Ref<AnalyticsInitializer>(*this)](sky::TrackingAuthorization a) {
            if (auto* self = ref.get()) self->OnTrackingAuthorization(a);
        });
        return;
    }
    initialize();
}

void AnalyticsInitializer::OnTrackingAuthorization(sky::TrackingAuthorization answer) {
    switch (answer) {
        case sky::TrackingAuthorization::NotDetermined:
        case sky::TrackingAuthorization::Restricted:
        case sky::TrackingAuthorization::Denied:
        case sky::TrackingAuthorization::Authorized: initialize(); break;
    }
}

void AnalyticsInitializer::initialize() {
    if (initialized_) return;
    // Set before the lookup, so a world without the service counts as done too and a later answer
    // does not try again.
    initialized_ = true;
    if (auto* log = sky::findAnalyticsLog(world())) log->startAdReporting();
    else sky::logDebug("AnalyticsInitializer: no analytics service in this world");
}
