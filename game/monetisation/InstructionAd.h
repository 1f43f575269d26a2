#pragma once
// On the instruction panel: the full-screen pair of banners while the panel is up.
#include "game/monetisation/FullScreenBanners.h"

class InstructionAd : public FullScreenBanners {
    SKY_COMPONENT(InstructionAd)
};
