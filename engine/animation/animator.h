#pragma once
// Animator: runs an AnimatorController on its object. Each layer is in one state at a time; play()
// jumps to a state at a normalised time (0 start, 1 end); bool parameters drive transitions;
// events of the clips call named operations of the object's components as playback passes them,
// once per pass; clips move the named children they animate. Advanced once per frame, after the
// frame's components, by the AnimationSystem in game time (or real time when unscaledTime).
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sky {

class Object;

class Animator : public Component {
    SKY_COMPONENT(Animator)
public:
    Animator() = default;
    explicit Animator(AnimatorControllerPtr c) { setController(std::move(c)); }

    /// Playback rate of every layer (1 normal; negative plays backwards).
    float speed = 1.0f;
    /// Advance with real time, so the animation runs while the game is paused.
    bool unscaledTime = false;

    /// Installs a controller; every layer starts in its default state at 0.
    void setController(AnimatorControllerPtr c);
    const AnimatorControllerPtr& controller() const { return controller_; }

    /// Plays `state` on `layer` from `normalizedTime` (clamped to 0..1 for clips that do not
    /// loop), restarting it when it is already playing. False and a log line for an unknown
    /// state or layer.
    bool play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    /// Bool parameters; unknown names log and read false.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    /// Layer weight 0..1 (layer 0 always counts fully); out-of-range layers log and read 0.
    void setLayerWeight(int layer, float weight);
    float layerWeight(int layer) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    /// Name of the layer's current state ("" when none).
    std::string_view currentStateName(int layer = 0) const;
    bool isInState(std::string_view state, int layer = 0) const { return currentStateName(layer) == state; }
    /// Normalised time of the layer's current state: passes 1 once per loop for looping
    /// clips; stays at 1 once a clip that does not loop has finished.
    float normalizedTime(int layer = 0) const;
    /// Length in seconds of the current state's clip (0 when none).
    float currentClipLength(int layer = 0) const;

    /// Moves every layer on by `dt` seconds: time, events, transitions, then the pose.
    void advance(float dt);

    void describe(Describer& d) override;
    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

private:
    struct LayerRun {
        int state = -1;
        double time = 0.0;   // normalised
        bool fresh = true;   // nothing played yet since entering the state: events at the start count
        float weight = 1.0f;
    };
    struct DueEvent {
        const AnimationEvent* event;
    };
    const AnimatorLayer* layerDef(int layer) const;
    void resetLayers();
    void collectEvents(const AnimatorState& st, double t0, double t1, bool fresh, std::vector<DueEvent>& out) const;
    void runTransitions(int layer);
    void applyPose();
    void fire(const AnimationEvent& e);
    Object* resolve(const AnimationTrack& t);
    void playOp(std::string state) { play(state); }

    AnimatorControllerPtr controller_;
    std::vector<LayerRun> layers_;
    std::vector<std::pair<std::string, bool>> params_;
    std::unordered_map<const AnimationTrack*, Ref<Object>> targets_;
    std::unordered_set<const AnimationTrack*> warned_;
};

}  // namespace sky
