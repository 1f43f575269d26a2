#pragma once
// Records every level run of a game world: from the first frame a level is played to its outcome
// panel (or the player leaving it), the input state and the frame time of each frame and every
// control a bot or a script moved, then keeps it in the data folder (game/replay/RunStore.h).
// It is the first world system, so it sees each frame's input before the UI takes it.
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "game/replay/GhostTrack.h"
#include "game/replay/RunRecording.h"
#include "game/replay/RunWatch.h"

namespace sky {
class Object;
class World;
struct AutomationEvent;
}  // namespace sky

namespace app {

class RunRecorder : public sky::WorldSystem {
public:
    explicit RunRecorder(sky::World& world);

    /// The start to record for the next run instead of the one read off the game ("free-flight"
    /// cannot be told from a story session); empty: read off the game. Cleared once used.
    std::string start;
    int plane = 0;
    /// Called with each run once it is over and kept (or not: `why` says why not).
    std::function<void(const replay::RunRecording&, const std::string& why)> onKept;

    /// The UI system's listener: a control moved by a bot or a script.
    void heard(const sky::AutomationEvent& e);
    bool recording() const { return recording_; }

    void beginFrame() override;
    void render() override;

private:
    void begin();
    void finish();
    std::uint32_t targetOf(sky::Object& o);

    sky::World& world_;
    bool recording_ = false;
    bool inFrame_ = false;
    const void* ended_ = nullptr;  // the GameManager of the last run's scene, until it is left
    bool broken_ = false;         // too long, or a frame with too many events: not kept
    replay::RunRecording run_;
    replay::RunWatch watch_;
    replay::GhostTrack ghost_;  // the plane's path, kept with a best run for its ghost
    double startTime_ = 0.0;
    std::vector<sky::Ref<sky::Object>> targetObjects_;
    std::vector<replay::RunEvent> early_;  // events before the frame now starting
    std::string scratch_;                  // this frame's input state
};

}  // namespace app
