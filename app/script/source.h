#pragma once
// Reading a script's text from a file, a pipe or standard input, bounded: an endless source
// (/dev/zero, `yes`) is an error, never a hang that eats memory.
#include <cstddef>
#include <optional>
#include <string>

namespace app {

/// A script holds at most this many bytes, and a line at most kMaxScriptLineBytes.
inline constexpr std::size_t kMaxScriptBytes = 4u << 20;
inline constexpr std::size_t kMaxScriptLineBytes = 64u << 10;

/// The whole text of `file` ("-": standard input). nullopt and `why` (one line) when it cannot
/// be read, is a folder, or passes either limit; reading stops at the first byte over.
std::optional<std::string> readScriptSource(const std::string& file, std::string& why);

}  // namespace app
