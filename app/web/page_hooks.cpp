// The browser page's view into the game, for its tests and its storage: window.skyport.check(line)
// evaluates one automation `expect` line against the running world ("" when it holds, or why
// not), window.skyport.rect(path) says where a widget is on the canvas, in CSS pixels. Neither can
// change the game: the tests play it by touch alone. The hidden text field sends its typing here.
#include "app/web/page_hooks.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <cstring>
#include <sstream>

#include "app/script/runner.h"
#include "app/script/script.h"
#include "app/script/ui_drivers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#endif

namespace app {

#ifdef __EMSCRIPTEN__
namespace {
sky::World* pageWorld = nullptr;  // the one world a page runs
std::string answer;               // returned to the page, valid until the next question
double frameMsSum = 0.0;          // since the page last asked
int frameCount = 0;
}  // namespace

void setPageWorld(sky::World* world) { pageWorld = world; }

void notePageFrame(float milliseconds) {
    static bool first = true;
    if (first) EM_ASM({ if (window.skyport) window.skyport.firstFrameMs = performance.now(); });
    first = false;
    frameMsSum += milliseconds;
    ++frameCount;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* skyport_check(const char* line) {
    std::string error;
    auto commands = parseScript(line, error);
    if (!pageWorld) answer = "the game is not running";
    else if (!commands) answer = error;
    else if (commands->size() != 1 || (*commands)[0].verb != "expect") answer = "only one expect line may be asked";
    else {
        std::ostringstream out;
        ScriptRunner runner(*pageWorld, 1.0f / 60.0f, out, uiDrivers(*pageWorld));
        answer = runner.run(*commands, "page") == 0 ? "" : out.str();
        while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    }
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* skyport_rect(const char* path) {
    answer.clear();
    sky::Object* o = pageWorld ? pageWorld->find(path) : nullptr;
    if (!o || !o->activeInHierarchy()) return answer.c_str();
    const sky::UiFrame frame = sky::uiFrame(*o);
    if (!frame.canvas) return answer.c_str();
    const float k = frame.canvas->scaleFactor();
    const sky::Rect r = frame.canvasRect();
    const double dpr = emscripten_get_device_pixel_ratio();
    const glm::vec2 screen = pageWorld->input().screenSize;
    // Canvas units to CSS pixels from the top left, as a touch on the page gives them.
    std::ostringstream json;
    json << "[" << r.min.x * k / dpr << "," << (screen.y - (r.min.y + r.size.y) * k) / dpr << ","
         << r.size.x * k / dpr << "," << r.size.y * k / dpr << "]";
    answer = json.str();
    return answer.c_str();
}

// The mean of the game's own frame times since the last call, milliseconds (0: no frame yet).
EMSCRIPTEN_KEEPALIVE double skyport_frame_ms() {
    const double mean = frameCount ? frameMsSum / frameCount : 0.0;
    frameMsSum = 0.0;
    frameCount = 0;
    return mean;
}

// What the page's hidden text field took from the phone's keyboard: text as SDL's text events,
// "\b" as a Backspace press.
EMSCRIPTEN_KEEPALIVE void skyport_type(const char* text) {
    if (std::strcmp(text, "\b") == 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
        e.key.keysym.sym = SDLK_BACKSPACE;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        return;
    }
    // SDL's text event holds a few bytes: longer text goes in pieces, never splitting a character.
    const std::string all(text);
    for (std::size_t i = 0; i < all.size();) {
        std::size_t n = std::min(all.size() - i, sizeof(SDL_TextInputEvent::text) - 1);
        while (n > 1 && i + n < all.size() && (static_cast<unsigned char>(all[i + n]) & 0xC0) == 0x80) --n;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, all.data() + i, n);
        SDL_PushEvent(&e);
        i += n;
    }
}

}  // extern "C"
#else
void setPageWorld(sky::World*) {}
void notePageFrame(float) {}
#endif

}  // namespace app
