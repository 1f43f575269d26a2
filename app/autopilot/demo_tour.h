#pragma once
// The window's demo of a story start: the built-in pilot walks the pilot to the nearest parked
// plane, then to the car, gets in and drives it to the runway. Each step waits for the last one
// (the autopilot off again) and uses only the player's controls.
#include "engine/core/system.h"

namespace sky {
class World;
}

namespace app {

class Autopilot;

class DemoTour : public sky::WorldSystem {
public:
    DemoTour(sky::World& world, Autopilot& pilot) : world_(world), pilot_(pilot) {}
    /// Seconds the pilot stands beside the plane before walking on.
    float pauseAtPlane = 3.0f;
    void beginFrame() override;

private:
    enum class Step { ToPlane, AtPlane, ToCar, Boarding, Driving, Done };
    sky::World& world_;
    Autopilot& pilot_;
    Step step_ = Step::ToPlane;
    double since_ = 0.0;
};

}  // namespace app
