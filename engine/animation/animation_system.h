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
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;

    void endFrame() override;

    // ---- used by Animator ----
    void add(Animator& a);
    void remove(Animator& a);
    std::size_t animatorCount() const { return animators_.size(); }

private:
    World& world_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> pass_;  // reused snapshot for one frame's pass
};

}  // namespace sky
