#pragma once
// On the level-failed and level-complete panels: the full-screen pair of banners while the panel is up.
#include "game/monetisation/FullScreenBanners.h"

class FailCompletePanelADs : public FullScreenBanners {
    SKY_COMPONENT(FailCompletePanelADs)
};
