#pragma once
// The settings panel: its own canvas over the menu and the pause panel, a gear button on each of
// them that opens it, and the PlayerSettings root object with its rows.
#include "engine/core/world.h"

class MenuScript;

namespace content {

/// Draw order of the settings canvas: over the menu, the pause panel and the popups, under the
/// loading screen.
inline constexpr int kSettingsCanvasOrder = 38;

/// Builds "PlayerSettings" (the rows, what they drive) and "canvasSettings"; `hud` is the flight
/// HUD's canvas object. Needs the menu's and the pause panel's objects on `ms`.
void buildSettings(sky::World& world, MenuScript& ms, sky::Object& hud);

}  // namespace content
