#pragma once
// The ghost of a quick level's best run: while a quick level with a kept best run is played, a
// translucent copy of that run's plane (its display model, no collider) flies the run's path from
// the same start, and once the level is complete the result panel says how far ahead or behind
// the player finished. On unless the "Settings.Ghost" preference is 0; the pause panel's ghost
// button switches it (at once, for the run being flown too). One per game scene.
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "game/replay/GhostTrack.h"

namespace sky {
class Image;
class Text;
}

class GhostPlane : public sky::Component {
    SKY_COMPONENT(GhostPlane)
public:
    static inline sky::Ref<GhostPlane> instance;

    /// How opaque the ghost is drawn (0..1).
    float opacity = 0.35f;
    /// The result panel's line about the ghost (emptied when there is none).
    sky::Ref<sky::Text> resultText;
    /// The switch's icon: drawn whole while the ghost is on, faint while it is off.
    sky::Ref<sky::Image> switchIcon;
    /// The copy flying now (empty while there is none).
    sky::Ref<sky::Object> ghost;
    /// Seconds the player finished ahead of the best run (negative: behind); set at the finish.
    float aheadBy = 0.0f;

    /// Switches the ghost on or off (saved as the "Settings.Ghost" preference).
    void SwitchGhost();
    bool on() const;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;
    void describe(sky::Describer& d) override;

private:
    void spawn();
    void clear();

    std::optional<replay::GhostTrack> track_;
    double start_ = 0.0;  // when the run being flown began
    bool tried_ = false;     // this run's ghost has been looked for
    bool reported_ = false;  // the finish has been compared
    bool shown_ = false;
};
