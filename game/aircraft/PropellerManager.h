#pragma once
// The engine of a plane: the engine button is held about 3 s while the propeller spins up in
// half-second steps; a press on a running engine stops it. It swaps the solid and blurred propeller
// models, sets the engine sound's volume, parks a slow plane whose engine is off, and makes its
// plane GameManager's active jet shortly after the plane is activated.
#include <vector>

#include "engine/core/object.h"

namespace sky {
class Renderer;
class RigidBody;
}  // namespace sky

class AeroplaneController;

class PropellerManager : public sky::Component {
    SKY_COMPONENT(PropellerManager)
public:
    // Propeller turn per frame (degrees) at which the engine counts as running.
    static constexpr int kRunningSpeed = 30;
    // The spin-up and run-down change the speed by this much every half second.
    static constexpr int kSpeedStep = 5;
    static constexpr float kStepSeconds = 0.5f;
    // Slider value that counts as an open throttle.
    static constexpr float kOpenThrottle = 0.025f;
    // Speed below which a plane with a closed throttle or a stopped engine is parked.
    static constexpr float kParkSpeed = 5.0f;

    std::vector<sky::Ref<sky::Object>> propellerNormal;
    std::vector<sky::Ref<sky::Object>> propellerBlur;
    bool isPropellerChild = false;
    int speed = 1;
    bool startRotation = false;
    bool endRotation = false;
    float delay = 0.0f;
    bool level1InsCheck = false;

    void OnEngineStartPointerDown();
    void OnEngineStartPointerUp();
    /// Starts the engine without the button (speed 35); the next frame completes the start.
    void StartPlaneExternally();
    /// Advances the current level's instructions.
    void showNextIns();

    void onStart() override;
    void onActivate() override;
    void onFrame() override;
    void describe(sky::Describer& d) override;

private:
    sky::Renderer* rendererOf(sky::Object* o) const;
    void showBlur(bool blur);
    void turnPropellers();
    void setEngineSmoke(bool on);
    float planeSpeed() const;
    sky::Sequence becomeActiveJet();
    sky::Sequence stickHintWhenRolling();
};
