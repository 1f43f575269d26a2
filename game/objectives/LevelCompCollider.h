#pragma once
// The landing zone of a story level. Here only the flag the range checks read: the zone has given
// its speed warning, so the player is on the landing approach.
#include "engine/core/object.h"

class LevelCompCollider : public sky::Component {
    SKY_COMPONENT(LevelCompCollider)
public:
    bool showSpeedReduceWarning = false;
    void describe(sky::Describer& d) override { d.field("showSpeedReduceWarning", showSpeedReduceWarning); }
};
