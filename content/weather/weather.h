#pragma once
// The game scene's weather: the three sky materials, rain and snow that fall around the main
// camera, the night lamps of the runway and buildings (the hangars' red lights flashing), the
// weather-mode selector, and the ambience (the terminal's turning radar, the drifting sea, the
// frame-rate readout).
#include "engine/core/world.h"

class TorvelWheatherSystem;

namespace content {

/// Builds the weather root object "TorvelWheatherSystem" and its effects and lamps over
/// `airport`, using the scene's "Directional Light" as the sun; the scene starts in the day look.
TorvelWheatherSystem& buildWeather(sky::World& world, sky::Object& airport);

/// Draw order of the frame-rate readout's canvas (over everything but the ads).
inline constexpr int kFpsCanvasOrder = 90;

/// The frame-rate readout "/FpsCanvas/FpsText", hidden until its Text is enabled.
void placeFpsReadout(sky::World& world);

/// Locks the weather panel's cloudy and night mode buttons behind watch-ad overlays (children of
/// the buttons) and wires them to `weather`.
void addWeatherLocks(TorvelWheatherSystem& weather, sky::Object& cloudyModeBtn, sky::Object& nightModeBtn);

/// A row of three buttons under `parent` that switch the look at once for a rewarded ad.
sky::Object& addWeatherLookButtons(TorvelWheatherSystem& weather, sky::Object& parent);

}  // namespace content
