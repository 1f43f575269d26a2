/*
 * Gives a headless run a simulated game controller. State set on an SDL virtual joystick comes
 * back as SDL events, and Gamepads turns those into the world's input. attach() starts SDL, builds
 * the pad and plugs it in. button() and axis() change only the virtual device, so the game sees a
 * change when beginFrame() next drains the events; plug() and unplug() run such a pass themselves.
 * The string-returning methods give an empty string on success, otherwise a one-line reason.
 */
#include "app/input/virtual_pad.h"

#include <cmath>

#include "engine/core/world.h"

namespace app {

namespace {

struct AxisName {
    std::string_view name;
    SDL_GameControllerAxis axis;
    // The lowest value axis() accepts. It also tells the two kinds apart: below zero is a stick
    // centred on 0, exactly zero is a trigger resting at its minimum.
    float lo;
};
constexpr AxisName kAxes[] = {
    {"leftx", SDL_CONTROLLER_AXIS_LEFTX, -1.0f},         {"lefty", SDL_CONTROLLER_AXIS_LEFTY, -1.0f},
    {"rightx", SDL_CONTROLLER_AXIS_RIGHTX, -1.0f},       {"righty", SDL_CONTROLLER_AXIS_RIGHTY, -1.0f},
    {"lefttrigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f}, {"righttrigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f},
};

// Headless: no window, but SDL's controller code wants its video and event subsystems up.
bool startDummyVideo() {
    // SDL chooses its video driver while the subsystem starts, so the hint has to be set before
    // that call.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

}  // namespace

VirtualPad::VirtualPad(sky::World& world) : world_(world), pads_(world.dataDir() / kPadMappingFile) {}

std::unique_ptr<VirtualPad> VirtualPad::attach(sky::World& world, std::string& why) {
    if (!startDummyVideo()) return why = std::string("no virtual pad: ") + SDL_GetError(), nullptr;
    // From here the pad answers for the subsystems started above: an early return destroys it, and
    // its destructor quits them.
    std::unique_ptr<VirtualPad> pad(new VirtualPad(world));
    if (!pad->pads_.ok()) return why = pad->pads_.why(), nullptr;
    if (why = pad->plug(); !why.empty()) return nullptr;
    return pad;
}

VirtualPad::~VirtualPad() {
    if (joystick_) {  // the world is going: no frame to tell
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(deviceIndex_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string VirtualPad::plug() {
    if (joystick_) return "the pad is plugged in already";
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // One axis and one button for each SDL controller constant, so the enum values double as
    // indices when state is set.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Skyport virtual pad";
    deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex_ < 0) return std::string("no virtual pad: ") + SDL_GetError();
    joystick_ = SDL_JoystickOpen(deviceIndex_);
    if (!joystick_) return std::string("no virtual pad: ") + SDL_GetError();
    // Triggers rest at 0 (SDL's minimum); sticks at the centre.
    for (const AxisName& a : kAxes)
        if (a.lo == 0.0f) SDL_JoystickSetVirtualAxis(joystick_, a.axis, SDL_JOYSTICK_AXIS_MIN);
    beginFrame();  // the game opens the pad now, so a press on the next line is seen
    return "";
}

std::string VirtualPad::unplug() {
    if (!joystick_) return "the pad is not plugged in";
    SDL_JoystickClose(joystick_);
    // Null means unplugged: button() and axis() then refuse, and the destructor does not close the
    // joystick again.
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(deviceIndex_);
    beginFrame();
    return "";
}

std::string VirtualPad::button(const std::string& name, bool down) {
    if (!joystick_) return "the pad is not plugged in";
    std::string known;
    for (const PadButton& b : padButtons()) {
        if (b.name == name) {
            SDL_JoystickSetVirtualButton(joystick_, b.button, down ? SDL_PRESSED : SDL_RELEASED);
            return "";
        }
        known += (known.empty() ? "" : ", ") + std::string(b.name);
    }
    return "no pad button '" + name + "' (buttons: " + known + ")";
}

std::string VirtualPad::axis(const std::string& name, float value) {
    if (!joystick_) return "the pad is not plugged in";
    std::string known;
    for (const AxisName& a : kAxes) {
        if (a.name == name) {
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too.
            if (!(value >= a.lo && value <= 1.0f))
                return "pad axis " + name + " takes " + (a.lo < 0 ? "-1 to 1" : "0 to 1");
            // Triggers run over the whole raw range: 0 is SDL's minimum, 1 its maximum.
            const float raw = a.lo < 0 ? value * 32767.0f : value * 65535.0f - 32768.0f;
            // A stick at -1 gives -32767. A trigger at 0.5 gives 32767.5 - 32768 = -0.5, which
            // lround takes to -1.
            SDL_JoystickSetVirtualAxis(joystick_, a.axis, Sint16(std::lround(raw)));
            return "";
        }
        known += (known.empty() ? "" : ", ") + std::string(a.name);
    }
    return "no pad axis '" + name + "' (axes: " + known + ")";
}

void VirtualPad::beginFrame() {
    SDL_Event e;
    SDL_PumpEvents();
    while (SDL_PollEvent(&e)) pads_.handle(e, world_.input());
    // Runs once per frame, after the queue is empty, so it works from all of the frame's events.
    pads_.apply(world_.input(), glm::vec2(0.0f), 0.0f, glm::vec2(0.0f), world_.time().unscaledDeltaTime);
}

}  // namespace app
