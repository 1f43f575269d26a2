#pragma once
// Flies an AI plane along a path each physics step (the landing copy, quick-level racers, escort
// jets): position and heading from the path, the roll held at -90 degrees for the AI models'
// child rotations. An escort jet given `fly` (with `isF16`) speeds up by 2 every 0.1 s up to 56.
// With `circleRadius` set, a plane that reaches the end of a path it stops at flies on round a
// level circle from there instead of hanging still in the air (the racers after the finish).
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
    /// Radius of the circle flown past the end of a stopping path (units); 0: rest at the end.
    float circleRadius = 0.0f;

    void onStart() override;
    void onPhysicsStep() override;
    void describe(sky::Describer& d) override;

private:
    void onPathChanged();
    void circlePastEnd(const sky::SplineCurve& path);
    float distanceTravelled = 0.0f;
    float time = 0.0f;
    bool loggedEmpty_ = false;
};
