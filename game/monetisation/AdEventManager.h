#pragma once
// On a panel that carries the slot-0 banner: the banner shows while the panel is up.
#include "engine/core/component.h"

class AdEventManager : public sky::Component {
    SKY_COMPONENT(AdEventManager)
public:
    /// The banner slot this panel carries.
    int bannerSlot = 0;

    void onActivate() override;
    void onDeactivate() override;
    void describe(sky::Describer& d) override;
};
