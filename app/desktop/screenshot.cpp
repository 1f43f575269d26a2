/*
 * Checks a pixel buffer against its stated size, strips the alpha and hands the rest to
 * stb_image_write, reporting failure through the return value and an error line.
 */
#include "app/desktop/screenshot.h"

#include <stb_image_write.h>
#include <system_error>

namespace app {

bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    // An exact match keeps the copy loop inside the buffer: a 2 x 2 picture must bring 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * height * 4) {
        error = "screenshot: no picture to write";
        return false;
    }
    std::vector<std::uint8_t> rgb(std::size_t(width) * height * 3);
    for (std::size_t i = 0, n = std::size_t(width) * height; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    // Write beside the target, then rename: a failed write never leaves a truncated PNG behind.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    if (!stbi_write_png(tmp.string().c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "screenshot: cannot write " + file.string();
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        // The message is built first, because remove() reuses ec and would overwrite the rename's
        // reason.
        error = "screenshot: cannot write " + file.string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace app
