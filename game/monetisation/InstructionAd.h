#pragma once
// On the instruction panel: the full-screen pair of banners (slots 2 and 3) shows while the
// panel is up, and every banner goes when it closes.
#include "engine/core/component.h"

class InstructionAd : public sky::Component {
    SKY_COMPONENT(InstructionAd)
public:
    /// The two banner slots shown together on full-screen panels.
    int firstSlot = 2;
    int secondSlot = 3;

    void onActivate() override;
    void onDeactivate() override;
    void describe(sky::Describer& d) override;
};
