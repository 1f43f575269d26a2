#pragma once
// The guide line on the map: a straight line from the player to the current objective, flat at a
// height above everything in a level, on a layer only the map cameras see.
#include "engine/core/object.h"

namespace sky {
class LineRenderer;
}

class CreateTargetLineOnMap : public sky::Component {
    SKY_COMPONENT(CreateTargetLineOnMap)
public:
    /// The line renderer on this object (found on activation).
    sky::Ref<sky::LineRenderer> lineRenderer;
    /// The line's start (the active plane) and end (the objective).
    sky::Ref<sky::Object> player;
    sky::Ref<sky::Object> Target;
    /// Height the line lies at, world units.
    float lineHeight = 1000.0f;

    void onActivate() override;
    void onFrame() override;
    void describe(sky::Describer& d) override;
};
