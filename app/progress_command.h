#pragma once
// `skyport progress [--data-dir DIR]`: shows what a save holds, for a player or a support person.
#include <filesystem>
#include <ostream>

/// Prints as JSON every progress preference key that is set and both record files decoded (or
/// why one could not be). Reads only: never writes, renames or creates anything, and needs no lock
/// (a game may be running). Returns 0; 1 when a file it reports is there but bad (unreadable, not
/// a regular file, too large, undecodable or of another class), or, with one logged error line,
/// when `dataDir` is not an existing folder.
int runProgressCommand(const std::filesystem::path& dataDir, std::ostream& out);
