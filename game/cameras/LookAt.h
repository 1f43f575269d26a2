#pragma once
// Pointers: this object looks at a fixed target, and/or another object turns about the vertical
// toward the player's plane (a sign board that always faces the pilot).
#include "engine/core/object.h"

class LookAt : public sky::Component {
    SKY_COMPONENT(LookAt)
public:
    /// When set, this object looks at it.
    sky::Ref<sky::Object> target;
    /// Take `player` from GameManager.activeJet while it is unset.
    bool lookTowardsAirPlane = false;
    /// The object to face.
    sky::Ref<sky::Object> player;
    /// The object turned toward `player`.
    sky::Ref<sky::Object> myLookAtTarget;

    void onFrame() override;
    void describe(sky::Describer& d) override;
};
