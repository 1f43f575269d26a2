#pragma once
// What a recording and a replay both watch of a level run: when it starts, the state hash taken
// every few physics steps, and how the level decided it. One watcher serves both, so a replay
// reads the run exactly as the recording did.
#include <cstdint>
#include <string>
#include <vector>

#include "game/replay/RunRecording.h"

namespace sky {
class World;
}

namespace replay {

/// True while a level is being played: the game scene's menu is hidden and no loading ad counts
/// down (the moment a player's tap first reaches the level).
bool levelRunning();
/// How to enter the level now being played again: "quick N" or "story N".
std::string currentStart();
/// The seconds a replay or the ghost reads off a level's clock: the quick levels' own clock.
float levelClock();

/// A hash of what a run's course depends on: the active vehicle's pose and motion, and the
/// level's counters.
std::uint64_t stateHash(sky::World& world);

class RunWatch {
public:
    /// Starts watching at the beginning of a run's first frame.
    void begin(sky::World& world);
    /// Called at the end of each frame: appends a hash to `hashes` for every `interval` physics
    /// steps completed, and sees whether the level has decided. True once the run is over.
    bool frameEnd(sky::World& world, std::vector<std::uint64_t>& hashes, std::uint32_t interval);
    bool over() const { return over_; }
    /// The outcome (valid once over()).
    const RunOutcome& outcome() const { return outcome_; }

private:
    long long startStep_ = 0, hashedSteps_ = 0;
    double startTime_ = 0.0;
    int startCoins_ = 0;
    bool decided_ = false, over_ = false;
    RunOutcome outcome_;
};

}  // namespace replay
