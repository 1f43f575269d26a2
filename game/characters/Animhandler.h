#pragma once
// Sits on each character model of the pilot, beside its animator. The car animations call its
// operations at chosen moments: the door opens and closes with its sound, the pilot slides onto the
// seat or out to the door point, and the pilot switches between driving and walking.
#include "engine/core/object.h"
#include "engine/core/sequence.h"

class Animhandler : public sky::Component {
    SKY_COMPONENT(Animhandler)
public:
    /// Nearer than this to its goal a slide snaps onto it (units).
    static constexpr float kSnapDistance = 0.1f;
    /// A slide's step per frame, in fixed physics steps' length (2: 0.04 units with 0.02 s steps).
    static constexpr float kStepsPerFrame = 2.0f;
    /// How far toward the seat's rotation the pilot turns per frame of the slide in.
    static constexpr float kTurnFactor = 0.03f;

    /// The model's shoulders, each with an arm IK solver.
    sky::Ref<sky::Object> leftShoulder;
    sky::Ref<sky::Object> rightShoulder;

    void OpenCarDoor();
    void CloseCarDoor();
    /// Starts the slide onto the seat.
    void rotateAndTranslatePlayer();
    /// Starts the slide out to the door point, which ends on foot.
    void rotateAndTranslatePlayer2();
    /// Driving: hands on the wheel, the car's camera and controls.
    void ActivateIK();
    /// Walking again: the pilot's own camera, controls and physics.
    void Activate3rdPersonPlayer();
    /// An animation hook without effect.
    void delayForAnimator() {}

    sky::Sequence transformPlayer();
    sky::Sequence transformPlayer2();

    void describe(sky::Describer& d) override;
};
