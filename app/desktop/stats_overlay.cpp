/*
 * Measures frame and physics times and draws them with the renderer's counters as a small text
 * panel. FrameProbe takes timestamps as the world calls it through a frame and settles its figure
 * in endFrame. StatsOverlay keeps a ring of recent frame durations and shows their average, which
 * steadies the reading.
 */
#include "app/desktop/stats_overlay.h"

#include <fmt/format.h>
#include <numeric>

#include "engine/render/draw_list_2d.h"
#include "engine/render/render_system.h"

namespace app {

void FrameProbe::beginFrame() {
    start_ = lastStep_ = Clock::now();
    stepped_ = false;
}

void FrameProbe::physicsStep(float) {
    // Each step overwrites the stamp, so with several steps in a frame the span runs up to the
    // last one.
    lastStep_ = Clock::now();
    stepped_ = true;
}

void FrameProbe::endFrame() {
    physicsMs_ = stepped_ ? std::chrono::duration<float, std::milli>(lastStep_ - start_).count() : 0.0f;
}

void StatsOverlay::addFrame(float seconds) {
    frames_[static_cast<std::size_t>(next_)] = seconds;
    next_ = (next_ + 1) % int(frames_.size());
    count_ = std::min(count_ + 1, int(frames_.size()));
}

void StatsOverlay::draw(sky::DrawList2D& d, sky::RenderSystem& rs, const FrameProbe* probe, float screenHeight) {
    if (!visible) return;
    sky::Font* font = rs.fonts.regular();
    if (!font) return;
    // Slots fill from index 0, so the first count_ entries are valid even before the ring is full.
    const float avg = count_ ? std::accumulate(frames_.begin(), frames_.begin() + count_, 0.0f) / float(count_) : 0.0f;
    const sky::RenderStats& s = rs.stats();
    const std::string lines[] = {
        fmt::format("frame {:.2f} ms ({:.0f} fps)", avg * 1000.0f, avg > 0 ? 1.0f / avg : 0.0f),
        fmt::format("draw calls {}  triangles {}", s.drawCalls, s.triangles),
        fmt::format("meshes {}  culled {}  particles {}", s.meshesDrawn, s.meshesCulled, s.particles),
        fmt::format("physics {:.2f} ms  render cpu {:.2f} ms", probe ? probe->physicsMs() : 0.0f, s.collectMs + s.backendMs),
    };
    const float size = 16.0f, lh = 20.0f, pad = 10.0f;
    const float h = pad * 2 + lh * 4;
    d.rect({8, screenHeight - 8 - h, 380, h}, {0.05f, 0.07f, 0.1f, 0.72f}, 8.0f);
    // y grows upwards: at a height of 720 the panel spans 612 to 712 and the lines sit at 686,
    // 666, 646 and 626.
    float y = screenHeight - 8 - pad - size;
    for (const auto& l : lines) {
        d.text(*font, l, {8 + pad, y}, size, {0.85f, 1.0f, 0.85f, 1.0f});
        y -= lh;
    }
}

}  // namespace app
