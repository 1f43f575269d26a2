#pragma once
// CarController: a four-wheeled car on the engine's wheel colliders. The front wheels steer, all
// four drive and brake. It reads the pedals and the steering of its controls canvas each physics
// step while enabled; disabled, it stands with its brakes on. StopVehicle() brings it to rest.
#include <vector>

#include "engine/core/object.h"

namespace sky {

class CarControls;
class RigidBody;
class WheelCollider;

class CarController : public Component {
    SKY_COMPONENT(CarController)
public:
    /// Front left, front right, rear left, rear right.
    std::vector<Ref<WheelCollider>> wheels;
    /// The tyres drawn on the wheels (parallel to wheels; may be empty).
    std::vector<Ref<Object>> wheelModels;
    /// The pedals and steering it obeys.
    Ref<CarControls> controls;
    /// Drive torque on each wheel at full gas, N·m.
    float maxMotorTorque = 900.0f;
    /// Brake torque on each wheel at full brake, N·m.
    float maxBrakeTorque = 3000.0f;
    /// Steering lock of the front wheels at a standstill, degrees.
    float maxSteerAngle = 32.0f;
    /// The lock shrinks to this fraction of maxSteerAngle at top speed (steady at speed).
    float steerAtTopSpeed = 0.35f;
    /// How fast the front wheels turn to the asked lock, degrees/s.
    float steerRate = 120.0f;
    /// Forward speed above which the gas gives no more torque, units/s.
    float topSpeed = 22.0f;
    /// Reverse speed limit, units/s.
    float reverseSpeed = 5.0f;
    /// Below this forward speed the brake pedal reverses, units/s.
    float reverseBelow = 0.5f;
    /// Tipped past this angle from upright (degrees: on its side is 90, on its roof 180) and
    /// slower than tippedSpeed for rightAfterSeconds while driven, the car is put back on its
    /// wheels: no pedal can move a car on its roof.
    float tippedAngle = 70.0f;
    float tippedSpeed = 1.0f;
    float rightAfterSeconds = 3.0f;
    /// How far above where it lay the righted car is set down, units.
    float rightingLift = 0.6f;

    /// Brakes hard and takes the car's motion away (it stands still this step).
    void StopVehicle();
    /// Forward speed along the car's nose, units/s (negative reversing).
    float forwardSpeed() const;
    /// The front wheels' current steering angle, degrees.
    float steerAngle() const { return steer_; }
    /// True when the car leans past tippedAngle (on its side or roof).
    bool tipped() const;
    /// Puts the car upright where it lies, its nose the way it pointed, rightingLift higher and at
    /// rest.
    void PutBackOnWheels();

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void describe(Describer& d) override;

private:
    void park();
    RigidBody* body_ = nullptr;
    float steer_ = 0.0f;
    float tippedFor_ = 0.0f;  // seconds tipped and at rest
};

}  // namespace sky
