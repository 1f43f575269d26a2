#pragma once
// The flyable planes, one row each: what the flight model, the rigid body, the gear and the crash
// are tuned to. Index = plane number (Planes[], planesDummy[], --plane N).
#include <array>
#include <string_view>

namespace content {

struct PlaneTuning {
    std::string_view name;
    // Rigid body.
    float mass;
    float drag;          // 1/s at rest; grows by dragIncrease per unit of speed
    float angularDrag;   // per unit of forward speed
    // Flight model.
    int takeOffSpeed;    // units/s (the speed readout shows 8x)
    float speedMulitplier;
    float maxEnginePower;
    float rollEffect;
    float pitchEffect;
    float yawEffect;
    float aerodynamicEffect;
    float dragIncrease;
    // Parts.
    bool retractableGear;
    float wheelRollingResistance;  // fraction of the load: the ground roll's braking
    float ragDollExplosionForce;   // impulse on the thrown-out pilot
    float jetExplosionForce;       // upward impulse on the fuselage debris
};

inline constexpr int kPlaneCount = 5;

/// The tuning rows, indices 0-4.
const std::array<PlaneTuning, kPlaneCount>& planeTunings();

}  // namespace content
