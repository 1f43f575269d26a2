#pragma once
// Whole-file reads and crash-safe whole-file writes for everything the game keeps on disk.
#include <filesystem>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

/// Replaces `file` with `bytes` so that a crash at any moment leaves either the old or the new
/// contents: writes `<name>.tmp` in the same folder, fsyncs it, renames it over `file` and fsyncs
/// the folder (created when missing). On failure logs one line, returns false, `file` untouched.
bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes);

/// The whole contents of `file`; nullopt when it is missing or cannot be read (no log line).
std::optional<std::string> readFile(const std::filesystem::path& file);

/// Result of readFileLimited: the bytes, or why there are none.
struct FileRead {
    enum class Status { Ok, Missing, NotAFile, TooLarge, Failed };
    Status status = Status::Failed;
    std::string bytes;  // when Ok
};

/// The whole contents of `file` if it is a regular file of at most `maxBytes` bytes (no log
/// line on failure). Cheap: open, fstat, one read, close.
FileRead readFileLimited(const std::filesystem::path& file, std::uintmax_t maxBytes);

/// Renames `file` to `<name>.corrupt` (replacing an older one) so a bad file is kept for
/// inspection rather than overwritten; logs one line saying so and `why` (what was wrong with it).
/// False (and a log line) when the rename fails.
bool keepAsCorrupt(const std::filesystem::path& file, std::string_view why = {});

/// `<name>.tmp` beside `file`: the temp file writeFileAtomic uses.
std::filesystem::path atomicTempPath(const std::filesystem::path& file);

/// `<name>.corrupt` beside `file`: where keepAsCorrupt puts it.
std::filesystem::path corruptPath(const std::filesystem::path& file);

}  // namespace sky
