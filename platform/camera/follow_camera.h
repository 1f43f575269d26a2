#pragma once
// FollowCamera: a camera rig that follows an object from behind and above, easing after it and
// looking at it: the car package's camera, and the pilot's on-foot view. Its child "Camera" (or
// the rig itself) carries the lens.
#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace sky {

class FollowCamera : public Component {
    SKY_COMPONENT(FollowCamera)
public:
    /// What is followed: the pilot, or the car (none: the rig stays where it is).
    Ref<Object> target;
    /// Behind the target and above it, units.
    float distance = 7.5f;
    float height = 3.0f;
    /// The point looked at, above the target's origin, units.
    float lookHeight = 1.0f;
    /// How quickly the rig closes on its place behind the target, 1/s.
    float followRate = 5.0f;
    /// Jump into place when the rig is switched on (off: glide there from where it was put).
    bool snapOnActivate = true;

    /// Puts the rig in its place behind the target at once.
    void snap();

    void onActivate() override;
    void onAfterFrame() override;
    void describe(Describer& d) override;

private:
    glm::vec3 place() const;
};

}  // namespace sky
