#pragma once
// Starts the ad-reporting analytics service before the first frame. On iOS the player is first
// asked for tracking authorization; every answer starts the service, the answer changes nothing else.
#include "engine/core/component.h"
#include "platform/analytics/tracking_authorization.h"

class AnalyticsInitializer : public sky::Component {
    SKY_COMPONENT(AnalyticsInitializer)
public:
    void onStart() override;
    /// The listener of the tracking question: each of the four answers starts the service.
    void OnTrackingAuthorization(sky::TrackingAuthorization answer);
    /// True once the service was started.
    bool initialized() const { return initialized_; }

private:
    void initialize();
    bool initialized_ = false;
};
