#pragma once
// The pilot or the car entering water: the pilot drowns (ragdoll and splash), the car stops in a
// splash; the level fails 2 s later and the object carrying this component disappears.
#include "engine/core/object.h"

class PlayerCollision : public sky::Component {
    SKY_COMPONENT(PlayerCollision)
public:
    /// Seconds between the water and the failure panel.
    static constexpr float kFailDelay = 2.0f;
    /// Drag that stops a car in the water.
    static constexpr float kCarWaterDrag = 100.0f;

    /// `isCar`: on the car (an object two levels below the car's rigid body), not on the pilot.
    explicit PlayerCollision(bool isCar = false) : isCar(isCar) {}

    void onTriggerEnter(sky::Collider& other) override;
    void describe(sky::Describer& d) override;

private:
    bool isCar;
    bool loggedNoRagdoll_ = false;
};
