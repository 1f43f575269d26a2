#pragma once
// The camera of a paused replay: it takes the main camera where the game left it, flies it by the
// keys and the mouse, and puts it back exactly on resume (the camera is part of the run's state).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"

namespace sky {
class Input;
class Object;
class World;
}  // namespace sky

namespace app {

class FreeCamera {
public:
    /// Metres per second at full stick, and degrees per unit of mouse axis.
    float speed = 60.0f;
    float turn = 2.0f;

    /// Takes the world's main camera (nothing when it has none).
    void take(sky::World& world);
    /// One frame of flight: arrows/WASD move, R/F (the throttle) climb and sink, the mouse turns.
    void fly(const sky::Input& input, float dt);
    /// Puts the camera back where it was taken.
    void giveBack();

private:
    sky::Ref<sky::Object> camera_;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float yaw_ = 0.0f, pitch_ = 0.0f;
};

}  // namespace app
