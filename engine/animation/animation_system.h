#pragma once
// AnimationSystem: advances every active Animator once per frame, after the frame's components
// and cameras, in game time (frozen while the time scale is 0) or real time per animator.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/system.h"

namespace sky {

class World;
class Animator;

class AnimationSystem : public WorldSystem {
public:
    /// Serves `world`; animators already alive in it join at once.
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;

    void endFrame() override;

    // ---- used by Animator ----
    /// An animator became active / inactive (repeats are ignored).
    void add(Animator& a);
    void remove(Animator& a);
    /// Animators that run each frame.
    std::size_t animatorCount() const { return animators_.size(); }

private:
    World& world_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> pass_;  // reused snapshot for one frame's pass
};

}  // namespace sky
