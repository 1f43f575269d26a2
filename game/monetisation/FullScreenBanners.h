#pragma once
// What the full-screen panels share: the pair of banners (slots 2 and 3) shows while the panel is
// up, and every banner goes when it closes. FailCompletePanelADs and InstructionAd are this.
#include "engine/core/component.h"

class FullScreenBanners : public sky::Component {
public:
    /// The two banner slots shown together on full-screen panels.
    int firstSlot = 2;
    int secondSlot = 3;

    void onActivate() override;
    void onDeactivate() override;
    void describe(sky::Describer& d) override;
};
