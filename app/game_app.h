#pragma once
// Builds the game's world: engine systems, the content's scenes and the first scene.
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/core/world.h"

namespace app {

/// A world with every engine system and every scene registered, not yet loaded.
std::unique_ptr<sky::World> makeGameWorld(const Options& options);

/// Loads the first scene: the splash without --start. A --start shortcut loads the game scene and
/// runs the menu's own operations into the level (free-flight: the plane on the runway at once;
/// story N and quick N: through the loading ad and the loading screen, frames run until the
/// level is entered). "" or why the start asked for cannot be made (an unknown plane, say).
std::string startGame(sky::World& world, const Options& options);

}  // namespace app
