/*
 * Tells when a level is being played and follows one run to its end, reading the shared
 * GameManager and MenuScript instances. begin notes the step, time and coins at the start;
 * frameEnd then appends state hashes and looks for a decision. levelFinished fixes time and rings
 * when first seen, but the run is over only once a failed or complete panel shows or the level is
 * left. After that frameEnd returns true and changes nothing until the next begin.
 */
#include "game/replay/RunWatch.h"

#include <cstring>

#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "game/monetisation/AdsController.h"

namespace replay {

namespace {

// FNV-1a over the raw bytes of each value.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    // Takes the bytes as they lie in memory, so T must be trivially copyable and without padding;
    // 0.0 and -0.0 count as different values.
    template <class T>
    void add(const T& v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
    }
};

bool shown(const sky::Ref<sky::Object>& o) { return o && o->activeInHierarchy(); }

}  // namespace

bool levelRunning() {
    const MenuScript* ms = MenuScript::instance.get();
    const bool countdowns = AdsController::Instance && AdsController::Instance->countdownsRunning() > 0;
    return ms && GameManager::instance && ms->menuPanel && !ms->menuPanel->activeSelf() && !countdowns;
}

std::string currentStart() {
    const GameManager* gm = GameManager::instance.get();
    if (gm && gm->isSmallLevelsMode) return "quick " + std::to_string(gm->levelNum);
    return "story " + std::to_string(gm ? gm->levelNum : 0);
}

float levelClock() {
    const GameManager* gm = GameManager::instance.get();
    return gm ? gm->smalllevelCompTime : 0.0f;
}

std::uint64_t stateHash(sky::World& world) {
    Hasher h;
    // The step count goes in first, so the hash depends on when a pose is reached as well as on
    // the pose.
    h.add(world.time().stepCount);
    const GameManager* gm = GameManager::instance.get();
    if (!gm) return h.h;
    for (const sky::Ref<sky::Object>* o : {&gm->activeJet, &gm->activePlayer, &gm->ActiveCar}) {
        if (!*o || !(*o)->activeInHierarchy()) continue;
        h.add((*o)->transform().position());
        h.add((*o)->transform().rotation());
        if (const auto* rb = (*o)->getComponent<sky::RigidBody>()) h.add(rb->velocity());
    }
    h.add(gm->levelFinished);
    h.add(gm->LevelGotFailed);
    h.add(gm->checkPointsCollected);
    h.add(gm->checkPointsCollectedSmallLevels);
    return h.h;
}

void RunWatch::begin(sky::World& world) {
    startStep_ = hashedSteps_ = world.time().stepCount;
    startTime_ = world.time().time;
    startCoins_ = world.prefs().getInt("TotalCoins", 0);
    decided_ = over_ = false;
    outcome_ = {};
}

bool RunWatch::frameEnd(sky::World& world, std::vector<std::uint64_t>& hashes, std::uint32_t interval) {
    if (over_) return true;
    // With interval 10 and 25 steps since the last hash, this appends two hashes, both of the
    // state at the frame's end, and leaves 5 steps for the next frame. interval must be above 0,
    // or the loop never ends.
    while (world.time().stepCount - hashedSteps_ >= interval) {
        hashedSteps_ += interval;
        hashes.push_back(stateHash(world));
    }
    const GameManager* gm = GameManager::instance.get();
    const MenuScript* ms = MenuScript::instance.get();
    if (gm && gm->levelFinished && !decided_) {
        decided_ = true;
        outcome_.time = gm->isSmallLevelsMode ? gm->smalllevelCompTime : static_cast<float>(world.time().time - startTime_);
        outcome_.rings = gm->isSmallLevelsMode ? gm->checkPointsCollectedSmallLevels : gm->checkPointsCollected;
    }
    const bool failed = gm && shown(gm->levelFailedPanel), complete = gm && shown(gm->levelCompletePanel);
    if (!failed && !complete) {
        // Left without a decision (the scene went, or the player went back to the menu).
        if (gm && ms && !(ms->menuPanel && ms->menuPanel->activeSelf())) return false;
        // If levelFinished was seen earlier, its time and rings stay, but finished remains false
        // because no panel confirmed it.
        if (!decided_) {
            outcome_.reason = "left the level";
            outcome_.time = static_cast<float>(world.time().time - startTime_);
        }
        outcome_.reward = world.prefs().getInt("TotalCoins", 0) - startCoins_;
        return over_ = true;
    }
    if (!decided_) outcome_.time = static_cast<float>(world.time().time - startTime_);
    decided_ = true;
    outcome_.finished = complete;
    // failed is true only when gm is set, so gm needs no test of its own here.
    if (failed && gm->levelFailedReasonText) outcome_.reason = gm->levelFailedReasonText->text;
    outcome_.reward = world.prefs().getInt("TotalCoins", 0) - startCoins_;
    return over_ = true;
}

}  // namespace replay
