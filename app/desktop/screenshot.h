#pragma once
// PNG screenshots of the window.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

/// Writes RGBA8 pixels (top row first) as an RGB PNG; false and `error` set to one line on failure
/// (a bad size, or a file that cannot be written — nothing is left half-written under that name).
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace app
