#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (or OpenGL ES 3.0 when asked),
// resizable, high-DPI aware, vsync on, fullscreen toggle.
#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace app {

struct WindowOptions {
    std::string title = "Skyport";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    /// Ask for OpenGL ES 3.0 instead of desktop GL 3.3 core.
    bool es = false;
    /// Create the window hidden (tests and benchmarks).
    bool hidden = false;
};

class Window {
public:
    /// Opens the window and its context; null and `error` set to one line when that fails.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drawable size in pixels (larger than the window's size on high-DPI displays).
    glm::ivec2 drawableSize() const;
    /// Window size in screen points (what mouse events use).
    glm::ivec2 windowSize() const;
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    /// Shows the drawn frame.
    void swap();
    bool isEs() const { return es_; }
    /// Whether the context draws on the CPU (a software rasteriser such as Mesa's llvmpipe).
    bool software() const { return software_; }
    SDL_Window* handle() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool es_ = false;
    bool software_ = false;
};

}  // namespace app
