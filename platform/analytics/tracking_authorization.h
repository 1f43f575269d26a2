#pragma once
// The tracking-authorization question iOS asks before an app may track the player for ads.
#include <functional>

#include "platform/device.h"

namespace sky {

/// The four answers the system can give.
enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };

/// True where the question must be asked before the ad-reporting service starts (iOS only).
constexpr bool trackingQuestionNeeded() { return kIsIos; }

/// Asks the player and calls `answer` once, on the main thread, with the outcome. Where there is
/// no such question (every build but iOS) it answers NotDetermined at once.
void requestTrackingAuthorization(const std::function<void(TrackingAuthorization)>& answer);

}  // namespace sky
