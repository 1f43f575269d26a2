#pragma once
// Game controllers → the same named actions and axes the keyboard and the touch HUD use. Any
// controller SDL knows as a game controller works: SDL's built-in mapping database, the
// SDL_GAMECONTROLLERCONFIG variable and a `gamecontrollerdb.txt` in the data folder (the community
// database's format) are all honoured, and pads may come and go while the game runs.
//
//   left stick      "Horizontal", "Vertical" (the on-screen joystick)
//   triggers        "Throttle": right opens, left closes
//   right stick     "Mouse X", "Mouse Y" (swings the camera), and holds "Look" while pushed
//   A               "Engine" (hold) and "NavSubmit"    Y     "Gear"
//   X               "Brake"                           B     "AirBrakes" and "NavBack" (a page's Back)
//   Back            "Map"                             Start "Pause"
//   right shoulder  "Camera" (the orbit or chase camera)
//   D-pad           "NavUp", "NavDown", "NavLeft", "NavRight" (moves the focus between buttons)
#include <SDL.h>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/input/input.h"

namespace app {

/// What a controller button does: the actions it holds.
struct PadButton {
    SDL_GameControllerButton button;
    std::string_view name;  // as scripts and logs name it
    std::string_view actions[2];
};
/// A controller mapping file read from the data folder when it is there.
inline constexpr std::string_view kPadMappingFile = "gamecontrollerdb.txt";
/// Every bound button, in one table.
std::span<const PadButton> padButtons();

class Gamepads {
public:
    /// Starts SDL's game-controller subsystem, adds the mappings of `mappingFile` when it exists
    /// (a bad file is one log line) and opens the pads already plugged in.
    explicit Gamepads(const std::filesystem::path& mappingFile = {});
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// False (with why()) when SDL's controller subsystem could not start.
    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }

    /// Feeds one SDL event: plugging, unplugging and buttons. An action changes only when a pad's
    /// button does; `alsoHeld` tells whether another device (a key) still holds it.
    void handle(const SDL_Event& e, sky::Input& in, const std::function<bool(std::string_view)>& alsoHeld = {});
    /// Writes the sticks and triggers into "Horizontal", "Vertical" and "Throttle" (a pad that is
    /// not deflected leaves `stick` and `throttle`, the keyboard's, in place) and the right stick
    /// over `dt` real seconds onto `mouse` into "Mouse X" and "Mouse Y".
    void apply(sky::Input& in, glm::vec2 stick, float throttle, glm::vec2 mouse, float dt) const;

    /// Stick travel (fraction) below which a pad's stick reads as untouched: only the drift of a
    /// worn stick; the player's own dead zone is the on-screen joystick's.
    float driftZone = 0.08f;
    /// Trigger travel below which the triggers leave the throttle alone.
    float triggerZone = 0.1f;
    /// Right-stick travel below which it swings nothing (the camera's rest).
    float lookZone = 0.19f;
    /// "Mouse X"/"Mouse Y" per second at full right-stick travel (60: as a 600 pixel/s mouse drag).
    float stickLookRate = 60.0f;

    /// True while a pad's button holds `action`.
    bool padHolds(std::string_view action) const;

private:
    void open(int deviceIndex);

    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<std::pair<SDL_JoystickID, int>, bool> down_;  // (pad, button) held, by the events
    bool ok_ = false;
    std::string why_;
};

}  // namespace app
