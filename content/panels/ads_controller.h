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

/// The tester's switch (a preference, also set by --ads house|none): 1 turns the local house-ad
/// network's placements on. Off, the build has no ad placements (there is no ad partner): every
/// continuation runs at once and every reward comes without an ad.
inline constexpr const char* kHouseAdsKey = "HouseAds";

/// Installs the analytics log and builds the root /AdsController, with the house-ad placements
/// when kHouseAdsKey is 1 at the time (the facade of a run is built once).
sky::Object& placeAdsController(sky::World& world);

}  // namespace content
