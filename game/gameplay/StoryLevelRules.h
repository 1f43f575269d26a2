#pragma once
// What one story level does beyond its start, landing zone and landing path: content fills one
// per row of the story table (GameManager::storyLevelRules), and every behaviour that differs by
// level reads it, never the level's index. Each of the level's objects is its own reference and,
// where the row names one, also a GameManager field, so scripts keep reaching it by that name.
#include <vector>

#include "engine/core/object.h"

class GameManager;

/// What waits at the landing zone of a rescue level (the approach warning and the arrival say so).
enum class RescueTarget { None, Man, CrashedPlane };

/// One of the level's objects: its own reference, and the GameManager field that names it when
/// the level has one (read first, so a script or test that replaces the named object is obeyed).
struct StoryObject {
    sky::Ref<sky::Object> GameManager::*field = nullptr;
    sky::Ref<sky::Object> own;
    sky::Object* get(const GameManager& gm) const;
    explicit operator bool() const { return field || own; }
};

struct StoryLevelRules {
    /// Walks to the plane at the set-up and off along the zone's waypoints on arrival.
    StoryObject passenger;
    bool passengerGroup = false;  // every child of the passenger walks too
    /// The ring course: shown at the set-up, the guidance leads through it, every ring is needed.
    StoryObject rings;
    /// The jet to follow: shown at the set-up, the guidance follows it, it must stay in range.
    StoryObject escort;
    /// Shown at the set-up (traffic, the rescue target) and hidden at it (a package loaded).
    std::vector<StoryObject> shownAtSetup{};
    StoryObject hiddenAtSetup;
    /// The runway episode: the zone is busy until this plane has rolled clear.
    StoryObject runwayPlane;
    /// The time limit in seconds: the named GameManager field when there is one (a script may
    /// change it), else timeLimit; 0: none.
    float GameManager::*timeLimitField = nullptr;
    float timeLimit = 0.0f;
    /// The landing gear fails this many seconds into the flight (0: never) and the landing is on
    /// the water zone; the planes at these selection indices are not offered for it.
    float gearFailureSeconds = 0.0f;
    std::vector<int> planesNotOffered{};
    RescueTarget rescue = RescueTarget::None;
    /// The tutorial: the marker's instructions are given in flight, the hand shows the controls.
    bool tutorial = false;
    /// The level's own star: its slot in the shared record (its sibling index under StarsInEnv);
    /// -1: none. Taken once for ever, it counts as taken on every later flight of the level.
    int starSlot = -1;

    bool gearFailure() const { return gearFailureSeconds > 0.0f; }
    /// The zone's map marker waits for the set-up (it is off until the level is flown).
    bool zoneMarkedAtSetup() const { return gearFailure() || rescue != RescueTarget::None; }
    float secondsAllowed(const GameManager& gm) const;
};
