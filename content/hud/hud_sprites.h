#pragma once
// The flight HUD's panel and pill shapes with a faint light rim: by day the rim barely shows, at
// night it keeps the dark panels and buttons from vanishing against the sky.
#include "engine/core/world.h"

namespace content {

inline constexpr const char* kHudPanel = "hud/panel";  // a rounded panel
inline constexpr const char* kHudPill = "hud/pill";    // a pill (a fully rounded end)

/// Registers both shapes with the world's renderer (nothing without one).
void registerHudSprites(sky::World& world);

}  // namespace content
