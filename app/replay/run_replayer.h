#pragma once
// Plays a recording back into a world that has just entered its level: each frame gets its
// recorded input state, frame time and controls, and nothing else (no positions), so the game
// re-simulates the run. The state hashes say where a replay first went another way.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "game/replay/RunRecording.h"
#include "game/replay/RunWatch.h"

namespace sky {
class Object;
class World;
}  // namespace sky

namespace app {

/// A world system added last (where a bot's hands are), so the controls moved during a frame are
/// moved at the moment they were.
class RunReplayer : public sky::WorldSystem {
public:
    RunReplayer(sky::World& world, const replay::RunRecording& run);

    /// Runs the next recorded frame; past the last one, a frame of the last frame time with no
    /// input at all (so a script can look on after the run).
    void step();
    /// Every recorded frame has run.
    bool played() const { return next_ >= run_.frames.size(); }
    /// The level has decided (or been left), as the recording watched it.
    bool over() const { return watch_.over(); }
    const replay::RunOutcome& outcome() const { return watch_.outcome(); }
    /// Seconds of recorded frame time played so far.
    double seconds() const { return seconds_; }
    /// The physics step (counted from the run's start) by which the replay had first gone another
    /// way, by the state hashes; -1 while it has not.
    long long divergedAt() const { return divergedAt_; }
    /// Why a recorded control could not be moved again (empty while every one could).
    const std::string& problem() const { return problem_; }

    void beginFrame() override;

private:
    void apply(const replay::RunFrame& f, bool beforeFrame);

    sky::World& world_;
    const replay::RunRecording& run_;
    std::vector<sky::Ref<sky::Object>> targets_;
    std::vector<std::uint64_t> hashes_;
    replay::RunWatch watch_;
    const replay::RunFrame* current_ = nullptr;
    std::size_t next_ = 0;
    double seconds_ = 0.0;
    long long divergedAt_ = -1;
    std::string problem_;
    std::string idleInput_;
};

}  // namespace app
