#pragma once
// Keeps a map camera, or a marker such as the destination sign, over a moving object: the
// horizontal position at the follower's own height, and optionally the heading.
#include "engine/core/object.h"

class FollowPlayerCustomMap : public sky::Component {
    SKY_COMPONENT(FollowPlayerCustomMap)
public:
    /// The object followed.
    sky::Ref<sky::Object> Player;
    /// When clear, Player is taken from GameManager.activePlayer twice a second.
    bool getPlayerManually = false;
    bool followPosition = true;
    bool followRotation = false;
    /// Seconds since Player was last refreshed.
    float delay = 0.0f;

    void onFrame() override;
    void describe(sky::Describer& d) override;
};
