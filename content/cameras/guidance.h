#pragma once
// Guidance in the world: the destination sign standing over the current objective (a down arrow
// and a board that turns toward the plane), and the water landing zone of the fifth story level,
// which the gear failure points everything at.
#include "engine/core/world.h"

class GameManager;

namespace content {

struct SignTuning {
    /// Heights above the sign's foot, metres: the arrow's tip and the board's centre.
    float arrowTip = 35.0f;
    float arrowLength = 14.0f;
    float arrowRadius = 6.0f;
    float boardHeight = 56.0f;
    glm::vec3 boardSize{18.0f, 7.0f, 0.6f};
    glm::vec4 colour{1.0f, 0.8f, 0.1f, 1.0f};
    /// The word on the board's face and its letters' size, metres.
    const char* boardText = "DESTINATION";
    float boardTextSize = 2.2f;
    glm::vec4 boardTextColour{0.08f, 0.1f, 0.18f, 1.0f};
    /// The water landing zone: centre on the sea east of the island, and its radius. Far enough
    /// north that the gear failure's warning is read before the zone asks for a landing speed.
    glm::vec3 waterZoneAt{900.0f, -1.0f, 1900.0f};
    float waterZoneRadius = 60.0f;
};
inline constexpr SignTuning kSignTuning{};

/// Builds the root "locationSign" (gm.locationSign; inactive until a mission places it) and the
/// water landing zone "level5WaterComp" (gm.level5WaterComp; inactive, marked on the map).
void buildGuidance(sky::World& world, GameManager& gm);

}  // namespace content
