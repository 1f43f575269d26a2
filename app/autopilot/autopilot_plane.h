#pragma once
// What the built-in pilot reads off the instruments each frame (shared by the mode files).
#include <glm/glm.hpp>

#include "app/autopilot/autopilot.h"

class AeroplaneController;
class GameManager;
class RotateParts;

namespace app {

struct Autopilot::Plane {
    sky::Object* object = nullptr;
    AeroplaneController* ac = nullptr;
    GameManager* gm = nullptr;
    RotateParts* parts = nullptr;
    glm::vec3 position{0.0f}, velocity{0.0f}, forward{0.0f, 0.0f, 1.0f};
    float speed = 0.0f, forwardSpeed = 0.0f, height = 0.0f, verticalSpeed = 0.0f;
    float heading = 0.0f, track = 0.0f;  // degrees, 0 along +z, 90 along +x
    float takeOff = 0.0f;
    bool onGround = true, engine = false, destroyed = false;
};

}  // namespace app
