#pragma once
// The desktop runner: a window, the GL renderer, the input devices and the frame loop in real time.
#include <functional>
#include <string>

#include "app/desktop/window.h"
#include "engine/core/world.h"

namespace app {

struct DesktopOptions {
    WindowOptions window;
    /// Write a PNG of the window once `screenshotAt` seconds of game time have passed, then quit.
    std::string screenshot;
    float screenshotAt = 0.0f;
    /// Seconds per frame; 0 runs in real time (a screenshot run uses 1/60 when this is 0, so the
    /// picture does not depend on how fast the machine is).
    float fixedFrameTime = 0.0f;
    /// Play sound through the sound card (falls back to silence when there is none).
    bool audio = true;
    /// Show the F3 stats overlay from the start.
    bool showStats = false;
    /// Stop after this many frames (0: run until the window closes).
    int maxFrames = 0;
    /// Called once the window and renderer are ready, before the first frame (load a scene here).
    std::function<void(sky::World&)> onStart;
    /// When set, runs the world in place of the frame loop (a script in a window: every frame it
    /// runs is drawn); the screenshot, if asked for, is taken when it returns, whose value
    /// runDesktop then returns.
    std::function<int(sky::World&)> drive;
    /// When set, runs each frame of the loop in place of world.frame(dt) (a replay plays its own
    /// frames); events are still read and the window still shown.
    std::function<void(sky::World&, float dt)> step;
    /// Called when the window loses focus, is minimised or the app goes to the background.
    std::function<void(sky::World&)> onFocusLost;
};

/// Runs the world in a window until it is closed (or the screenshot is written). Returns 0, or 1
/// with one line on stderr when no window or GL context can be had or the screenshot cannot be
/// written. Adds a RenderSystem to the world when it has none; feeds the world's AudioSystem (if
/// any) to the sound card. Both go back to their null devices when it returns.
int runDesktop(sky::World& world, const DesktopOptions& options);

}  // namespace app
