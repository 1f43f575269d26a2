/*
 * Builds a named render target whose sides are clamped, so neither is zero.
 */
#include "engine/render/render_texture.h"

#include <algorithm>

namespace sky {

RenderTexture::RenderTexture(std::string name, int width, int height)
    : name_(std::move(name)), width_(std::clamp(width, 1, 4096)), height_(std::clamp(height, 1, 4096)) {}

}  // namespace sky
