#pragma once
// The escort jet's range check: the jet takes off when the player comes near and fails the level
// when the player falls too far behind before the landing approach.
#include "engine/core/object.h"

class DistanceChecker : public sky::Component {
    SKY_COMPONENT(DistanceChecker)
public:
    /// Farther than this (units) before the landing approach fails the level.
    static constexpr float kMaxRange = 320.0f;
    /// Closer than this (units) starts the jet's flight.
    static constexpr float kTakeOffRange = 30.0f;
    /// The jet's speed along its path when it takes off (units/s).
    static constexpr float kTakeOffSpeed = 12.0f;
    /// Seconds between the range failure and the failure panel.
    static constexpr float kFailDelay = 2.0f;

    /// The plane escorted (set by the mission set-up to the active plane).
    sky::Ref<sky::Object> Target;

    void delayForLevelFaild();
    /// Points the check at a plane (what the mission set-up does; scripts use it too).
    void SetTarget(sky::Ref<sky::Object> target) { Target = target; }

    void onFrame() override;
    void describe(sky::Describer& d) override;

private:
    bool onLandingApproach() const;
    bool runOnce = false;
    float dis = 0.0f;
};
