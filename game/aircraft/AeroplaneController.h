#pragma once
// The flight model of a flyable plane: once per physics step Move() turns the player's inputs into
// forces and torques on the plane's rigid body, then applies the game's rules for it (runway and
// water probes, gravity in fast flight, touchdown judged as landing or crash, the exit button).
//
// The model is arcade-like: above a forward speed of 20 in the air gravity is off and there is no
// lift; lift exists only on the runway at take-off speed, driven by the stick, to get off the ground.
// Signs: positive pitch input pushes the nose down, positive roll rolls right, positive yaw turns
// right; PitchAngle is positive with the nose below the horizon, RollAngle when banked right.
#include "engine/core/object.h"

namespace sky {
class RigidBody;
}

class AeroplaneController : public sky::Component {
    SKY_COMPONENT(AeroplaneController)
public:
    // Forward speed below which gravity acts even in the air.
    static constexpr float kGravityOffSpeed = 20.0f;
    // Length of the runway and water probes below groundRayCaster.
    static constexpr float kProbeLength = 4.0f;
    // The altitude ray starts this far below the plane.
    static constexpr float kAltitudeRayDrop = 10.0f;
    // The exit button shows at or below this speed on the ground.
    static constexpr float kExitSpeed = 5.0f;
    // Motor torque every wheel gets before the first step, so a parked plane rolls freely.
    static constexpr float kWheelMotorTorque = 0.18f;

    // ---- tuning (set per plane in content) --------------------------------------------------
    float m_MaxEnginePower = 40.0f;
    float m_RollEffect = 1.0f;
    float m_PitchEffect = 1.0f;
    float m_YawEffect = 0.2f;
    float m_AerodynamicEffect = 0.02f;
    float m_AirBrakesEffect = 3.0f;
    float m_ThrottleChangeSpeed = 0.3f;
    float m_DragIncreaseFactor = 0.001f;
    int takeOffSpeed = 0;
    float speedMulitplier = 1.0f;

    // ---- scene references -------------------------------------------------------------------
    sky::Ref<sky::Object> groundRayCaster;
    sky::Ref<sky::Object> playerSpawnPos;
    sky::Ref<sky::Object> Trails;
    sky::Ref<sky::Object> engineSmoke;
    sky::Ref<sky::Object> blackSmoke;

    // ---- flight state -----------------------------------------------------------------------
    float RollInput = 0.0f;
    float PitchInput = 0.0f;
    float YawInput = 0.0f;
    float ThrottleInput = 0.0f;
    bool AirBrakes = false;
    float Throttle = 0.0f;
    float EnginePower = 0.0f;
    float ForwardSpeed = 0.0f;
    float RollAngle = 0.0f;   // radians
    float PitchAngle = 0.0f;  // radians
    float Altitude = 0.0f;
    float MaxEnginePower() const { return m_MaxEnginePower; }
    void setMaxEnginePower(float p) { m_MaxEnginePower = p; }

    // ---- game flags -------------------------------------------------------------------------
    bool isOnGround = false;
    bool FirstLevelInsCheck = false;
    bool level5BoolCheck = false;

    /// One physics step of the plane (inputs clamped to [-1, 1]).
    void Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes);
    /// Speed of the rigid body (units/s); 0 without one.
    float airPlaneSpeed() const;
    /// The runway and water probes: a 4-unit ray down from groundRayCaster hits "Ground" / "Water".
    bool isOnrunWay() const;
    bool isOnWater() const;
    void Level5Check();
    void Delayy();
    /// Story level index 4: 10 s after take-off the gear warning, 10 s later the water landing.
    sky::Sequence showLevel5Ins(float gearFailureSeconds);
    /// Story level index 0: three more steps of the level's instructions, 5 s and then 7 s apart.
    sky::Sequence showNextIns();
    void Immobilize() { m_Immobilized = true; }
    void Reset() { m_Immobilized = false; }

    void onStart() override;
    void describe(sky::Describer& d) override;

private:
    void ClampInputs(float roll, float pitch, float yaw, float throttle, bool airBrakes);
    void CalculateRollAndPitchAngles();
    void CalculateForwardSpeed();
    void ControlThrottle();
    void CalculateDrag();
    void CaluclateAerodynamicEffect(float dt);
    void CalculateLinearForces();
    void CalculateTorque();
    void CalculateAltitude();
    void exitButton();
    void waterCrash();
    void airAndGround();
    bool probe(const char* tag) const;
    const sky::Object* objectBelow() const;
    sky::RigidBody* body();

    float m_OriginalDrag = 0.0f;
    float m_OriginalAngularDrag = 0.0f;
    float m_AeroFactor = 0.0f;
    bool m_Immobilized = false;
    bool cached_ = false;
    // Within Move: what the ground probe found. Nothing moves in the physics world during Move,
    // so its three questions (runway? water?) share one ray.
    bool stepProbed_ = false;
    const sky::Object* stepBelow_ = nullptr;
    // Reading the attitude on past the vertical (see CalculateRollAndPitchAngles).
    static constexpr float kVerticalPassCos = 0.866f;  // the nose moved less than 30 degrees
    bool pastVertical_ = false;
    glm::vec3 lastFlatForward_{0.0f, 0.0f, 1.0f};
    glm::vec3 lastNose_{0.0f, 0.0f, 1.0f};
    sky::Ref<sky::RigidBody> m_Rigidbody;
};
