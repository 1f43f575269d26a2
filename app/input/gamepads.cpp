/*
 * Translates SDL controller events and stick positions into the named actions and axes of
 * sky::Input. Buttons are driven by events: handle records them in down_, and padHolds matches
 * those records against the button table, so an action with several holders ends when the last one
 * lets go. Sticks and triggers are polled: apply reads every open pad and lays its deflection over
 * the values passed in. The open controllers are kept in pads_ by instance id until they are
 * unplugged or the object is destroyed.
 */
#include "app/input/gamepads.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/core/log.h"

namespace app {

namespace {

// An empty second action means the button has just one. Callers skip empty names before asking
// padHolds, since an empty name would match these blank slots.
constexpr PadButton kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "A", {"Engine", "NavSubmit"}},
    {SDL_CONTROLLER_BUTTON_B, "B", {"AirBrakes", "NavBack"}},
    {SDL_CONTROLLER_BUTTON_X, "X", {"Brake", {}}},
    {SDL_CONTROLLER_BUTTON_Y, "Y", {"Gear", {}}},
    {SDL_CONTROLLER_BUTTON_BACK, "Back", {"Map", {}}},
    {SDL_CONTROLLER_BUTTON_START, "Start", {"Pause", {}}},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "RightShoulder", {"Camera", {}}},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "DpadUp", {"NavUp", {}}},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "DpadDown", {"NavDown", {}}},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "DpadLeft", {"NavLeft", {}}},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "DpadRight", {"NavRight", {}}},
};

// SDL axes run from -32768 to 32767, so the far negative end divides to slightly below -1 and the
// clamp brings it back to -1.
float axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
    return std::clamp(float(SDL_GameControllerGetAxis(pad, a)) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

std::span<const PadButton> padButtons() { return kButtons; }

Gamepads::Gamepads(const std::filesystem::path& mappingFile) {
    // On failure ok_ stays false and pads_ stays empty, and the destructor then leaves the
    // subsystem alone.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        why_ = std::string("game controllers are off: ") + SDL_GetError();
        return;
    }
    ok_ = true;
    std::error_code ec;
    // The mappings go in before the pads are opened, because SDL_IsGameController accepts only
    // devices that have a mapping.
    if (!mappingFile.empty() && std::filesystem::is_regular_file(mappingFile, ec) &&
        SDL_GameControllerAddMappingsFromFile(mappingFile.string().c_str()) < 0)
        sky::logWarning("{}: controller mappings not read: {}", mappingFile.string(), SDL_GetError());
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

Gamepads::~Gamepads() {
    // The controllers are closed while the subsystem that owns them is still running.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // SDL counts the opens of a device, so this close drops just the extra reference and the
        // stored controller stays usable.
        if (pads_.contains(id)) SDL_GameControllerClose(pad);  // already open (added at start-up)
        else pads_[id] = pad;
    }
}

bool Gamepads::padHolds(std::string_view action) const {
    // From the events, not the pads' current state: a press and release within one frame's
    // events still gives the action its press.
    for (const auto& [key, down] : down_)
        for (const PadButton& b : kButtons)
            if (down && b.button == key.second && (b.actions[0] == action || b.actions[1] == action)) return true;
    return false;
}

void Gamepads::handle(const SDL_Event& e, sky::Input& in, const std::function<bool(std::string_view)>& alsoHeld) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index; in the removal and button events it is the
            // instance id that keys pads_.
            open(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                // The pad's records must go before the loop below, since padHolds reads them and
                // would otherwise find the buttons still held.
                std::erase_if(down_, [&](const auto& d) { return d.first.first == e.cdevice.which; });
                // A pad pulled out mid-press lets go of what it held.
                for (const PadButton& b : kButtons)
                    for (std::string_view a : b.actions)
                        if (!a.empty() && in.action(a) && !padHolds(a) && !(alsoHeld && alsoHeld(a))) in.setAction(a, false);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!pads_.contains(e.cbutton.which)) break;
            // Recorded first, because padHolds works out the new state from down_. If two pads
            // hold A and one lets go, "Engine" stays on through the other pad's record.
            down_[{e.cbutton.which, e.cbutton.button}] = e.type == SDL_CONTROLLERBUTTONDOWN;
            for (const PadButton& b : kButtons) {
                if (b.button != e.cbutton.button) continue;
                for (std::string_view a : b.actions)
                    if (!a.empty()) in.setAction(a, padHolds(a) || (alsoHeld && alsoHeld(a)));
            }
            break;
        default:
            break;
    }
}

// The arguments are copies that start with the other devices' values. Right sticks add up over the
// pads, while for the left stick and the throttle the last deflected pad in id order wins.
void Gamepads::apply(sky::Input& in, glm::vec2 stick, float throttle, glm::vec2 mouse, float dt) const {
    bool looking = false;
    for (const auto& [id, pad] : pads_) {
        // SDL counts stick Y downwards, so the sign is turned to make up positive.
        const glm::vec2 r(axis(pad, SDL_CONTROLLER_AXIS_RIGHTX), -axis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
        if (glm::length(r) > lookZone) {
            // Full travel at the default rate of 60 over 0.02 s adds 1.2. Past the zone the whole
            // travel counts, so 0.2 adds 0.24.
            mouse += r * stickLookRate * dt;
            looking = true;
        }
        const glm::vec2 s(axis(pad, SDL_CONTROLLER_AXIS_LEFTX), -axis(pad, SDL_CONTROLLER_AXIS_LEFTY));
        // Both axes are replaced together, so a purely sideways push also overrides the keyboard's
        // Vertical.
        if (glm::length(s) > driftZone) stick = s;
        // Equal pulls on both triggers cancel to 0, which leaves the throttle passed in untouched.
        const float t = axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        if (std::abs(t) > triggerZone) throttle = std::clamp(t, -1.0f, 1.0f);
    }
    in.setAxis("Horizontal", stick.x);
    in.setAxis("Vertical", stick.y);
    in.setAxis("Throttle", throttle);
    in.setAxis("Mouse X", mouse.x);
    in.setAxis("Mouse Y", mouse.y);
    if (looking != in.action("Look")) in.setAction("Look", looking);
}

}  // namespace app
