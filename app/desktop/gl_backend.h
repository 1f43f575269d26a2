#pragma once
// The OpenGL backend: draws a RenderFrame with a GL 3.3 core (desktop) or OpenGL ES 3.0 context.
// The shaders are written once and compiled with a per-platform prefix, so they stay within the
// GLSL ES 3.00 feature set.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/render_backend.h"

namespace app {

class GlRenderBackend : public sky::RenderBackend {
public:
    /// Needs a current context; `es` selects the GLSL ES prefix. Null (and one log line per
    /// failing shader) when the programs cannot be built.
    static std::unique_ptr<GlRenderBackend> create(bool es = false);
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    void draw(const sky::RenderFrame& frame) override;
    sky::BackendStats lastStats() const override { return stats_; }

    /// The default framebuffer's pixels as RGBA8, top row first (call after draw, before swapping).
    std::vector<std::uint8_t> readPixels(int width, int height) const;

private:
    GlRenderBackend() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    sky::BackendStats stats_;
};

}  // namespace app
