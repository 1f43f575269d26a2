/*
 * Keeps a list of running animators without duplicates and steps them at the end of the frame.
 * Animators join and leave as they activate and deactivate; the constructor collects those already
 * active.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/world.h"

namespace sky {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    for (Object* r : world_.roots())
        for (Animator* a : r->getComponentsInChildren<Animator>())
            if (a->isActiveAndEnabled()) add(*a);
}

AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::add(Animator& a) {
    if (std::none_of(animators_.begin(), animators_.end(), [&](const Ref<Animator>& r) { return r.get() == &a; }))
        animators_.emplace_back(a);
}

void AnimationSystem::remove(Animator& a) {
    // Also sweeps out references whose animator is gone.
    std::erase_if(animators_, [&](const Ref<Animator>& r) { return !r || r.get() == &a; });
}

void AnimationSystem::endFrame() {
    // Events may activate, deactivate or create animators: walk a snapshot and skip any that
    // stopped running since.
    pass_ = animators_;
    const float scaled = world_.time().deltaTime;
    const float real = world_.time().unscaledDeltaTime;
    for (const auto& r : pass_)
        if (Animator* a = r.get(); a && a->isActiveAndEnabled()) a->advance(a->unscaledTime ? real : scaled);
    pass_.clear();
}

}  // namespace sky
