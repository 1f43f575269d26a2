#pragma once
// A game controller for headless runs: SDL's own virtual joystick, attached as a game controller
// under SDL's dummy video driver, read back through the real controller code (Gamepads). Scripts
// press its buttons and move its axes; each frame its events become the game's actions and axes
// exactly as a plugged-in pad's would.
#include <memory>
#include <string>

#include "app/input/gamepads.h"
#include "engine/core/system.h"

namespace sky {
class World;
}

namespace app {

class VirtualPad : public sky::WorldSystem {
public:
    /// The pad of `world`, plugged in; null and `why` when SDL cannot make one.
    static std::unique_ptr<VirtualPad> attach(sky::World& world, std::string& why);
    ~VirtualPad() override;

    /// Holds or releases the button named as in padButtons() ("A", "Start", "DpadUp"...);
    /// "" or why not (an unknown name lists the known ones).
    std::string button(const std::string& name, bool down);
    /// Moves an axis: "leftx", "lefty" (-1..1, up is -1 as on a real pad), "lefttrigger",
    /// "righttrigger" (0..1), "rightx", "righty"; "" or why not.
    std::string axis(const std::string& name, float value);
    /// Unplugs it (the game sees the pad removed); plug() attaches it again.
    std::string unplug();
    std::string plug();

    void beginFrame() override;

private:
    explicit VirtualPad(sky::World& world);
    sky::World& world_;
    Gamepads pads_;
    int deviceIndex_ = -1;
    SDL_Joystick* joystick_ = nullptr;  // held open so the virtual device's state can be set
};

}  // namespace app
