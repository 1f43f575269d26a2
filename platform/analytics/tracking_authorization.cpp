/*
 * Answers the tracking question at once with NotDetermined, ignoring an empty callback.
 */
#include "platform/analytics/tracking_authorization.h"

namespace sky {

void requestTrackingAuthorization(const std::function<void(TrackingAuthorization)>& answer) {
    if (answer) answer(TrackingAuthorization::NotDetermined);
}

}  // namespace sky
