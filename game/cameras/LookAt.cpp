#include "game/cameras/LookAt.h"

#include "engine/math/math.h"
#include "game/gameplay/GameManager.h"

void LookAt::onFrame() {
    if (target) transform().lookAt(target->transform().position());
    if (lookTowardsAirPlane && !player)
        if (const GameManager* gm = GameManager::instance.get()) player = gm->activeJet;
    if (!player || !myLookAtTarget) return;
    const glm::vec3 from = myLookAtTarget->transform().position();
    const glm::vec3 to = player->transform().position();
    if (to == from) return;
    glm::quat q = sky::math::lookRotation(to - from);
    // Keep only the turn about the vertical, however high the plane flies.
    q.x = 0.0f;
    q.z = 0.0f;
    const float len = std::sqrt(q.w * q.w + q.y * q.y);
    if (len < 1e-6f) return;  // straight above or below: no heading to take
    myLookAtTarget->transform().setRotation(glm::quat(q.w / len, 0.0f, q.y / len, 0.0f));
}

void LookAt::describe(sky::Describer& d) {
    d.field("target", target);
    d.field("lookTowardsAirPlane", lookTowardsAirPlane);
    d.field("player", player);
    d.field("myLookAtTarget", myLookAtTarget);
}
