#pragma once
// CarCamera: a camera rig that follows a given car from behind and above, easing after it and
// looking at it. The rig's child "Camera" carries the lens.
#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace sky {

class CarController;

class CarCamera : public Component {
    SKY_COMPONENT(CarCamera)
public:
    /// The car followed (none: the rig stays where it is).
    Ref<CarController> target;
    /// Behind the car and above it, units.
    float distance = 7.5f;
    float height = 3.0f;
    /// The point looked at, above the car's origin, units.
    float lookHeight = 1.0f;
    /// How quickly the rig closes on its place behind the car, 1/s.
    float followRate = 5.0f;

    /// Puts the rig in its place behind the car at once.
    void snap();

    void onActivate() override;
    void onAfterFrame() override;
    void describe(Describer& d) override;

private:
    glm::vec3 place() const;
};

}  // namespace sky
