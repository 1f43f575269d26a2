#pragma once
// RenderTexture: an off-screen image a camera draws into and a UI image shows (the minimap).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace sky {

class RenderTexture {
public:
    /// A `width` × `height` pixel target; sizes are clamped to 1..4096.
    RenderTexture(std::string name, int width, int height);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Unique per texture for the life of the process (backends key their GPU copies on it).
    std::uint64_t id() const { return id_; }

private:
    std::string name_;
    int width_;
    int height_;
    std::uint64_t id_;
};

/// Render textures are shared between the camera that fills them and the images that show them.
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace sky
