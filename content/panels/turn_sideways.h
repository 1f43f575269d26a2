#pragma once
// The page a phone held upright shows over the game: its pages and HUD want a landscape screen.
#include "engine/core/world.h"

namespace content {

/// The page's canvas draws over everything, this many orders above the ads.
inline constexpr int kTurnSidewaysCanvasOrder = 200;
/// Narrower than this (dp) held upright, a screen is a phone's: a tablet or a window lays out upright.
inline constexpr float kMinUprightWidthDp = 600.0f;

/// Builds "canvasTurnSideways" with its NarrowScreenCover and the hidden page it shows.
sky::Object& buildTurnSideways(sky::World& world);

}  // namespace content
