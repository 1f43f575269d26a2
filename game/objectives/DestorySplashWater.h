#pragma once
// On the looping water skim: removes it when the plane leaves the water landing zone.
#include "engine/core/object.h"

class DestorySplashWater : public sky::Component {
    SKY_COMPONENT(DestorySplashWater)
public:
    void DestoryThis();
    void describe(sky::Describer& d) override { d.op("DestoryThis", &DestorySplashWater::DestoryThis); }
};
