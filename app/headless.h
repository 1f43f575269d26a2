#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script/script.h"
#include "engine/core/world.h"

namespace app {

/// A script read and parsed before anything opens.
struct LoadedScript {
    std::string name;  // for messages: the file, or <stdin>
    std::vector<ScriptCommand> commands;
};

/// Reads `file` ("-": standard input) and parses it; nullopt after printing one line to `out`
/// when it cannot be read or is malformed (exit 2).
std::optional<LoadedScript> loadScript(const std::string& file, std::ostream& out);

/// Runs without a window at a fixed frame time: the script when one is given (exit 0 / 1 as the
/// script's rules say), otherwise a short demo that prints what happens.
int runHeadless(sky::World& world, const Options& options, const LoadedScript* script, std::ostream& out);

/// Starts the game as the options say and runs `script` (exit 0 / 1 as above, 2 when the start
/// cannot be made); the frames it runs are drawn by whatever backend the world renders through,
/// so the desktop runs it this way before a screenshot.
int runScript(sky::World& world, const Options& options, const LoadedScript& script, std::ostream& out);

/// Starts the game as the options say and runs their script (exit 0 / 1 / 2 as above); the
/// frames it runs are drawn by whatever backend the world renders through.
int runScript(sky::World& world, const Options& options, std::ostream& out);

}  // namespace app
