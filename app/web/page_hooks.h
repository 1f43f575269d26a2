#pragma once
// What the page's own code may ask the running game (browser build only; no-ops elsewhere).
#include "engine/core/world.h"

namespace app {

/// The world the page's questions are about while the frame loop runs it (nullptr: none).
void setPageWorld(sky::World* world);
/// Records how long the game's own work on one frame took (what the page's benchmark reads).
void notePageFrame(float milliseconds);

}  // namespace app
