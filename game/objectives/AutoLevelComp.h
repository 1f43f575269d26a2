#pragma once
// The auto-landing trigger of a story level: the player's plane flying in starts the landing
// cinematic (GameManager.spawnDummyPlaneForLanding) and the trigger goes.
#include "engine/core/object.h"

class AutoLevelComp : public sky::Component {
    SKY_COMPONENT(AutoLevelComp)
public:
    void onTriggerEnter(sky::Collider& other) override;
};
