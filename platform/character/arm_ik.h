#pragma once
// ArmIK: a two-bone arm solver on a shoulder. The shoulder's child 0 is the elbow joint and that
// one's child 0 the hand; the solver turns the shoulder and the elbow so the hand reaches `target`
// (as far as the arm reaches), bending the elbow toward the `elbow` hint. It runs after the frame's
// components; off, the arm returns to the pose it had when the solver was made.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"

namespace sky {

class ArmIK : public Component {
    SKY_COMPONENT(ArmIK)
public:
    /// Where the elbow should point (a hint; none: it bends the way it rests).
    Ref<Object> elbow;
    /// The grip the hand is meant for (kept for the car's seat; `target` is what is reached).
    Ref<Object> hand;
    /// What the hand reaches for.
    Ref<Object> target;

    /// Solves the pose now (called after every frame while enabled).
    void solve();

    void onCreate() override;
    void onAfterFrame() override;
    void onDeactivate() override;
    void describe(Describer& d) override;

private:
    Object* joint() const;
    Object* tip() const;
    glm::quat restShoulder_{1, 0, 0, 0};
    glm::quat restElbow_{1, 0, 0, 0};
};

}  // namespace sky
