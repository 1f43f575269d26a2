// The browser page's view into the game, for its tests and its storage: window.skyport.check(line)
// evaluates one automation `expect` line against the running world ("" when it holds, or why
// not), window.skyport.rect(path) says where a widget is on the canvas, in CSS pixels. Neither can
// change the game: the tests play it by touch alone.
#include "app/web/page_hooks.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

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
}  // namespace

void setPageWorld(sky::World* world) { pageWorld = world; }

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

}  // extern "C"
#else
void setPageWorld(sky::World*) {}
#endif

}  // namespace app
