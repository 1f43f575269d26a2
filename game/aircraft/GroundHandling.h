#pragma once
// GroundHandling: a plane on its wheels handles like one. Below take-off speed the stick steers
// the nose wheels (less the faster the plane rolls) instead of banking the plane on its gear: the
// wings are held level against the aileron torque, as a real gear's stance holds them.
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/wheel_collider.h"

namespace sky {
class RigidBody;
}
class AeroplaneController;

class GroundHandling : public sky::Component {
    SKY_COMPONENT(GroundHandling)
public:
    /// The wheels the stick steers (the nose or tail wheel).
    std::vector<sky::Ref<sky::WheelCollider>> steeredWheels;
    /// Steering angle at full stick at a standstill, degrees; it falls off with speed.
    float maxSteerAngle = 30.0f;
    /// Forward speed (units/s) at which the steering has halved.
    float steerHalfSpeed = 8.0f;
    /// How firmly the gear holds the wings level: torque per radian of bank, and per rad/s of
    /// roll rate, both as multiples of the plane's roll effect.
    float levelStiffness = 4.0f;
    float levelDamping = 1.0f;

    void onCreate() override;
    void onPhysicsStep() override;
    void describe(sky::Describer& d) override;

private:
    // On the same object, which outlives this component.
    AeroplaneController* plane_ = nullptr;
    sky::RigidBody* body_ = nullptr;
};
