/*
 * Stateless helpers for the objective components. Those that need the GameManager look it up on
 * each call and do nothing without it, so callers need no check first. Guidance to a zone goes
 * through landingAim, which picks gate or zone at that moment.
 */
#include "game/objectives/objective_rules.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "game/cameras/CameraMultiTarget.h"
#include "game/cameras/CreateTargetLineOnMap.h"
#include "game/cameras/FollowPlayerCustomMap.h"
#include "game/gameplay/GameManager.h"
#include "game/objectives/LevelCompCollider.h"

namespace objectives {

// Climbs to the topmost parent; an object without one is its own root. A tag on a parent in
// between does not count.
bool rootIsPlayer(const sky::Object& o) {
    const sky::Object* root = &o;
    while (root->parent()) root = root->parent();
    return root->compareTag("Player");
}

bool isPlayer(const sky::Object& o) { return o.compareTag("Player") || rootIsPlayer(o); }

void playOnGameManager(const std::shared_ptr<const sky::AudioClip>& clip) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !clip) return;
    if (auto* audio = gm->getComponent<sky::AudioSource>()) audio->playOneShot(clip);
}

// Changes only what the line and sign follow, without moving the sign. A null target leaves the
// earlier guidance in place.
void pointGuidanceAt(sky::Object* target) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !target) return;
    if (gm->mapGuideLine)
        if (auto* line = gm->mapGuideLine->getComponent<CreateTargetLineOnMap>()) line->Target = target;
    if (gm->locationSign)
        if (auto* sign = gm->locationSign->getComponent<FollowPlayerCustomMap>()) sign->Player = target;
}

// The answer changes when the gate is shown or hidden, so guidance set earlier goes stale until
// guideToZone runs again.
sky::Object& landingAim(sky::Object& zone) {
    const auto* rules = zone.getComponent<LevelCompCollider>();
    sky::Object* gate = rules ? rules->approachGate.get() : nullptr;
    return gate && gate->activeInHierarchy() ? *gate : zone;
}

void guideToZone(sky::Object& zone) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    sky::Object& aim = landingAim(zone);
    if (gm->mapGuideLine)
        if (auto* line = gm->mapGuideLine->getComponent<CreateTargetLineOnMap>()) line->Target = &aim;
    if (gm->locationSign) {
        sky::Transform& sign = gm->locationSign->transform();
        const glm::vec3 at = aim.transform().position();
        // The sign keeps its own height: at y 5, with an aim at (40, 300, 900), it goes to (40, 5,
        // 900).
        sign.setPosition({at.x, sign.position().y, at.z});
        if (auto* follow = gm->locationSign->getComponent<FollowPlayerCustomMap>()) follow->Player = &aim;
    }
}

void clearFramingTarget() {
    GameManager* gm = GameManager::instance.get();
    // The entry is nulled, not erased, so the other targets keep their indices.
    if (CameraMultiTarget* cam = gm ? gm->orbitFraming.get() : nullptr; cam && !cam->Targets.empty()) cam->Targets[0] = nullptr;
}

// The caller owns the flag, so two different errors sharing one would hide the second.
void contentErrorOnce(bool& flag, const sky::Object& where, std::string_view why) {
    if (flag) return;
    flag = true;
    sky::logError("{}: {}", where.path(), why);
}

}  // namespace objectives
