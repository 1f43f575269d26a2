#pragma once
// The airport's car: a small four-seat runabout on four wheel colliders, with its door states, its
// ground marker "GlowCircle", the seat of every character, the door point and the walk around it;
// its controls canvas (pedals and steering) and the camera rig that follows it.
#include <glm/glm.hpp>

#include "engine/core/world.h"

class GameManager;

namespace content {

/// Designer numbers of the car (metres, kilograms, newton-metres, degrees, seconds).
struct CarTuning {
    glm::vec3 size{1.8f, 1.0f, 3.9f};  // the body, without the cabin
    float mass = 1000.0f;
    float wheelRadius = 0.34f;
    float suspension = 0.22f;
    float spring = 32000.0f;
    float damper = 3200.0f;
    float trackHalf = 0.78f;   // wheel centre from the middle, sideways
    float axleZ = 1.3f;        // front and rear axles from the middle
    float motorTorque = 700.0f;
    float brakeTorque = 2500.0f;
    float steerLock = 32.0f;
    float topSpeed = 20.0f;    // units/s (72 km/h)
    float tippedAngle = 70.0f;       // past this lean, at rest for rightAfterSeconds, it is righted
    float rightAfterSeconds = 3.0f;
    float rightingLift = 0.6f;
    float doorOpenAngle = -70.0f;
    float doorTime = 0.45f;
    float walkSpeed = 1.6f;    // the pilot walking to the door
    float camDistance = 8.0f;
    float camHeight = 3.2f;
};
inline constexpr CarTuning kCarTuning{};

/// Builds the car at `at` facing `yaw` degrees, its controls canvas and camera rig (both
/// hidden), and wires GameManager's car references.
sky::Object& buildCar(sky::World& world, GameManager& gm, glm::vec3 at, float yaw);

}  // namespace content
