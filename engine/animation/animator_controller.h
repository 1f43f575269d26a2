#pragma once
// AnimatorController: the state machine an Animator runs, built by content and shared: layers of
// states (each playing a clip), transitions guarded by bool parameters and exit times.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace sky {

struct AnimatorState {
    std::string name;
    /// What the state plays; a state without a clip lasts one second and moves nothing.
    AnimationClipPtr clip;
    /// Playback rate of this state, times the animator's speed.
    float speed = 1.0f;

    float length() const { return clip ? clip->length : 1.0f; }
    bool loop() const { return clip && clip->loop; }
};

/// A bool parameter must have this value for a transition to fire.
struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

struct AnimatorTransition {
    /// Source state ("" = from any state other than `to`).
    std::string from;
    std::string to;
    /// All must hold.
    std::vector<AnimatorCondition> conditions;
    /// Also wait until the source state's normalised time reaches exitTime.
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

struct AnimatorLayer {
    std::string name;
    /// Weight the layer starts with (layer 0 always counts fully).
    float defaultWeight = 1.0f;
    std::vector<AnimatorState> states;
    /// The state the layer starts in ("" = the first state).
    std::string defaultState;
    std::vector<AnimatorTransition> transitions;

    /// Adds a state and returns it for further settings.
    AnimatorState& state(std::string name, AnimationClipPtr clip = nullptr, float speed = 1.0f);
    /// Adds a transition `from` -> `to` when `parameter` == `value` (no parameter: exit time only).
    AnimatorTransition& transition(std::string from, std::string to, std::string parameter = {}, bool value = true);
    /// Index of the state named `name`, or -1.
    int stateIndex(std::string_view name) const;
};

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
};

struct AnimatorController {
    std::vector<AnimatorLayer> layers;
    std::vector<AnimatorParameter> parameters;

    /// Adds a layer and returns it.
    AnimatorLayer& layer(std::string name, float defaultWeight = 1.0f);
    /// Adds a bool parameter.
    AnimatorController& boolParameter(std::string name, bool defaultValue = false);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace sky
