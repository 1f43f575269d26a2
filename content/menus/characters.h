#pragma once
// The pilots' figures: one low-poly model per row of the character table, standing with its
// feet at the object's origin, facing +z. Limbs are children the animations turn: "LegL"/"LegR"
// at the hips, "ShoulderL"/"ShoulderR" > "Elbow" > "Hand" for the arms, "Body" for the rest.
#include "engine/animation/animator_controller.h"
#include "engine/core/world.h"

namespace content {

/// Builds character `index`'s figure as an object named after it, under `parent` (a root when null),
/// with an Animator running pilotAnimations().
sky::Object& buildCharacterModel(sky::World& world, int index, sky::Object* parent = nullptr);

/// The pilot's animations. Layer 0: "Idle" and "Walking" (bool "Walking"). Layer 1, over it:
/// "Empty", "Walk" (to the car door), "mixamoEnter" (into the car, then "Seated") and
/// "ExitFromCar" (out of it), with the boarding events the model's Animhandler answers.
sky::AnimatorControllerPtr pilotAnimations();

/// Designer numbers of the pilot's car animations: seconds and normalised event times.
struct PilotMoves {
    float walkCycle = 0.9f;        // one stride of each leg
    float legSwing = 28.0f;        // degrees
    float armSwing = 22.0f;
    float enterLength = 2.6f;
    float exitLength = 2.4f;
    float seatedLegs = -80.0f;     // legs forward on the seat, degrees
    float seatedDrop = 0.0f;       // the body sinks onto the seat, units (the seat point sets the height)
    // Into the car: door, slide, door, hands on the wheel.
    float enterOpenDoor = 0.08f, enterSlide = 0.3f, enterCloseDoor = 0.78f, enterDrive = 1.0f;
    // Out of it: door, slide out, door.
    float exitOpenDoor = 0.05f, exitSlide = 0.25f, exitCloseDoor = 0.85f;
};
inline constexpr PilotMoves kPilotMoves{};

}  // namespace content
