/*
 * Builds one recording per level run out of three callbacks. heard collects moved controls,
 * beginFrame opens a frame and stores its input, and render samples the ghost path and asks the
 * watch whether the run is over. Events heard outside a recorded frame wait in early_ and join the
 * next one. ended_ keeps a finished level from being recorded again before it is left or reloaded.
 */
#include "app/replay/run_recorder.h"

#include "game/replay/BuildId.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/ui_automation.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "game/replay/RunStore.h"

namespace app {

namespace {
// Room for a minute at 60 frames a second, so the first minute of a run allocates nothing.
constexpr std::size_t kReservedFrames = 3600, kReservedEvents = 4 * kReservedFrames;
}  // namespace

RunRecorder::RunRecorder(sky::World& world) : world_(world) {}

// Gives each object one index that is valid in both targetObjects_ and run_.targets, so the two
// lists must grow and be cleared together. The path is the one the object had when first moved.
// Past the limit the entry is still added, which keeps the index valid, but the run is marked as
// not to be kept.
std::uint32_t RunRecorder::targetOf(sky::Object& o) {
    for (std::size_t i = 0; i < targetObjects_.size(); ++i)
        if (targetObjects_[i].get() == &o) return static_cast<std::uint32_t>(i);
    if (targetObjects_.size() >= replay::kMaxRunTargets) broken_ = true;
    targetObjects_.emplace_back(o);
    run_.targets.push_back(o.path());
    return static_cast<std::uint32_t>(targetObjects_.size() - 1);
}

void RunRecorder::heard(const sky::AutomationEvent& e) {
    if (!e.target) return;
    replay::RunEvent r;
    r.kind = e.kind;
    r.target = targetOf(*e.target);
    r.x = e.x;
    r.y = e.y;
    r.text = e.text;
    if (recording_ && inFrame_) {
        r.beforeFrame = false;
        run_.events.push_back(std::move(r));
        if (++run_.frames.back().eventCount > replay::kMaxEventsPerFrame) broken_ = true;
    } else {
        r.beforeFrame = true;
        early_.push_back(std::move(r));
    }
}

void RunRecorder::begin() {
    // The targets outlive the reset because events already waiting in early_ hold indices into
    // them.
    std::vector<std::string> targets = std::move(run_.targets);
    run_ = {};
    run_.targets = std::move(targets);
    run_.gameVersion = replay::gameVersion();
    run_.contentHash = replay::contentHash();
    const GameManager* gm = GameManager::instance.get();
    run_.start = start.empty() ? replay::currentStart() : start;
    run_.plane = start.empty() && gm ? gm->activePlaneNum : plane;
    start.clear();  // a later run of the session is read off the game
    run_.weather = MenuScript::WheatherNum;
    // The run's own random sequence, so a replay that reached the level another way draws the same.
    run_.worldSeed = world_.config().seed;
    // Seeding the generator with a number drawn from itself puts it in a state that one stored
    // value describes; the replayer seeds with the same value.
    run_.seed = world_.random().draw();
    world_.random().seed(run_.seed);
    run_.physicsCarry = world_.physicsCarry();
    run_.prefs = world_.prefs().values();
    run_.frames.reserve(kReservedFrames);
    run_.events.reserve(kReservedEvents);
    run_.stateHashes.reserve(kReservedFrames / 4);
    broken_ = false;
    recording_ = true;
    watch_.begin(world_);
    ghost_ = {};
    ghost_.positions.reserve(kReservedFrames / 6);
    ghost_.rotations.reserve(kReservedFrames / 6);
    startTime_ = world_.time().time;
}

void RunRecorder::beginFrame() {
    inFrame_ = true;
    if (!recording_) {
        // After a run, the next one begins only once the level is left or loaded again.
        if (ended_ && (GameManager::instance.get() != ended_ || !replay::levelRunning())) ended_ = nullptr;
        if (ended_ || !replay::levelRunning()) {
            early_.clear();
            run_.targets.clear();
            targetObjects_.clear();
            return;
        }
        begin();
    }
    // Only the storing of frames stops here. recording_ stays set, so the watch still finds the
    // end of the run and finish can report why it was not kept.
    if (run_.frames.size() >= replay::kMaxRunFrames) {
        broken_ = true;
        return;
    }
    world_.input().saveState(scratch_);
    // Equal neighbouring states share one entry: frames with states A, A, B store two inputs and
    // the indices 0, 0, 1.
    if (run_.inputs.empty() || scratch_ != run_.inputs.back()) run_.inputs.push_back(scratch_);
    replay::RunFrame f;
    f.frameTime = world_.time().unscaledDeltaTime;
    f.input = static_cast<std::uint32_t>(run_.inputs.size() - 1);
    // A frame's events lie in one block from firstEvent. The early ones go in first, and heard
    // appends the rest while raising eventCount.
    f.firstEvent = static_cast<std::uint32_t>(run_.events.size());
    f.eventCount = static_cast<std::uint32_t>(early_.size());
    if (early_.size() > replay::kMaxEventsPerFrame) broken_ = true;
    for (auto& e : early_) run_.events.push_back(std::move(e));
    early_.clear();
    run_.frames.push_back(f);
}

void RunRecorder::render() {
    inFrame_ = false;
    if (!recording_) return;
    // The ghost's path: the plane's pose every interval of game time (the last one held while
    // it is gone, as after the finish).
    const GameManager* gm = GameManager::instance.get();
    const sky::Object* jet = gm ? gm->activeJet.get() : nullptr;
    const double t = world_.time().time - startTime_;
    // Sample k is due at k times the interval, so a long frame may owe several. With an interval
    // of 0.1 s and one sample stored, a frame at 0.25 s adds two, both with the current pose.
    while (ghost_.positions.size() < replay::kMaxGhostSamples && t >= ghost_.interval * double(ghost_.positions.size())) {
        const bool seen = jet && jet->activeInHierarchy();
        if (!seen && ghost_.positions.empty()) break;
        ghost_.positions.push_back(seen ? jet->transform().position() : ghost_.positions.back());
        ghost_.rotations.push_back(seen ? jet->transform().rotation() : ghost_.rotations.back());
    }
    if (watch_.frameEnd(world_, run_.stateHashes, run_.hashInterval)) finish();
}

void RunRecorder::finish() {
    recording_ = false;
    // This pointer is only compared with the current GameManager, never followed, so it may
    // outlive the object.
    ended_ = GameManager::instance.get();
    run_.outcome = watch_.outcome();
    if (const GameManager* gm = GameManager::instance.get()) ghost_.plane = gm->activePlaneNum;
    std::string why;
    if (broken_) why = "the run is too long, or moved too many controls in a frame, to keep";
    else if (!world_.canSave()) why = world_.noSavingBecause();
    else if (!replay::keepRun(world_.dataDir(), run_, why, std::nullopt, &ghost_)) sky::logWarning("recording not kept: {}", why);
    // Called before the targets are cleared, since the run's events refer to them by index.
    if (onKept) onKept(run_, why);
    run_.targets.clear();
    targetObjects_.clear();
}

}  // namespace app
