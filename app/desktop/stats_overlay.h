#pragma once
// The F3 stats overlay: frame time, draw calls, meshes, physics step time.
#include <array>
#include <chrono>

#include "engine/core/system.h"

namespace sky {
class World;
class RenderSystem;
class DrawList2D;
}  // namespace sky

namespace app {

/// A world system that times the physics phase of each frame: it is added last, so its
/// beginFrame runs just before the physics steps and its physicsStep just after each one.
class FrameProbe : public sky::WorldSystem {
public:
    void beginFrame() override;
    void physicsStep(float dt) override;
    void endFrame() override;
    /// Physics time of the last frame, milliseconds.
    float physicsMs() const { return physicsMs_; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_{}, lastStep_{};
    bool stepped_ = false;
    float physicsMs_ = 0.0f;
};

class StatsOverlay {
public:
    bool visible = false;
    /// Records one frame's real duration (seconds).
    void addFrame(float seconds);
    /// Draws the panel in the top-left corner.
    void draw(sky::DrawList2D& d, sky::RenderSystem& rs, const FrameProbe* probe, float screenHeight);

private:
    std::array<float, 60> frames_{};
    int next_ = 0, count_ = 0;
};

}  // namespace app
