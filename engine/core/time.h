#pragma once

namespace sky {

/// The world's clocks. All values in seconds.
struct Time {
    /// Scaled time of this frame (fixedDeltaTime while inside a physics step).
    float deltaTime = 0.0f;
    /// Real time of this frame, ignoring timeScale.
    float unscaledDeltaTime = 0.0f;
    /// Game clock: sum of scaled frame times.
    double time = 0.0;
    /// Real clock since the world started.
    double unscaledTime = 0.0;
    /// Fixed physics step (default 0.02 s).
    float fixedDeltaTime = 0.02f;
    /// Global time scale; 0 pauses game time, physics and game-time waits.
    float timeScale = 1.0f;
    /// Cap on physics steps in one frame, so a slow frame cannot spiral.
    int maxStepsPerFrame = 8;
    /// Number of the frame in progress (0 before the first frame).
    long long frameCount = 0;
    /// Physics steps completed since the world started.
    long long stepCount = 0;
};

}  // namespace sky
