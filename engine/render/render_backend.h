#pragma once
// RenderBackend: what turns a RenderFrame into pixels. The desktop build uses OpenGL; headless runs
// and tests use NullRenderBackend, which keeps a record of what would have been drawn.
#include <vector>

#include "engine/render/render_frame.h"

namespace sky {

/// What the last frame cost the backend.
struct BackendStats {
    int drawCalls = 0;
    int triangles = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws one frame (the render system calls it once per world frame).
    virtual void draw(const RenderFrame& frame) = 0;
    /// Cost of the last draw().
    virtual BackendStats lastStats() const { return {}; }
    /// True when the backend keeps nothing of a frame: the render system then collects none.
    virtual bool discardsFrames() const { return false; }
    /// Whether frames should carry world text (laying labels out costs nothing when no one draws them).
    virtual bool drawsWorldText() const { return true; }
};

/// Draws nothing; records counts of the last frame for tests.
class NullRenderBackend : public RenderBackend {
public:
    struct PassRecord {
        const Camera* camera = nullptr;
        const RenderTexture* target = nullptr;
        int opaque = 0;
        int transparent = 0;
        int culled = 0;
        std::vector<const Mesh*> meshes;  // what was drawn, opaque then transparent
    };

    void draw(const RenderFrame& frame) override;
    BackendStats lastStats() const override { return stats_; }
    /// Off, nothing is recorded and the render system collects no frame for it (the headless game
    /// reads no record).
    bool keepRecord = true;
    bool discardsFrames() const override { return !keepRecord; }
    /// Off by default: a headless run lays out no labels. Tests turn it on to see them.
    bool recordWorldText = false;
    bool drawsWorldText() const override { return recordWorldText; }

    /// Frames drawn so far.
    int frames() const { return frames_; }
    /// The last frame's passes, particles, line strips, 2D triangles and glyphs.
    const std::vector<PassRecord>& passes() const { return passes_; }
    int particles() const { return particles_; }
    int lines() const { return lines_; }
    int uiTriangles() const { return uiTriangles_; }
    int glyphs() const { return glyphs_; }
    /// The last frame's world labels and their glyph quads (with recordWorldText).
    int worldTexts() const { return worldTexts_; }
    int worldGlyphs() const { return worldGlyphs_; }
    /// Whether the sky was drawn, and which sky look (by its zenith colour) was used.
    const SkyParams& sky() const { return sky_; }
    bool lightOn() const { return lightOn_; }

private:
    int frames_ = 0;
    std::vector<PassRecord> passes_;
    std::vector<PassRecord> spare_;
    int particles_ = 0, lines_ = 0, uiTriangles_ = 0, glyphs_ = 0, worldTexts_ = 0, worldGlyphs_ = 0;
    SkyParams sky_;
    bool lightOn_ = false;
    BackendStats stats_;
};

}  // namespace sky
