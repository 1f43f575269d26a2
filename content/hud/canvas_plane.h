#pragma once
// The in-plane HUD: joystick, throttle, engine button with its hold hint and countdown, gear,
// brake, map and exit buttons, the cockpit checklist and the speed and altitude readouts.
#include <glm/glm.hpp>

#include "engine/core/world.h"

class GameManager;
class MenuScript;
class JoystickManager;
class PlayerSettings;

namespace content {

// Sizes and gaps of the HUD, canvas units. A unit is at least 0.75 dp, so a 64-unit control is a
// 48 dp touch target on any screen; the landscape layout fits a canvas down to about 850 x 480
// units, the portrait one down to about 720 units across.
struct HudLayout {
    float minDpPerUnit = 0.75f;
    float margin = 12.0f;  // inside the safe area
    float gap = 10.0f;
    float pad = 8.0f;
    float rowGap = 6.0f;
    float stick = 190.0f;
    glm::vec2 throttle{80.0f, 240.0f};
    float engine = 120.0f;
    glm::vec2 holdFor{120.0f, 96.0f};
    glm::vec2 button{72.0f, 64.0f};
    glm::vec2 wideButton{150.0f, 64.0f};
    glm::vec2 exitButton{150.0f, 64.0f};
    glm::vec2 readouts{280.0f, 64.0f};
    glm::vec2 portraitReadouts{150.0f, 128.0f};  // speed over height
    glm::vec2 timer{72.0f, 40.0f};  // under the tower badge, as wide
    // The start card runs along the bottom, the text on its left and "Play" on its right; on a
    // portrait screen it is narrower and taller, "Play" under the text.
    glm::vec2 startCard{780.0f, 116.0f};
    glm::vec2 startText{570.0f, 100.0f};
    glm::vec2 startPlay{160.0f, 64.0f};
    glm::vec2 portraitStartCard{440.0f, 250.0f};
    glm::vec2 portraitStartText{408.0f, 160.0f};
    float startFont = 20.0f;
    float backdropBleed = 160.0f;  // a dimmer reaches past the safe area to the screen's edges
    float checklistWidth = 420.0f;
    float captionWidth = 95.0f;  // "Seat belt" and room to breathe before its state
    float lampGap = 4.0f;        // between the four lamp switches (each stays a 48 dp target)
    float valueWidth = 40.0f;
    float taskLine = 40.0f;  // the mission's task line under the checklist (nothing on it to touch)
    // The instruction line sits along the bottom edge in the gap between the stick and the
    // engine's block of buttons: below the plane, which the flight cameras keep in the middle of
    // the screen. On a portrait screen that gap is too narrow: it stands above the stick (at its
    // largest HUD scale), narrower and taller.
    glm::vec2 instructionBox{250.0f, 104.0f};
    glm::vec2 portraitInstructionBox{220.0f, 140.0f};
    float portraitInstructionLift = 280.0f;
    float instructionFont = 24.0f;
};
inline constexpr HudLayout kHudLayout{};

/// Builds the root "canvasPlane" (inactive until a plane is activated), wires its buttons to
/// `gm` and its readouts and controls into `gm`, `menu` and `joysticks`.
sky::Object& buildPlaneHud(sky::World& world, GameManager& gm, MenuScript& menu, JoystickManager& joysticks);

/// The instruction line's place on a landscape screen: anchored bottom-middle, its centre in the
/// middle of the gap between the stick and the engine's block (so off the screen's middle).
glm::vec2 instructionBoxOffset(const HudLayout& L);

/// The HUD's portrait places, for `ps` to switch to while the screen is taller than wide (a
/// window or tablet upright; a phone upright is asked to turn): the readouts stacked with the
/// minimap under them, the camera, tower and clock under the map button, the gear, brake and exit
/// buttons above the engine, the instruction line above the stick, the start card upright.
void placePortraitHud(sky::World& world, PlayerSettings& ps);

}  // namespace content
