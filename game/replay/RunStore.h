#pragma once
// Where recordings are kept: "replays/" in the data folder, the last run of any level as
// "last.run" and the best run of each quick level as "quick-N.run". Nothing else is written, and
// every write is atomic like the saves' (a kill leaves the old file or the new one).
#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/atomic_file.h"
#include "game/replay/GhostTrack.h"
#include "game/replay/RunRecording.h"

namespace replay {

inline constexpr const char* kReplayFolder = "replays";

/// The file of the best run of quick level `level` in `dataDir`.
std::filesystem::path bestRunPath(const std::filesystem::path& dataDir, int level);
/// The file of the last run.
std::filesystem::path lastRunPath(const std::filesystem::path& dataDir);

/// Reads and decodes a recording; nullopt and `why` (one line) when it is missing, too large, not
/// a regular file or not a recording.
std::optional<RunRecording> readRun(const std::filesystem::path& file, std::string& why);

/// The quick level a start name enters ("quick 3" -> 3), or -1.
int quickLevelOf(const std::string& start);

/// Keeps `run` as the last run and, for a finished quick level, as its best run when it beats the one kept
/// (one that cannot be read, or was made by another build, is beaten by any). `fault` is the test
/// seam of the best run's write. A new best run's `ghost` (when given) is written first, naming
/// it: until the run itself is in place it names no run there, and is not shown. False and `why`
/// on a failed write (the older file then untouched).
bool keepRun(const std::filesystem::path& dataDir, const RunRecording& run, std::string& why,
             std::optional<sky::WriteFault> fault = std::nullopt, const GhostTrack* ghost = nullptr);

}  // namespace replay
