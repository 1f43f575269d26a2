#pragma once
// RenderTexture: an off-screen image a camera draws into and a UI image shows (the minimap).
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/gpu_copies.h"

namespace sky {

class RenderTexture {
public:
    /// A `width` × `height` pixel target; sizes are clamped to 1..4096.
    RenderTexture(std::string name, int width, int height);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// The backends' GPU copies (colour and depth targets), released with the texture.
    const GpuCopies& gpu() const { return gpu_; }

private:
    std::string name_;
    int width_;
    int height_;
    GpuCopies gpu_;
};

/// Render textures are shared between the camera that fills them and the images that show them.
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace sky
