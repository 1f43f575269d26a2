#include "app/desktop/device_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace app {

namespace {

struct ActionKey {
    SDL_Scancode key;
    std::string_view action;
};
constexpr ActionKey kActions[] = {
    {SDL_SCANCODE_E, "Engine"}, {SDL_SCANCODE_G, "Gear"}, {SDL_SCANCODE_B, "Brake"},
    {SDL_SCANCODE_SPACE, "AirBrakes"}, {SDL_SCANCODE_M, "Map"}, {SDL_SCANCODE_ESCAPE, "Pause"},
    {SDL_SCANCODE_C, "Camera"},
};

float stepToward(float v, float target, float maxStep) {
    if (std::abs(target - v) <= maxStep) return target;
    return v + (target > v ? maxStep : -maxStep);
}

}  // namespace

DeviceInput::DeviceInput(const std::filesystem::path& padMappings) : pads_(padMappings) {
    if (!pads_.ok()) sky::logWarning("{}", pads_.why());
}

glm::vec2 DeviceInput::toPixels(float x, float y, glm::ivec2 window, glm::ivec2 drawable) const {
    const glm::vec2 k = glm::vec2(drawable) / glm::vec2(window);
    return {x * k.x, float(drawable.y) - y * k.y};  // SDL counts from the top, the engine from the bottom
}

void DeviceInput::beginFrame(sky::Input& in) {
    mouseDelta_ = glm::vec2(0.0f);
    wheel_ = 0.0f;
    (void)in;
}

void DeviceInput::setPointer(sky::Input& in, int id, glm::vec2 pos, int phase, bool touch) {
    auto& ps = in.pointers();
    auto it = std::find_if(ps.begin(), ps.end(), [id](const sky::Pointer& p) { return p.id == id; });
    if (phase == 1) {
        if (it == ps.end()) {
            ps.push_back({});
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
        it->down = false;
        it->released = true;
    }
}

void DeviceInput::key(SDL_Scancode sc, bool down, sky::Input& in) {
    if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
    keys_[sc] = down;
    for (const auto& a : kActions)
        if (a.key == sc) in.setAction(a.action, down || pads_.padHolds(a.action));
    if (sc == SDL_SCANCODE_LCTRL) in.setButton("Fire1", down || in.pointerButton(0));
    if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) in.setAction("Submit", down);
}

// The editing keys of a text field; a held key's repeats press it again.
void DeviceInput::editKey(const SDL_KeyboardEvent& k, sky::Input& in) {
    struct EditKey {
        SDL_Scancode key;
        const char* action;
    };
    static constexpr EditKey kEdit[] = {
        {SDL_SCANCODE_LEFT, "CaretLeft"}, {SDL_SCANCODE_RIGHT, "CaretRight"}, {SDL_SCANCODE_HOME, "CaretHome"},
        {SDL_SCANCODE_END, "CaretEnd"},   {SDL_SCANCODE_BACKSPACE, "Backspace"}, {SDL_SCANCODE_DELETE, "Delete"},
    };
    const bool down = k.type == SDL_KEYDOWN;
    const SDL_Scancode sc = k.keysym.scancode;
    if (sc == SDL_SCANCODE_LSHIFT || sc == SDL_SCANCODE_RSHIFT) in.setAction("Shift", down);
    if (sc == SDL_SCANCODE_A) in.setAction("SelectAll", down && (k.keysym.mod & KMOD_CTRL) != 0);
    for (const EditKey& e : kEdit) {
        if (e.key != sc) continue;
        if (k.repeat) in.setAction(e.action, false);  // released and pressed again: one more step
        in.setAction(e.action, down);
    }
}

void syncTextInput(const sky::Input& in, glm::ivec2 window, glm::ivec2 drawable) {
    const bool on = SDL_IsTextInputActive() == SDL_TRUE;
    if (in.textInputWanted == on) return;
    if (!on) {
        // The field's place in window points (SDL counts from the top), so the keyboard or the
        // input method's window keeps clear of it.
        const glm::vec2 k = glm::vec2(window) / glm::vec2(glm::max(drawable, glm::ivec2(1)));
        const glm::vec4 r = in.textInputRect;
        SDL_Rect rect{int(r.x * k.x), int((float(drawable.y) - r.y - r.w) * k.y), int(r.z * k.x), int(r.w * k.y)};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void DeviceInput::handle(const SDL_Event& e, sky::Input& in, glm::ivec2 window, glm::ivec2 drawable) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            editKey(e.key, in);
            if (!e.key.repeat) key(e.key.keysym.scancode, e.type == SDL_KEYDOWN, in);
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
            const glm::vec2 pos(e.tfinger.x * float(drawable.x), (1.0f - e.tfinger.y) * float(drawable.y));
            if (e.type == SDL_FINGERDOWN) {
                const int id = fingers_[e.tfinger.fingerId] = nextFinger_++;
                setPointer(in, id, pos, 1, true);
                in.setPointerButton(0, true);
            } else if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                setPointer(in, it->second, pos, e.type == SDL_FINGERUP ? 2 : 0, true);
                if (e.type == SDL_FINGERUP) {
                    fingers_.erase(it);
                    if (fingers_.empty()) in.setPointerButton(0, false);
                }
            }
            if (nextFinger_ > 1000000) nextFinger_ = 1;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            pads_.handle(e, in, [this](std::string_view action) {
                for (const auto& a : kActions)
                    if (a.action == action && keys_[a.key]) return true;
                return false;
            });
            break;
        default:
            break;
    }
}

void DeviceInput::endFrame(sky::Input& in, float dt) {
    in.setAxis("Mouse ScrollWheel", wheel_ * 0.1f);

    auto held = [&](SDL_Scancode a, SDL_Scancode b) { return keys_[a] || keys_[b]; };
    const glm::vec2 target(float(held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D)) - float(held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A)),
                           float(held(SDL_SCANCODE_UP, SDL_SCANCODE_W)) - float(held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S)));
    for (int k = 0; k < 2; ++k) {
        // Reversing snaps through zero, as a stick would.
        if (target[k] != 0.0f && stick_[k] * target[k] < 0.0f) stick_[k] = 0.0f;
        stick_[k] = stepToward(stick_[k], target[k], keySensitivity * dt);
    }
    const float throttle = float(held(SDL_SCANCODE_PAGEUP, SDL_SCANCODE_R)) - float(held(SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_F));
    pads_.apply(in, stick_, throttle, mouseDelta_ * 0.1f, dt);
}

}  // namespace app
