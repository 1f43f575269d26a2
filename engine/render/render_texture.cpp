#include "engine/render/render_texture.h"

#include <algorithm>

namespace sky {

namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}

RenderTexture::RenderTexture(std::string name, int width, int height)
    : name_(std::move(name)), width_(std::clamp(width, 1, 4096)), height_(std::clamp(height, 1, 4096)),
      id_(nextTextureId.fetch_add(1)) {}

}  // namespace sky
