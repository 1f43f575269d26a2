#pragma once
// The runway level's landing zone: busy (its own red paint and siren) until the runway plane has
// rolled clear, then its cleared look shows. Content sets the look, so the game reaches it by
// reference rather than by the zone's child order.
#include "engine/core/object.h"

class RunwayZone : public sky::Component {
    SKY_COMPONENT(RunwayZone)
public:
    /// The green paint shown once the runway is clear; the approach gate sits under it.
    sky::Ref<sky::Object> clearedLook;

    void describe(sky::Describer& d) override;
};
