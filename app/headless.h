#pragma once
#include <ostream>

#include "app/options.h"
#include "engine/core/world.h"

namespace app {

/// Runs without a window at a fixed frame time: the script when one is given (exit 0 / 1 / 2 as
/// the script's rules say), otherwise a short demo that prints what happens.
int runHeadless(sky::World& world, const Options& options, std::ostream& out);

/// Starts the game as `options` say and runs its script (exit 0 / 1 / 2); the desktop runs it
/// this way before a screenshot, so a picture can show any moment a script can reach.
int runScript(sky::World& world, const Options& options, std::ostream& out);

}  // namespace app
