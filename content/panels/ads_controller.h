#pragma once
// The ad facade's scene object: /AdsController with the local ad network, the analytics
// initializer, and its own canvas holding the banner strips, the loading-ad countdown and the
// full-screen house ad. It survives scene loads; a later copy removes itself.
#include "engine/core/world.h"

namespace content {

/// Draw order of the ads canvas: above every panel of the game.
inline constexpr int kAdsCanvasOrder = 100;
/// The analytics events are written to the data directory's event log.
inline constexpr bool kWriteAnalyticsLog = true;

/// Installs the analytics log and builds the root /AdsController.
sky::Object& placeAdsController(sky::World& world);

}  // namespace content
