// skyport-icon DIR: writes the application icon, drawn by the game's own icon code, as
// DIR/hicolor/NxN/apps/skyport.png for each size the desktop asks for. Run by the build.
#include <stb_image_write.h>

#include <filesystem>
#include <iostream>

#include "content/hud/game_icons.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/icons.h"
#include "engine/render/raster_2d.h"

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256, 512};
constexpr glm::vec4 kSky{0.16f, 0.52f, 0.86f, 1.0f};
constexpr glm::vec4 kHorizon{0.98f, 0.72f, 0.25f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A rounded sky tile with a sun and the HUD's plane climbing across it.
sky::DrawList2D drawAppIcon(float s) {
    content::registerGameIcons();
    sky::DrawList2D d;
    d.rect({0.0f, 0.0f, s, s}, kSky, s * 0.22f);
    d.circle({s * 0.76f, s * 0.76f}, s * 0.12f, kHorizon);
    sky::drawIcon(d, "plane", {s * 0.16f, s * 0.16f, s * 0.68f, s * 0.68f}, kWhite);
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: skyport-icon DIR\n";
        return 2;
    }
    for (const int size : kSizes) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / "hicolor" / dim / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const auto rgba = sky::rasterise(drawAppIcon(float(size)), size, size);
        const std::string file = (dir / "skyport.png").string();
        if (ec || rgba.empty() || !stbi_write_png(file.c_str(), size, size, 4, rgba.data(), size * 4)) {
            std::cerr << "skyport-icon: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
