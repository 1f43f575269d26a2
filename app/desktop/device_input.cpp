/*
 * Turns SDL events into the engine's input state: pointers, buttons, axes and typed text. A frame
 * runs beginFrame, then handle for its events, then endFrame, which turns the held keys and the
 * movement gathered in between into axes. Keys and pads can drive the same action, so each side is
 * handed a check of what the other holds. syncTextInput stands apart: it switches SDL's text input
 * to match what the engine wants.
 */
#include "app/desktop/device_input.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>

#include "app/input/keyboard.h"
#include "engine/core/log.h"
#include "engine/core/saturate.h"

namespace app {

DeviceInput::DeviceInput(const std::filesystem::path& padMappings) : pads_(padMappings) {
    // A problem with the mappings is only logged; construction still completes.
    if (!pads_.ok()) sky::logWarning("{}", pads_.why());
}

glm::vec2 DeviceInput::toPixels(float x, float y, glm::ivec2 window, glm::ivec2 drawable) const {
    // For an 800x600 window with a 1600x1200 drawable, (100, 50) becomes (200, 1100). Neither side
    // of window may be 0, as it divides.
    const glm::vec2 k = glm::vec2(drawable) / glm::vec2(window);
    return {x * k.x, float(drawable.y) - y * k.y};  // SDL counts from the top, the engine from the bottom
}

void DeviceInput::beginFrame(sky::Input& in) {
    // Only the per-frame sums are reset. Held keys and fingers carry over until their own release
    // events.
    mouseDelta_ = glm::vec2(0.0f);
    wheel_ = 0.0f;
    (void)in;
}

// Phase 1 is down, 2 is up and 0 is a move. A move or an up for an unknown id is ignored, so the
// mouse has no pointer here until its first left click.
void DeviceInput::setPointer(sky::Input& in, int id, glm::vec2 pos, int phase, bool touch) {
    auto& ps = in.pointers();
    auto it = std::find_if(ps.begin(), ps.end(), [id](const sky::Pointer& p) { return p.id == id; });
    if (phase == 1) {
        if (it == ps.end()) {
            ps.push_back({});
            // push_back may move the storage, so the iterator is taken again.
            it = ps.end() - 1;
        }
        it->id = id;
        it->touch = touch;
        it->position = pos;
        it->down = true;
        it->pressed = true;
        return;
    }
    if (it == ps.end()) return;
    it->position = pos;
    if (phase == 2) {
        // The pointer stays in the list after an up. A down and an up within one frame leave both
        // pressed and released set.
        it->down = false;
        it->released = true;
    }
}

// A key's actions (app/input/keyboard.h); one a pad or another key still holds stays held.
void DeviceInput::key(const SDL_KeyboardEvent& k, sky::Input& in) {
    const SDL_Scancode sc = k.keysym.scancode;
    if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
    const bool down = k.type == SDL_KEYDOWN;
    // Must come before applyKey: its callback reads keys_, and a key just let go would otherwise
    // still count as holding its own action.
    if (!k.repeat) keys_[sc] = down;
    applyKey(in, sc, k.keysym.mod, down, k.repeat != 0,
             [this](std::string_view action) { return pads_.padHolds(action) || keyHolds(action); });
    // Left Ctrl shares Fire1 with pointer button 0, so releasing one keeps it set while the other
    // is down.
    if (sc == SDL_SCANCODE_LCTRL && !k.repeat) in.setButton("Fire1", down || in.pointerButton(0));
}

bool DeviceInput::keyHolds(std::string_view action) const {
    for (const KeyBinding& b : keyBindings())
        if (keys_[b.key] && (b.actions[0] == action || b.actions[1] == action)) return true;
    return false;
}

void syncTextInput(const sky::Input& in, glm::ivec2 window, glm::ivec2 drawable) {
    // This is the state before the switch, so !on further down is the new one.
    const bool on = SDL_IsTextInputActive() == SDL_TRUE;
    if (in.textInputWanted == on) return;
    if (!on) {
        // The field's place in window points (SDL counts from the top), so the keyboard or the
        // input method's window keeps clear of it.
        const glm::vec2 k = glm::vec2(window) / glm::vec2(glm::max(drawable, glm::ivec2(1)));
        const glm::vec4 r = in.textInputRect;
        // The rect's y is its bottom edge and w its height. With a drawable 1200 high and a window
        // 600 high, y 200 and w 100 give a top of (1200 - 300) * 0.5 = 450.
        SDL_Rect rect{sky::saturateCast<int>(r.x * k.x), sky::saturateCast<int>((float(drawable.y) - r.y - r.w) * k.y),
                      sky::saturateCast<int>(r.z * k.x), sky::saturateCast<int>(r.w * k.y)};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
#ifdef __EMSCRIPTEN__
    // The page focuses its hidden text field while a field is typed into: a phone's keyboard opens.
    EM_ASM({ if (Module.skyportTextInput) Module.skyportTextInput($0); }, !on);
#endif
}

void DeviceInput::handle(const SDL_Event& e, sky::Input& in, glm::ivec2 window, glm::ivec2 drawable) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(e.key, in);
            break;
        case SDL_TEXTINPUT:
            in.typed += e.text.text;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            mouseDelta_ += glm::vec2(float(e.motion.xrel), -float(e.motion.yrel)) *
                           (glm::vec2(drawable) / glm::vec2(window));
            setPointer(in, 0, toPixels(float(e.motion.x), float(e.motion.y), window, drawable), 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Buttons other than left, right and middle map to -1 and are dropped.
            const int index = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                              : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (index < 0) break;
            in.setPointerButton(index, down);
            if (index == 0) {
                in.setButton("Fire1", down || keys_[SDL_SCANCODE_LCTRL]);
                setPointer(in, 0, toPixels(float(e.button.x), float(e.button.y), window, drawable), down ? 1 : 2);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            wheel_ += e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger positions arrive as fractions from 0 to 1, so they scale by the drawable
            // alone.
            const glm::vec2 pos(e.tfinger.x * float(drawable.x), (1.0f - e.tfinger.y) * float(drawable.y));
            if (e.type == SDL_FINGERDOWN) {
                // Each touch gets a new id, even when SDL reuses a finger id.
                const int id = fingers_[e.tfinger.fingerId] = nextFinger_++;
                setPointer(in, id, pos, 1, true);
                in.setPointerButton(0, true);
            } else if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                setPointer(in, it->second, pos, e.type == SDL_FINGERUP ? 2 : 0, true);
                if (e.type == SDL_FINGERUP) {
                    fingers_.erase(it);
                    // With two fingers down, lifting one keeps pointer button 0 held until the
                    // other goes as well.
                    if (fingers_.empty()) in.setPointerButton(0, false);
                }
            }
            // Restarts at 1 because 0 is the mouse's pointer id.
            if (nextFinger_ > 1000000) nextFinger_ = 1;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            pads_.handle(e, in, [this](std::string_view action) { return keyHolds(action); });
            break;
        default:
            break;
    }
}

void DeviceInput::endFrame(sky::Input& in, float dt) {
    in.setAxis("Mouse ScrollWheel", wheel_ * 0.1f);

    auto held = [&](SDL_Scancode a, SDL_Scancode b) { return keys_[a] || keys_[b]; };
    // Opposite keys cancel to 0, while Right and D together still give 1, not 2.
    const glm::vec2 target(float(held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D)) - float(held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A)),
                           float(held(SDL_SCANCODE_UP, SDL_SCANCODE_W)) - float(held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S)));
    const glm::vec2 stick(keyAxes_[0].step(target.x, dt), keyAxes_[1].step(target.y, dt));
    const float throttle = float(held(SDL_SCANCODE_PAGEUP, SDL_SCANCODE_R)) - float(held(SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_F));
    // Runs after the frame's events, so the keyboard stick, throttle and mouse movement passed on
    // here are complete.
    pads_.apply(in, stick, throttle, mouseDelta_ * 0.1f, dt);
}

}  // namespace app
