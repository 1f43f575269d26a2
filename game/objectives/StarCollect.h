#pragma once
// An environment star (a child of GameManager.StarsInEnv; its sibling index is its slot in the
// shared record file). Taken once for ever: fireworks in front of the camera, the star counters
// and the saved flag; a star saved as taken is hidden at every later scene start.
#include "engine/core/object.h"

class StarCollect : public sky::Component {
    SKY_COMPONENT(StarCollect)
public:
    /// Where the fireworks burst, in front of the camera (local units along its z axis).
    static constexpr float kFireworksAhead = 6.5f;

    void onStart() override;
    void onTriggerEnter(sky::Collider& other) override;
    void describe(sky::Describer& d) override;
    /// Its slot in the record: its sibling index at the scene's start (a star taken before it
    /// leaves StarsInEnv and would shift it).
    int slot() const { return slot_; }

private:
    void fireworks();
    bool playOnce = false;
    bool loggedNoFireworks_ = false;
    int slot_ = -1;
};
