#pragma once
// Whole-file reads and crash-safe whole-file writes for everything the game keeps on disk.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace sky {

/// The steps of an atomic write, in order.
enum class WriteStep { Create, Write, Fsync, Rename, DirSync };

/// Test seam for writeFileAtomic: at `step` the system call fails (EIO), or, with `stop`, the
/// write ends there as if the process were killed, leaving the disk as it is at that moment. A
/// Write fault first writes half of the bytes.
struct WriteFault {
    WriteStep step = WriteStep::Create;
    bool stop = false;
};

/// What a write did: an empty `error` is success, otherwise one line saying why it failed.
struct WriteResult {
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

/// Replaces `file` with `bytes` so that a crash at any moment leaves either the old or the new
/// contents: writes a temp file of a unique name in the same folder (created exclusively, so two
/// writers never share one), fsyncs it, renames it over `file` and fsyncs the folder (created,
/// parents synced, when missing). On failure `file` is untouched and no temp file is left. Logs
/// nothing: the caller decides how often a failure is worth a line.
WriteResult writeFileAtomic(const std::filesystem::path& file, std::string_view bytes,
                            std::optional<WriteFault> fault = std::nullopt);

/// Creates `dir` and any missing parents, syncing each parent so the new entries survive a power
/// cut. False and `why` (one line) when it cannot; true when it already exists as a folder.
bool createFolder(const std::filesystem::path& dir, std::string& why);

/// Removes temp files left in `dir` by writes that were killed: the regular files whose names
/// writeFileAtomic makes, nothing else (a `*.tmp` of the player's own is left alone). Only the
/// game that holds the folder's lock may call it: another writer's temp file is live.
void removeStaleTempFiles(const std::filesystem::path& dir);

/// True when `name` is the name of a temp file writeFileAtomic makes: "<name>.<pid>-<8 hex>.tmp".
bool isTempFileName(std::string_view name);

/// Result of readFileLimited: the bytes, or why there are none.
struct FileRead {
    enum class Status { Ok, Missing, NotAFile, TooLarge, Failed };
    Status status = Status::Failed;
    std::string bytes;  // when Ok
    std::string why;    // when Failed: the system's reason ("Permission denied")
};

/// The whole contents of `file` if it is a regular file of at most `maxBytes` bytes (no log
/// line on failure). Never blocks on a FIFO or a device: the open does not wait and the type is
/// checked before any read.
FileRead readFileLimited(const std::filesystem::path& file, std::uintmax_t maxBytes);

/// Aside copies kept per file; keepAsCorrupt drops the oldest beyond this.
inline constexpr int kMaxCorruptCopies = 5;

/// Renames `file` aside under a name no other copy has (corruptPath(file) for the first, then
/// `<name>.corrupt.2`, `.3`, ...) so a bad file is kept for inspection rather than overwritten,
/// and syncs the folder; copies beyond kMaxCorruptCopies are removed, the oldest first. Logs one
/// line saying so and `why` (what was wrong with it). False (and a log line saying the file is
/// left alone) when the rename fails; the caller must then not write over it. `level` is that of
/// the success line (Debug when the file was already reported). Only the game that holds the
/// folder's lock may call it.
bool keepAsCorrupt(const std::filesystem::path& file, std::string_view why = {}, LogLevel level = LogLevel::Warning);

/// `<name>.corrupt` beside `file`: the name of its first aside copy.
std::filesystem::path corruptPath(const std::filesystem::path& file);

/// Every aside copy of `file` there is, oldest first.
std::vector<std::filesystem::path> corruptCopies(const std::filesystem::path& file);

}  // namespace sky
