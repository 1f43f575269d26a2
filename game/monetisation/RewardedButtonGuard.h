#pragma once
// On a rewarded-ad button: the button is usable only if a rewarded ad was ready when its panel
// first came up, so the player is not offered a reward that cannot be shown (or when no rewarded
// placement is configured: then the reward comes without an ad).
#include "engine/core/component.h"

class RewardedButtonGuard : public sky::Component {
    SKY_COMPONENT(RewardedButtonGuard)
public:
    void onStart() override;
};
