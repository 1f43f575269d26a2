#pragma once
// The graphics level while the player's setting is Auto: High from the start (Low from the start on
// a software rasteriser), Low for the rest of the run once High is seen not to hold the frame rate. Judged over windows of frames after a
// warm-up (the first frames build shaders and meshes), so one hitch never counts.
#include "engine/render/render_settings.h"

namespace app {

class AutoQuality {
public:
    /// Frames not judged at the start, frames per judged window, the frame time (seconds) that
    /// counts as slow, and the share of slow frames in a window that gives High up.
    int warmupFrames = 90;
    int windowFrames = 120;
    float slowFrameSeconds = 1.0f / 52.0f;
    float slowShare = 0.25f;

    /// Gives High up before the first frame (a software rasteriser, which is known not to hold it).
    void startLow() { level_ = sky::GraphicsQuality::Low; }
    /// Counts a frame of `seconds` (real time) and returns the level to draw the next one at.
    sky::GraphicsQuality addFrame(float seconds);
    sky::GraphicsQuality level() const { return level_; }

private:
    sky::GraphicsQuality level_ = sky::GraphicsQuality::High;
    int seen_ = 0, inWindow_ = 0, slow_ = 0;
};

}  // namespace app
