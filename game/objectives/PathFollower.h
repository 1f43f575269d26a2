#pragma once
// Flies an AI plane along a path each physics step (the landing copy, quick-level racers, escort
// jets): position and heading from the path, the roll held at -90 degrees for the AI models'
// child rotations. An escort jet given `fly` (with `isF16`) speeds up by 2 every 0.1 s up to 56.
#include "engine/core/object.h"
#include "platform/path/spline.h"

class PathFollower : public sky::Component {
    SKY_COMPONENT(PathFollower)
public:
    /// The acceleration stops once the speed passes this (units/s).
    static constexpr float kTopSpeed = 54.0f;
    /// Speed gained per acceleration step (units/s) and seconds between steps.
    static constexpr float kSpeedStep = 2.0f;
    static constexpr float kStepSeconds = 0.1f;
    /// Roll the plane's root is held at, degrees.
    static constexpr float kHeldRoll = -90.0f;

    sky::Ref<sky::Spline> pathSource;
    sky::PathEnd endBehaviour = sky::PathEnd::Loop;
    float speed = 5.0f;
    bool isF16 = false;
    bool fly = false;

    void onStart() override;
    void onPhysicsStep() override;
    void describe(sky::Describer& d) override;

private:
    void onPathChanged();
    float distanceTravelled = 0.0f;
    float time = 0.0f;
    bool loggedEmpty_ = false;
};
