#include "app/desktop/desktop.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "app/desktop/auto_quality.h"
#include "app/desktop/device_input.h"
#include "app/quit_signal.h"
#include "app/startup_clock.h"
#include "app/web/page_hooks.h"
#include "app/desktop/gl_backend.h"
#include "app/desktop/screenshot.h"
#include "app/desktop/sound_device.h"
#include "engine/audio/audio_system.h"
#include "app/desktop/stats_overlay.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "platform/browser/system_browser.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// The state of the frame loop between frames.
// The window's picture as a PNG; false after saying why it could not be written.
bool saveScreenshot(const std::string& file, GlRenderBackend& gl, glm::ivec2 drawable) {
    std::string error;
    if (writePng(file, drawable.x, drawable.y, gl.readPixels(drawable.x, drawable.y), error)) return true;
    std::cerr << "skyport: " << error << "\n";
    return false;
}

struct FrameLoop {
    sky::World& world;
    const DesktopOptions& options;
    Window& window;
    GlRenderBackend* gl;
    sky::RenderSystem& rs;
    FrameProbe& probe;
    sky::AudioSystem* audio;
    SoundDeviceOpener* sound;
    StatsOverlay& stats;
    DeviceInput& devices;
    // A screenshot run steps 1/60 s when no step is set, so the picture does not depend on the machine.
    float fixed = options.fixedFrameTime > 0.0f ? options.fixedFrameTime : (options.screenshot.empty() ? 0.0f : 1.0f / 60.0f);
    Clock::time_point last = Clock::now();
    int frame = 0;
    int result = 0;
    // A page's GL context can be taken away (a phone sending the page to the background) and given
    // back empty: every GPU copy is then made again by a fresh backend.
    bool contextRestored = false;
    // In play the graphics level Auto follows the frame rate; a picture is drawn at one level on
    // every machine.
    AutoQuality autoQuality;
    bool judging = options.screenshot.empty() && options.fixedFrameTime <= 0.0f;

    /// Runs one frame; false once the loop is over (the window closed, the screenshot taken, ...).
    bool step();
    /// Hands the world back its null devices; the loop's exit code.
    int finish();
    void focusLost();
};

}  // namespace

int runDesktop(sky::World& world, const DesktopOptions& options) {
    // The glyphs of the first screens are rasterised while the window opens.
    if (auto* rs = world.system<sky::RenderSystem>()) {
        std::u32string ascii;
        for (char32_t c = U' '; c <= U'~'; ++c) ascii += c;
        for (sky::Font* f : {rs->fonts.regular(), rs->fonts.bold()})
            if (f) f->prepareInBackground(ascii);
    }
    std::string error;
    auto window = Window::open(options.window, error);
    if (!window) {
        std::cerr << "skyport: " << error << "\n";
        return 1;
    }
    startupStep("window open");
    auto backend = GlRenderBackend::create(window->isEs());
    startupStep("renderer ready");
    if (!backend) {
        std::cerr << "skyport: the renderer's shaders cannot be built on this GL driver\n";
        return 1;
    }
    GlRenderBackend* gl = backend.get();

    sky::RenderSystem* rs = world.system<sky::RenderSystem>();
    const bool added = !rs;
    if (!rs) rs = &world.addSystem(std::make_unique<sky::RenderSystem>(world));
    auto previousBackend = std::move(backend);
    rs->setBackend(std::move(previousBackend));
    if (added) rs->registerExisting();
    FrameProbe& probe = world.addSystem(std::make_unique<FrameProbe>());

    sky::AudioSystem* audio = world.system<sky::AudioSystem>();
    std::optional<SoundDeviceOpener> sound;  // taken up by the frame loop once it is open
    if (audio && options.audio) sound.emplace();

    StatsOverlay stats;
    stats.visible = options.showStats;
    DeviceInput devices(world.dataDir() / kPadMappingFile);
    SDL_StopTextInput();  // text comes only while a field is typed into (syncTextInput)

    // Web addresses go to the system's browser (the browser has already refused anything else).
    sky::systemBrowser(world).opener = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    world.input().screenSize = glm::vec2(window->drawableSize());
    world.input().pixelsPerDp = float(window->drawableSize().y) / float(window->windowSize().y);
    // What a start runs before the loop is never on screen: it is not drawn.
    rs->drawFrames = false;
    if (options.onStart) options.onStart(world);
    rs->drawFrames = true;
    startupStep("game started");

    const bool shooting = !options.screenshot.empty();
    rs->autoQuality = sky::GraphicsQuality::High;  // Auto starts at High (and stays there for a picture)
    if (options.drive) {
        if (sound)
            if (auto d = sound->take(true)) audio->setDevice(std::move(d));
        int result = options.drive(world);
        if (shooting && !saveScreenshot(options.screenshot, *gl, window->drawableSize())) result = 1;
        rs->setBackend(nullptr);
        if (audio) audio->setDevice(nullptr);
        return result;
    }
    // One frame at a time: the desktop loops over step(), the browser calls it from its animation
    // frames (it must return to the page between frames).
    FrameLoop loop{world, options, *window, gl, *rs, probe, audio, sound ? &*sound : nullptr, stats, devices};
    // In play on a software rasteriser, Auto starts at Low: High would be given up within seconds
    // (and its shadow map and edge pass built for the first frame only to be dropped).
    if (loop.judging && window->software()) {
        loop.autoQuality.startLow();
        rs->autoQuality = sky::GraphicsQuality::Low;
        sky::logInfo("graphics: a software rasteriser draws this window; Auto starts at low quality");
    }
    setPageWorld(&world);
#ifdef __EMSCRIPTEN__
    // Saying the loss is handled (true) is what lets the browser give the context back.
    emscripten_set_webglcontextlost_callback(
        "#canvas", nullptr, EM_TRUE, [](int, const void*, void*) {
            sky::logInfo("the GL context was lost; the game goes on and draws again once it is back");
            return EM_TRUE;
        });
    emscripten_set_webglcontextrestored_callback(
        "#canvas", &loop, EM_TRUE, [](int, const void*, void* arg) {
            static_cast<FrameLoop*>(arg)->contextRestored = true;
            return EM_TRUE;
        });
    // The stack of this call stays as it is while the page runs the loop; what ends it exits.
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto& l = *static_cast<FrameLoop*>(arg);
            if (l.step()) return;
            emscripten_cancel_main_loop();
            const int code = l.finish();
            std::exit(quitRequested() ? 0 : code);
        },
        &loop, 0, 1);
#endif
    while (loop.step()) {
    }
    return loop.finish();
}

bool FrameLoop::step() {
    if (contextRestored) {
        contextRestored = false;
        auto fresh = GlRenderBackend::create(window.isEs());
        if (!fresh) {
            std::cerr << "skyport: the renderer's shaders cannot be built again after the GL context came back\n";
            result = 1;
            return false;
        }
        gl = fresh.get();
        rs.setBackend(std::move(fresh));  // the old one's objects went with the old context
        sky::logInfo("the GL context is back; meshes, textures and shaders made again");
    }
    if (sound)
        if (auto d = sound->take()) audio->setDevice(std::move(d));
    const glm::ivec2 drawable = window.drawableSize();
    const glm::ivec2 size = window.windowSize();
    devices.beginFrame(world.input());
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running = false;
        else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) window.toggleFullscreen();
        else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F3) stats.visible = !stats.visible;
        else if (e.type == SDL_WINDOWEVENT &&
                 (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                  e.window.event == SDL_WINDOWEVENT_HIDDEN))  // a page sent to the background
            focusLost();
        else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
            focusLost();
            world.prefs().save();
            if (audio) audio->setSuspended(true);
        } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
            if (audio) audio->setSuspended(false);
        }
        else devices.handle(e, world.input(), size, drawable);
    }
    if (!running || quitRequested()) return false;
    const auto now = Clock::now();
    const float real = std::min(0.1f, std::chrono::duration<float>(now - last).count());
    last = now;
    stats.addFrame(real);
    if (judging && rs.quality == sky::GraphicsQuality::Auto) rs.autoQuality = autoQuality.addFrame(real);
    const float dt = fixed > 0.0f ? fixed : real;
    devices.endFrame(world.input(), dt);
    world.input().screenSize = glm::vec2(drawable);
    world.input().pixelsPerDp = float(drawable.y) / float(size.y);  // a window point is a dp
    stats.draw(rs.overlay(), rs, &probe, float(drawable.y));
    const auto work = Clock::now();
    if (options.step) options.step(world, dt);
    else world.frame(dt);
    syncTextInput(world.input(), size, drawable);
    notePageFrame(std::chrono::duration<float, std::milli>(Clock::now() - work).count());

    if (!options.screenshot.empty() && world.time().time + 1e-6 >= options.screenshotAt) {
        if (!saveScreenshot(options.screenshot, *gl, drawable)) result = 1;
        return false;
    }
    window.swap();
    if (++frame == 1)
        startupStep(fmt::format("first frame presented (collected in {:.1f} ms, drawn in {:.1f})", rs.stats().collectMs,
                                rs.stats().backendMs));  // the cold-start benchmark waits for this line
    return options.maxFrames <= 0 || frame < options.maxFrames;
}

int FrameLoop::finish() {
    setPageWorld(nullptr);
    SDL_StopTextInput();
    sky::systemBrowser(world).opener = nullptr;
    // The GL objects must go while the context still exists.
    rs.setBackend(nullptr);
    if (audio) audio->setDevice(nullptr);
    return result;
}

void FrameLoop::focusLost() {
    if (options.onFocusLost) options.onFocusLost(world);
}

}  // namespace app
