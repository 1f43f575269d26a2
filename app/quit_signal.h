#pragma once
// SIGTERM and SIGINT (a closed terminal, a shutdown, Ctrl-C) end the game as its window's close
// button does: the frame loop stops, the preferences are saved, the exit code is 0.

namespace app {

/// Installs the handlers; a second signal ends the process at once (a game stuck in a frame
/// can still be stopped).
void installQuitSignals();

/// True once SIGTERM or SIGINT has arrived; every frame loop checks it.
bool quitRequested();

}  // namespace app
