/*
 * Opens an SDL window with an OpenGL context and owns both until destruction. Opening runs in a
 * fixed order: start the subsystems, set the context attributes, create the window, create the
 * context, then query the driver through that context. The Window object exists before its SDL
 * handles do, so an early return lets the destructor release whatever was made so far. The size,
 * fullscreen and swap calls then work on the stored window handle.
 */
#include "app/desktop/window.h"

#include <SDL.h>
#include <string_view>

#include "engine/core/log.h"

namespace app {

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, o.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    // From here on the destructor balances the subsystem start, which is why the failure above
    // returns without a Window.
    std::unique_ptr<Window> w(new Window());
    w->es_ = o.es;
    w->fullscreen_ = o.fullscreen;
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->window_) {
        // The message is copied before the return, since destroying w makes further SDL calls that
        // could replace it.
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot create an OpenGL ") + (o.es ? "ES 3.0" : "3.3 core") + " context: " + SDL_GetError();
        return nullptr;
    }
    // The driver may hand back another kind of context than asked for; an ES run must run ES.
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlVersion = 0x1F02;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* version = getString ? reinterpret_cast<const char*>(getString(kGlVersion)) : nullptr;
    // rfind from position 0 is a prefix test: "OpenGL ES 3.2" passes, while a desktop string
    // starting with "4.6" is refused.
    if (o.es && (!version || std::string_view(version).rfind("OpenGL ES", 0) != 0)) {
        error = std::string("asked for OpenGL ES 3.0, the driver gave ") + (version ? version : "no version");
        return nullptr;
    }
    constexpr unsigned kGlRenderer = 0x1F01;
    const char* renderer = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    // A string_view cannot be built from a null pointer, hence the substitute.
    const std::string_view r = renderer ? renderer : "";
    w->software_ = r.find("llvmpipe") != r.npos || r.find("softpipe") != r.npos || r.find("SwiftShader") != r.npos ||
                   r.find("Software Rasterizer") != r.npos;
    sky::logDebug("GL context: {} ({})", version ? version : "?", renderer ? renderer : "?");
    // The swap interval applies to the current context, which creating the context has just set. A
    // nonzero result for -1 means adaptive sync is unsupported, so plain vsync is tried.
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);  // adaptive when offered
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    return w;
}

Window::~Window() {
    // The context goes before its window, and the subsystems last; both handles may be null after
    // a failed open.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // At least 1 each way, so callers can divide by either side.
    return {std::max(1, w), std::max(1, h)};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        sky::logWarning("fullscreen toggle failed: {}", SDL_GetError());
        // Restores the flag so that fullscreen() still matches the window after a failed switch.
        fullscreen_ = !fullscreen_;
    }
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace app
