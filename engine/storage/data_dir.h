#pragma once
// Where the game keeps its preferences and record files when no --data-dir is given.
#include <filesystem>

namespace sky {

/// `$XDG_DATA_HOME/skyport`, or `~/.local/share/skyport` when XDG_DATA_HOME is unset, empty or
/// relative; `./skyport-data` when HOME is unset too. Never creates the folder.
std::filesystem::path defaultDataDirectory();

}  // namespace sky
