#pragma once
// The player's controls of a plane: each physics step the on-screen joystick becomes a desired bank
// and pitch, the throttle slider the throttle (0 while the engine is off), and both go to Move().
#include "engine/core/object.h"

class AeroplaneController;

class AeroplaneUserControl4Axis : public sky::Component {
    SKY_COMPONENT(AeroplaneUserControl4Axis)
public:
    float maxRollAngle = 80.0f;   // degrees asked for at full sideways deflection
    float maxPitchAngle = 80.0f;  // degrees asked for at full vertical deflection
    // The pitch is steered from where the nose will be this many seconds on at its present rate,
    // so a full stick eases off before the limit instead of swinging the nose past the vertical.
    float pitchLeadTime = 0.0f;
    sky::Ref<AeroplaneController> m_Aeroplane;
    float m_Throttle = 0.0f;
    float throttleModifiedVal = 0.0f;
    float m_Yaw = 0.0f;
    bool m_AirBrakes = false;

    void onCreate() override;
    void onPhysicsStep() override;
    void describe(sky::Describer& d) override;

    /// Nose-down turn rate of the plane (radians per second, the sign of PitchAngle).
    float pitchRate() const;
    /// The joystick as errors toward the attitude it asks for (radians in, inputs in [-1, 1] out).
    static float attitudeError(float axis, float maxAngleDegrees, float currentRadians);
};
