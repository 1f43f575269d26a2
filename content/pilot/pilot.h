#pragma once
// The pilot on foot and what the pilot uses on the airport: the walking figure with its camera
// and controls, the pop-up canvas with the free-flight panel and the plane selection, and the
// planes parked on the apron.
#include <glm/glm.hpp>

#include "engine/core/world.h"

class GameManager;
class MenuScript;

namespace content {

/// Designer numbers of the pilot on foot (metres, seconds, degrees).
struct PilotTuning {
    float mass = 75.0f;
    float capsuleRadius = 0.3f;
    float capsuleHeight = 1.8f;
    float walkSpeed = 3.2f;
    float turnSpeed = 540.0f;
    float stepHeight = 0.35f;
    float maxSlope = 40.0f;
    // The on-foot camera behind and above the pilot.
    float viewDistance = 6.0f;
    float viewHeight = 2.6f;
    float viewLook = 1.3f;
    float viewFollow = 4.0f;
};
inline constexpr PilotTuning kPilotTuning{};

/// The pilot (a model of every character, all hidden), its on-foot camera and the on-foot
/// controls (joystick and car button).
void placePilot(sky::World& world, GameManager& gm);
/// The pop-up canvas canvasUI: the free-flight panel and the plane selection with the shop.
void buildPlaneSelection(sky::World& world, GameManager& gm, MenuScript& ms);
/// A parked plane offering plane `plane`, standing on the ground at `at` facing `yaw` degrees.
sky::Object& placeParkedPlane(sky::World& world, sky::Object* parent, int plane, glm::vec3 at, float yaw);
/// One parked plane per parking spot of the apron, plane i on spot i.
void placeParkedPlanes(sky::World& world, GameManager& gm);

}  // namespace content
