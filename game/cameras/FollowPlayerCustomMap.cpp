/*
 * Copies the horizontal position, the heading or both from Player every frame. Unless
 * getPlayerManually is set, Player itself is refreshed from GameManager on a timer, and without a
 * GameManager the last one is kept.
 */
#include "game/cameras/FollowPlayerCustomMap.h"

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "game/gameplay/GameManager.h"

namespace {
// Seconds between two looks at who the player is now.
constexpr float kRefreshSeconds = 0.5f;
}

void FollowPlayerCustomMap::onFrame() {
    delay += world().time().deltaTime;
    if (delay > kRefreshSeconds && !getPlayerManually) {
        delay = 0.0f;
        if (const GameManager* gm = GameManager::instance.get()) Player = gm->activePlayer;
    }
    if (!Player) return;  // nothing to follow (not chosen yet, or destroyed): stay put
    sky::Transform& t = transform();
    const sky::Transform& p = Player->transform();
    if (followPosition) {
        const glm::vec3 at = p.position();
        t.setPosition({at.x, t.localPosition().y, at.z});
    }
    if (followRotation) {
        const glm::vec3 own = t.eulerAngles();
        // Only the yaw comes from Player; the follower's own pitch and roll are written back, so a
        // tilted map camera keeps its tilt.
        t.setRotation(sky::math::fromEuler({own.x, p.eulerAngles().y, own.z}));
    }
}

void FollowPlayerCustomMap::describe(sky::Describer& d) {
    d.field("Player", Player);
    d.field("getPlayerManually", getPlayerManually);
    d.field("followPosition", followPosition);
    d.field("followRotation", followRotation);
    d.field("delay", delay);
}
