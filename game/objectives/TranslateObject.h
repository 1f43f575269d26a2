#pragma once
// Walks a departing passenger straight to a target object and hides it there.
#include "engine/core/object.h"

class TranslateObject : public sky::Component {
    SKY_COMPONENT(TranslateObject)
public:
    /// Within this distance (units) of the target the passenger is hidden.
    static constexpr float kArriveDistance = 0.1f;
    /// Most degrees the passenger turns per frame.
    static constexpr float kTurnPerFrame = 4.0f;

    /// `speed`: walking speed, units per second.
    explicit TranslateObject(float speed = 1.0f) : speed(speed) {}

    bool translate = false;
    sky::Ref<sky::Object> target;

    void onFrame() override;
    void describe(sky::Describer& d) override;

private:
    float speed;
};
