/*
 * Feeds a recording to the world frame by frame. step loads the input, applies the controls moved
 * before the frame and runs it; beginFrame applies those moved during it. Afterwards the new state
 * hashes are compared with the recorded ones. current_ is set only while a recorded frame runs, so
 * beginFrame does nothing in the idle frames that follow the recording.
 */
#include "app/replay/run_replayer.h"

#include "engine/core/world.h"
#include "engine/ui/ui_automation.h"

namespace app {

RunReplayer::RunReplayer(sky::World& world, const replay::RunRecording& run)
    : world_(world), run_(run), targets_(run.targets.size()) {
    sky::Input().saveState(idleInput_);
    // The run's random sequence and step phase, as the recording found them at its first frame.
    world_.random().seed(run_.seed);
    world_.setPhysicsCarry(run_.physicsCarry);
    hashes_.reserve(run_.stateHashes.size() + 1);
}

void RunReplayer::apply(const replay::RunFrame& f, bool beforeFrame) {
    for (std::uint32_t i = 0; i < f.eventCount; ++i) {
        const replay::RunEvent& e = run_.events[f.firstEvent + i];
        if (e.beforeFrame != beforeFrame) continue;
        sky::Ref<sky::Object>& target = targets_[e.target];
        // Looked up at first use and then kept; a failed lookup is tried again at the target's
        // next event.
        if (!target) target = sky::Ref<sky::Object>(world_.find(run_.targets[e.target]));
        sky::AutomationEvent a{e.kind, target.get(), e.x, e.y, e.text};
        std::string why = target ? sky::applyAutomation(a) : run_.targets[e.target] + " is not in the scene";
        if (!why.empty() && problem_.empty())
            problem_ = "frame " + std::to_string(next_) + ": " + why;
    }
}

void RunReplayer::beginFrame() {
    if (next_ == 0 && current_) watch_.begin(world_);
    if (current_) apply(*current_, false);
}

void RunReplayer::step() {
    float dt = run_.frames.empty() ? 1.0f / 60.0f : run_.frames.back().frameTime;
    if (next_ < run_.frames.size()) {
        const replay::RunFrame& f = run_.frames[next_];
        world_.input().loadState(run_.inputs[f.input]);
        apply(f, true);
        current_ = &f;
        dt = f.frameTime;
    } else {
        world_.input().loadState(idleInput_);
    }
    world_.frame(dt);
    seconds_ += dt;
    if (current_) {
        current_ = nullptr;
        ++next_;
        const std::size_t before = hashes_.size();
        if (!watch_.over()) watch_.frameEnd(world_, hashes_, run_.hashInterval);
        // Hash i stands for step (i + 1) * hashInterval: with an interval of 50, a first mismatch
        // at i = 2 gives 150. A hash beyond the recorded ones counts as a mismatch too.
        for (std::size_t i = before; i < hashes_.size() && divergedAt_ < 0; ++i)
            if (i >= run_.stateHashes.size() || hashes_[i] != run_.stateHashes[i])
                divergedAt_ = static_cast<long long>(i + 1) * run_.hashInterval;
    }
}

}  // namespace app
