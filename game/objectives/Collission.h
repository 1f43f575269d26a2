#pragma once
// What a contact of the player's plane means: a crash against an obstacle or the water, the
// allowed water skim of the water landing, or a ring or the finish of a quick level. Sits on the
// plane's root beside AeroplaneController and RotateParts.
#include "engine/core/object.h"
#include "engine/core/template.h"

class AeroplaneController;

class Collission : public sky::Component {
    SKY_COMPONENT(Collission)
public:
    /// Seconds between a water crash and the explosion.
    static constexpr float kWaterCrashDelay = 0.4f;

    /// This plane's take-off speed (units/s): slower contacts with the gear down are harmless.
    int takeOffSpeed = 0;
    /// A contact has been judged; the water landing zone clears it when the plane leaves it.
    bool runOnce = false;
    /// The body (not the wheels) resting on the ground tilted more than this many degrees from
    /// upright, on its side or on its back, is a crash: such a plane can never fly again.
    float crashTiltAngle = 60.0f;

    /// Passes one quick-level ring: shows the next sibling, hides this one, sounds and counts it.
    void CheckPointFunc(sky::Ref<sky::Object> go);
    /// The delayed explosion of a water crash.
    void delay();

    void onStart() override;
    void onCollisionEnter(const sky::Collision& c) override;
    void onCollisionStay(const sky::Collision& c) override;
    void onTriggerEnter(sky::Collider& other) override;
    void describe(sky::Describer& d) override;

private:
    void waterPlacement(const sky::Template& tpl);
    bool restingUpsideDown(const sky::Object& other) const;
    void obstacleCrash();

    sky::Ref<AeroplaneController> aeroplaneController;
    bool loggedNoParent_ = false;
};
