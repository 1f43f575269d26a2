#pragma once
// Desktop input devices → sky::Input. The mouse is a finger (pointer 0 while the left button is
// held); touches are pointers with their own ids (from 1, marked `touch`: the UI turns their drags
// on empty screen into "Mouse X"/"Mouse Y", which the mouse's own motion fills here); the keyboard
// and gamepad drive the same axes and named actions the touch HUD offers:
//
//   "Horizontal", "Vertical"  arrows / WASD (ramped: see KeyAxis), gamepad left stick
//   "Throttle" (-1..1)        PageUp/PageDown or R/F, gamepad right/left trigger
//   the keys' actions         the table of app/input/keyboard.h (Engine, Gear, ..., the focus
//                             keys, the text-editing keys)
//   the gamepad's actions     the table of app/input/gamepads.h
//   "Mouse X", "Mouse Y"      mouse motion this frame, 0.1 per pixel (y up), plus the gamepad's
//                             right stick (it swings the camera)
//   "Mouse ScrollWheel"       0.1 per wheel notch       button "Fire1"      left mouse or left Ctrl
//
// The HUD reads the actions and presses its own on-screen widgets, so game code sees one path.
#include <SDL.h>
#include <glm/glm.hpp>
#include <filesystem>
#include <map>
#include <string_view>

#include "app/input/gamepads.h"
#include "app/input/keyboard.h"
#include "engine/input/input.h"

namespace app {

class DeviceInput {
public:
    /// `padMappings`: an extra controller mapping file (see Gamepads).
    explicit DeviceInput(const std::filesystem::path& padMappings = {});
    DeviceInput(const DeviceInput&) = delete;
    DeviceInput& operator=(const DeviceInput&) = delete;

    /// Call once a frame before the events: starts the frame's deltas.
    void beginFrame(sky::Input& in);
    /// Feeds one SDL event. `window` and `drawable` are the window's sizes in points and pixels.
    void handle(const SDL_Event& e, sky::Input& in, glm::ivec2 window, glm::ivec2 drawable);
    /// Call once a frame after the events: smooths the stick axes over `dt` real seconds.
    void endFrame(sky::Input& in, float dt);

private:
    glm::vec2 toPixels(float x, float y, glm::ivec2 window, glm::ivec2 drawable) const;
    // phase: 0 move, 1 down, 2 up; `touch` for a finger (not the mouse)
    void setPointer(sky::Input& in, int id, glm::vec2 pos, int phase, bool touch = false);
    void key(const SDL_KeyboardEvent& k, sky::Input& in);
    bool keyHolds(std::string_view action) const;  // a held key holds it

    glm::vec2 mouseDelta_{0.0f};
    float wheel_ = 0.0f;
    bool keys_[SDL_NUM_SCANCODES] = {};
    KeyAxis keyAxes_[2] = {KeyAxis(kKeyAxisFeel[0]), KeyAxis(kKeyAxisFeel[1])};  // the keyboard stick
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    Gamepads pads_;
};

/// Takes text from SDL (and, on a touch device, shows the on-screen keyboard by the field) only
/// while the UI has a field being typed into. Call once a frame after the world's frame.
void syncTextInput(const sky::Input& in, glm::ivec2 window, glm::ivec2 drawable);

}  // namespace app
