#pragma once
// The chase camera: follows a target from behind at a distance, turns with the target's
// orientation with damping, orbits and zooms under the pointer, and pulls in when something
// comes between the target and the camera.
#include <cstdint>

#include "engine/core/object.h"

class AirCraftCam : public sky::Component {
    SKY_COMPONENT(AirCraftCam)
public:
    /// What the camera follows (when unset: the object tagged "Player").
    sky::Ref<sky::Object> target;
    /// Height above the target's origin the camera aims at.
    float targetHeight = 1.7f;
    /// Starting distance.
    float distance = 12.0f;
    /// Keep turning behind the target all the time.
    bool lockToRearOfTarget = true;
    /// Gap kept in front of an obstructing collider.
    float offsetFromWall = 2.0f;
    /// Layers that can obstruct the view.
    std::uint32_t collisionLayers = 0xffffffffu;
    float maxDistance = 20.0f;
    float minDistance = 0.6f;
    /// Zoom speed of the scroll axis.
    float zoomRate = 40.0f;
    /// Rate at which the distance approaches its goal.
    float zoomDampening = 5.0f;
    /// Orbit speeds of the pointer axes.
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    /// Rate at which the camera turns toward the target's orientation.
    float rotationDampening = 3.0f;
    bool allowMouseInputX = true;
    bool allowMouseInputY = true;

    /// Camera yaw, pitch and roll, degrees.
    float xDeg = 0.0f;
    float yDeg = 0.0f;
    float zDeg = 0.0f;
    float desiredDistance = 12.0f;
    float correctedDistance = 12.0f;
    float currentDistance = 12.0f;
    /// Turn behind the target this frame.
    bool rotateBehind = false;

    /// Moves the angles a step toward the target's orientation.
    void RotateBehindTarget();

    /// Takes up the camera's own angles and the starting distance (each time the camera is switched on).
    void onActivate() override;
    void onFrame() override;
    void onAfterFrame() override;
    void describe(sky::Describer& d) override;

private:
    /// Distance from `aim` to the first obstruction toward `wanted` that is not part of the target;
    /// false when the view is clear.
    bool obstruction(glm::vec3 aim, glm::vec3 wanted, float& hitDistance) const;
};
