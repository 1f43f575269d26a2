#pragma once
// The ten story levels, one row each: where the mission starts (marker and parked plane), where it
// lands, the landing shot, and what the level puts in the world. A designer changes a level in its
// row of story_table.cpp; buildStoryLevels turns the rows into the scene.
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "game/gameplay/StoryLevelRules.h"

class GameManager;

namespace content {

/// Who waits at the start and walks off at the destination.
enum class Passengers { None, One, Group };
/// What waits at the landing zone of a rescue level.
enum class Rescue { None, Man, CrashedPlane };

/// A leg of the escort jet's course: to `to`, weaving `weave` metres each side of the straight
/// line, a full swing every `wavelength` metres (a wider, tighter weave: less headway for the same
/// speed, so a plane that has just lifted off keeps up).
struct EscortLeg {
    glm::vec3 to;
    float weave = 70.0f;
    float wavelength = 200.0f;
};

struct StoryLevel {
    std::string task;           // the marker's label when the pilot is near
    glm::vec2 start;            // the parked plane (x, z), facing north; the pilot stands beside it
    glm::vec2 zone;             // the landing zone's centre on the ground (x, z)
    float approachHeading;      // degrees (0 north, 90 east) flown down the landing path
    /// The level's collectible star, on or just above its route (world position): the third star
    /// of the complete panel, kept under StarsInEnv after the test course's.
    glm::vec3 star{};
    float paddingDownVal, camPos1, camPos2;  // the landing shot (PlaneLandingStats row)
    Passengers passengers = Passengers::None;
    std::vector<glm::vec3> rings{};      // the ring course, in order (world positions)
    std::vector<EscortLeg> escortRoute{};  // the escort jet's course after its climb-out
    bool package = false;                // a crate beside the plane, loaded at the start
    bool runwayPlane = false;            // a plane on the landing runway, and traffic overhead
    bool waterLanding = false;           // the gear fails: the landing path ends on the water zone
    float gearFailureSeconds = 10.0f;    // ... this long into the flight
    std::vector<int> planesNotOffered{}; // plane selection indices not offered for the mission
    Rescue rescue = Rescue::None;
    float timeLimit = 0.0f;              // seconds; 0: none
    /// The numbered instructions on the marker, plain and coloured. A level with them is a
    /// tutorial: they are given at the engine start and after it.
    std::vector<std::pair<std::string, std::string>> instructions{};
    /// The GameManager fields that name the level's objects (null: the row has no such object or
    /// it has no named field), so scripts and tests reach them by the names they know.
    struct Fields {
        using Field = sky::Ref<sky::Object> GameManager::*;
        Field passenger = nullptr, rings = nullptr, escort = nullptr, package = nullptr, runwayPlane = nullptr,
              traffic = nullptr, rescue = nullptr;
        float GameManager::*timeLimit = nullptr;
    } fields{};
};

/// The rows, by level index.
const std::vector<StoryLevel>& storyLevels();
/// The number of story levels (the rows): the best-stars record has a slot for each.
inline int storyLevelCount() { return static_cast<int>(storyLevels().size()); }

/// Designer numbers shared by every level (metres, seconds, units per second).
struct StoryLooks {
    float markerFromPlane = 14.0f;     // the marker stands this far west of its plane
    float labelHeight = 7.7f;          // the marker's label stands on its sign, this high ...
    float labelSize = 1.4f;            // ... its letters this big ...
    float labelWidth = 10.0f;          // ... its lines wrapping at this width
    glm::vec2 pilotFromPlane{-8.0f, -4.0f};
    float passengerFromPlane = 8.0f;   // passengers start this far west of the plane ...
    float doorFromPlane = 2.5f;        // ... and board this far west of it
    float zoneSize = 120.0f;           // the landing zone's trigger, square, this wide
    float zoneHeight = 30.0f;
    float zoneRingRadius = 40.0f;      // the glowing ring painted on the zone
    glm::vec3 autoLandingSize{180.0f, 140.0f, 40.0f};  // the gate that starts the landing shot
    float gateBar = 3.0f;              // the gate's drawn frame: bars this thick, round its trigger
    float approachLength = 700.0f;     // the landing path starts this far before the zone ...
    float approachHeight = 80.0f;      // ... this high
    float escortAhead = 200.0f;        // the escort stands this far ahead of the plane (it takes
                                       // off as the plane passes, near its own lift-off) ...
    float escortAside = 20.0f;         // ... and this far east of its line
    float escortClimbOut = 300.0f;     // its take-off run and climb to the course
    float runwayPlaneClearRun = 220.0f; // how far the runway plane rolls off
    float roamingRadius = 900.0f;      // traffic circling the airport
    float roamingHeight = 300.0f;
    float roamingSpeed = 40.0f;
};
inline constexpr StoryLooks kStoryLooks{};

/// Markers, parked planes, zones, landing paths, passengers, rings, escorts and the level objects,
/// with every GameManager field they fill (levelStartGO, levelEndPos, playerPosNearLevels, path,
/// the level objects, the time limits) and the PlaneLandingStats rows.
void buildStoryLevels(sky::World& world, GameManager& gm, const std::vector<StoryLevel>& rows = storyLevels());

}  // namespace content
