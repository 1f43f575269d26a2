#pragma once
// An AI plane (a quick-level racer or the landing copy) meeting the water or the finish: one skim
// splash under it on the first water entry; at the finish it tells the game a racer got there.
#include "engine/core/object.h"

class CollisionWithWaterDummyPlane : public sky::Component {
    SKY_COMPONENT(CollisionWithWaterDummyPlane)
public:
    void onTriggerEnter(sky::Collider& other) override;
    void describe(sky::Describer& d) override;

private:
    bool runOnce = false;
};
