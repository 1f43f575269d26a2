#pragma once
// The parts of a plane's scene object that the game reaches into, set in content: on a flyable
// plane (PlaneParts) and on a display / AI model (PlaneModelParts).
#include <vector>

#include "engine/core/object.h"

/// On a flyable plane.
class PlaneParts : public sky::Component {
    SKY_COMPONENT(PlaneParts)
public:
    sky::Ref<sky::Object> model;      // the model pieces, the debris of a crash ("Model")
    sky::Ref<sky::Object> colliders;  // the intact plane's collision boxes ("Colliders")
    sky::Ref<sky::Object> lights;     // its navigation lamps are the children ("Lights")
    sky::Ref<sky::Object> holder;     // what a held quick-level start moves and puts back ("Parent")

    void describe(sky::Describer& d) override;
};

/// On a display / AI model of a plane.
class PlaneModelParts : public sky::Component {
    SKY_COMPONENT(PlaneModelParts)
public:
    sky::Ref<sky::Object> model;   // both poses ("Model"): what the framing camera follows
    sky::Ref<sky::Object> flying;  // the pose in flight (gear up)
    sky::Ref<sky::Object> parked;  // the pose standing (gear down)
    std::vector<sky::Ref<sky::Object>> parkedProps;  // shown only while it stands (chocks, cones)

    /// Shows the flying pose and hides what only a parked plane has.
    void showFlying();

    void describe(sky::Describer& d) override;
};
