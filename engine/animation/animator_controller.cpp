/*
 * Builder functions that append states, transitions, layers and parameters to a controller, plus
 * the lookup of a state by name.
 */
#include "engine/animation/animator_controller.h"

namespace sky {

// The returned reference is good only until the next state() call on this layer, which may move
// the vector's elements.
AnimatorState& AnimatorLayer::state(std::string n, AnimationClipPtr clip, float speed) {
    states.push_back(AnimatorState{std::move(n), std::move(clip), speed});
    return states.back();
}

AnimatorTransition& AnimatorLayer::transition(std::string from, std::string to, std::string parameter, bool value) {
    AnimatorTransition t{std::move(from), std::move(to), {}, false, 1.0f};
    // With no condition to wait for, the transition waits for exit time 1.0, one full pass of the
    // source state.
    if (!parameter.empty()) t.conditions.push_back({std::move(parameter), value});
    else t.hasExitTime = true;
    transitions.push_back(std::move(t));
    return transitions.back();
}

int AnimatorLayer::stateIndex(std::string_view n) const {
    // With duplicate names the first one added wins.
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

AnimatorLayer& AnimatorController::layer(std::string n, float defaultWeight) {
    layers.push_back(AnimatorLayer{std::move(n), defaultWeight, {}, {}, {}});
    return layers.back();
}

AnimatorController& AnimatorController::boolParameter(std::string n, bool defaultValue) {
    parameters.push_back({std::move(n), defaultValue});
    return *this;
}

}  // namespace sky
