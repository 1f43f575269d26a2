#pragma once
// skyport replay FILE: a recorded run played back, in a window or headless.
#include <ostream>

#include "app/options.h"

namespace app {

/// Plays back options.replayFile. Headless: prints the replayed and the recorded outcome and
/// returns 0 only when they are the same (1 when not). A script (--script) runs on the replay
/// instead, its wait and frames commands playing recorded frames. 2 with one line when the file is
/// refused (another version or build, damaged, truncated, a level that does not exist). Never
/// writes the data folder: the replayed game keeps its progress in a temporary folder.
int runReplayCommand(Options options, std::ostream& out);

}  // namespace app
