#pragma once
// The ten quick-level courses, one row each: where the plane starts (on the runway or held in the
// air), the rings in flying order, the finish, where the racers line up, the landing path after the
// finish and its camera shot. A designer changes a course in its row of quick_courses.cpp; the
// level's rules (plane, power, racers' speed, timer) are the game's own (QuickLevelRules.h).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/world.h"

class GameManager;

namespace content {

struct QuickCourse {
    std::string name;                 // what the course is, for designers and the cut-scene
    bool onRunway;                    // the plane starts at the runway's start (else held at `start`)
    glm::vec3 start;                  // the held start in the air (unused on the runway)
    float heading;                    // degrees (0 north, 90 east) the held plane faces
    std::vector<glm::vec3> rings;     // in flying order
    glm::vec3 finish;
    std::vector<glm::vec2> racers;    // racer starts beside the plane: (metres right, metres ahead)
    std::vector<glm::vec3> landing;   // the landing copy's path from the finish; empty: no landing
    float landingPadDown = 0.0f, landingYaw = 0.0f;  // the landing shot (framing camera)
};

/// The rows, quick level 0 to 9.
const std::vector<QuickCourse>& quickCourses();

/// Designer numbers shared by the courses (metres, seconds).
struct QuickLooks {
    float racerLaneSpread = 40.0f;   // racers pass the rings this far to the side (a lane further per pair)
    float racerFinishSqueeze = 0.1f;  // and come in through the finish at this part of it
    float racerRunOut = 800.0f;      // a racer's path goes on this far past the finish
    float cutSceneShot = 2.5f;       // seconds of each shot of a course's cut-scene
    float cutSceneBlend = 1.2f;      // seconds of blending into the second shot
    int cutScenes = 5;               // quick levels 0 .. cutScenes - 1 open with a cut-scene
};
inline constexpr QuickLooks kQuickLooks{};

/// The courses under smallLevelsParent (each with JetPos, its rings, the finish, OpponentPos,
/// RacePath, LandingPath), their cut-scenes (smallLevelCutScenes), the hand hint and the timer
/// box of the HUD, the throttle slider's binding and what the quick levels hide.
void buildQuickLevels(sky::World& world, GameManager& gm);

}  // namespace content
