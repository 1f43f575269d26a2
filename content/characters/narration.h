#pragma once
// The voice of the game: the typed instruction line, the control tower's radio, the three beeps of
// the engine's hold hint and the blinking beacon on the control tower.
#include "engine/core/world.h"

class GameManager;
class MenuScript;

namespace content {

/// Designer numbers of the narration.
struct NarrationTuning {
    /// Seconds per typed character: a 50-letter line takes 2 s, slow enough to read along.
    float typingSpeed = 0.04f;
    float typingVolume = 0.35f;
    /// Pauses between the tower's radio calls (seconds, one picked at random each time).
    int towerPauses[4] = {6, 9, 12, 15};
    float towerVolume = 0.6f;
    /// The hold hint's beeps.
    float beepDelay = 0.45f;
    /// The beacon: dark pause between double flashes.
    float beaconPause = 1.2f;
    float beaconSize = 1.6f;
};
inline constexpr NarrationTuning kNarrationTuning{};

/// Gives the shared instruction line its TypingEffect and typing sound, the tower badge its radio
/// (and puts it on the in-plane HUD), the hold hint its beeps, and the airport's tower a beacon.
void addNarration(sky::World& world, MenuScript& menu, GameManager& gm);

}  // namespace content
