#pragma once
// Where a start's time goes: --verbose prints each step's milliseconds since main() began.
#include <string_view>

namespace app {

/// Starts the clock (main() calls it first; later calls change nothing).
void startStartupClock();
/// Logs (debug) `step` with the milliseconds since startStartupClock().
void startupStep(std::string_view step);

}  // namespace app
