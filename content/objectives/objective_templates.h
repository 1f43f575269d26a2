#pragma once
// The pieces levels are built from: rings and ring courses, stars, an escort jet on a path, the
// landing copy of a plane, and a passenger walking its waypoints. The test course of the airport,
// the story levels and the quick levels all place these.
#include <optional>
#include <span>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/template.h"
#include "engine/core/world.h"

namespace content {

/// The designer numbers of the pieces (metres, seconds, units per second).
struct ObjectiveLooks {
    float ringRadius = 12.0f;      // to the middle of the ring's tube
    float ringTube = 0.9f;         // thickness of the tube
    float ringTriggerDepth = 4.0f; // how long (along the flight) the ring's trigger is
    float starRadius = 3.0f;
    float starTrigger = 4.5f;      // radius of the star's trigger sphere
    float passengerSpeed = 1.4f;   // a brisk walk
    int pathSamples = 16;          // samples per span of every path
};
inline constexpr ObjectiveLooks kObjectiveLooks{};

/// How a ring counts: a story ring (CheckPoint, in order or the level fails) or a quick-level ring
/// the plane's Collission counts (tag "CheckPoint", or "TimeCheck" which also resets the timer).
enum class RingKind { Story, Quick, TimeCheck };

/// A ring facing +z with a trigger across its opening. `last`: the last of a story course.
sky::Template ringTemplate(RingKind kind, bool last = false);
/// A quick level's finish line (tag "FinishPoint").
sky::Template finishTemplate();
/// A course of rings named Ring0.. under a new object `name` below `parent`, entered from `from`
/// and left toward `then` (straight on when there is none), each facing the bisector of its turn.
/// Story rings are all shown; of quick rings only the first is.
sky::Object& buildRingCourse(sky::World& world, sky::Object* parent, const std::string& name,
                             std::span<const glm::vec3> positions, RingKind kind, glm::vec3 from,
                             std::optional<glm::vec3> then = std::nullopt);

/// An environment star (StarCollect); its sibling index under StarsInEnv is its save slot.
sky::Template starTemplate();

/// A path object `name` (a Spline through children Point0..) with a debug line, switched off.
sky::Object& buildPath(sky::World& world, sky::Object* parent, const std::string& name,
                       std::span<const glm::vec3> controls, bool closed = false);

/// Turns the children of an AI plane's root so they sit level while PathFollower holds the root
/// at its fixed roll.
void levelChildrenForPath(sky::Object& root);

/// An escort jet: the AI model of plane `plane` named `name`, parked at the path's start, with a
/// PathFollower (off until the range check starts it; stops at the end; accelerates) and the
/// DistanceChecker.
sky::Object& buildEscortJet(sky::World& world, sky::Object* parent, const std::string& name, int plane,
                            sky::Object& path);

/// The landing copy of plane `plane`: the AI model tagged "Player" in its flying pose with a
/// PathFollower that stops at the path's end (the spawner gives it its path and speed).
sky::Template landingCopyTemplate(int plane);

/// A passenger figure with a "Walk" animation flag and MovePathScript.
sky::Template passengerTemplate();
/// A passenger `name` standing at the first of `waypoints` (kept under a "Waypoints" object with
/// EditorPath, beside the passenger), ready to walk them when its startMoving is set.
sky::Object& buildWalkingPassenger(sky::World& world, sky::Object* parent, const std::string& name,
                                   std::span<const glm::vec3> waypoints);

}  // namespace content
