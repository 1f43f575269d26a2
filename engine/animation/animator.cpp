/*
 * Plays an AnimatorController: each layer runs one state at a time, and the result is written to
 * child transforms. A step in advance gathers the events it passes, moves each layer's time, takes
 * at most one transition per layer, poses the children and last fires the events. Layer time is
 * counted in clip lengths, not seconds, and keeps growing past 1 in looping states. layers_ runs
 * parallel to the controller's layers, so one index serves both.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sky {

// Starts from scratch: parameters and weights return to the controller's defaults. The target
// cache is keyed by track addresses inside the old controller's clips, so it cannot outlive them.
// A null controller leaves no layers, and advance then does nothing.
void Animator::setController(AnimatorControllerPtr c) {
    controller_ = std::move(c);
    params_.clear();
    targets_.clear();
    if (controller_)
        for (const auto& p : controller_->parameters) params_.emplace_back(p.name, p.defaultValue);
    layers_.assign(controller_ ? controller_->layers.size() : 0, LayerRun{});
    for (std::size_t i = 0; i < layers_.size(); ++i) layers_[i].weight = controller_->layers[i].defaultWeight;
    resetLayers();
}

// Returns null without a controller or for an index out of range; the public methods rely on this
// check before they index layers_.
const AnimatorLayer* Animator::layerDef(int layer) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers.size())) return nullptr;
    return &controller_->layers[static_cast<std::size_t>(layer)];
}

void Animator::resetLayers() {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const AnimatorLayer& def = controller_->layers[i];
        // Picks the named default state, else the first one, else -1. A negative state means
        // nothing plays, and stepping and posing skip the layer.
        int s = def.defaultState.empty() ? (def.states.empty() ? -1 : 0) : def.stateIndex(def.defaultState);
        layers_[i].state = s;
        layers_[i].time = 0.0;
        layers_[i].fresh = true;
    }
}

// Restarts the state even when it is already playing. The children keep their pose until the next
// advance.
bool Animator::play(std::string_view state, int layer, float normalizedTime) {
    const AnimatorLayer* def = layerDef(layer);
    SKY_CHECK(def, fmt::format("Animator on {}: no layer {}", object().path(), layer), false);
    const int s = def->stateIndex(state);
    SKY_CHECK(s >= 0, fmt::format("Animator on {}: no state '{}' on layer {}", object().path(), state, layer), false);
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    run.state = s;
    double t = std::isfinite(normalizedTime) ? normalizedTime : 0.0;
    // A looping state may start beyond 1: 2.5 shows the middle of the clip and counts as the third
    // pass.
    if (!def->states[static_cast<std::size_t>(s)].loop()) t = std::clamp(t, 0.0, 1.0);
    run.time = t;
    run.fresh = true;
    return true;
}

// Changes a value but moves no state; transitions read it in the next advance. A name the
// controller does not declare is reported, not added.
void Animator::setBool(std::string_view name, bool value) {
    for (auto& [n, v] : params_)
        if (n == name) {
            v = value;
            return;
        }
    logWarning("Animator on {}: no parameter '{}'", object().path(), name);
}

bool Animator::getBool(std::string_view name) const {
    for (const auto& [n, v] : params_)
        if (n == name) return v;
    logWarning("Animator on {}: no parameter '{}'", object().path(), name);
    return false;
}

void Animator::setLayerWeight(int layer, float weight) {
    SKY_CHECK(layerDef(layer), fmt::format("Animator on {}: no layer {}", object().path(), layer));
    layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::layerWeight(int layer) const {
    SKY_CHECK(layerDef(layer), fmt::format("Animator on {}: no layer {}", object().path(), layer), 0.0f);
    // Layer 0 is the base and counts as full weight here and in applyPose, whatever weight was
    // stored for it.
    return layer == 0 ? 1.0f : layers_[static_cast<std::size_t>(layer)].weight;
}

std::string_view Animator::currentStateName(int layer) const {
    const AnimatorLayer* def = layerDef(layer);
    if (!def) return {};
    const int s = layers_[static_cast<std::size_t>(layer)].state;
    return s < 0 ? std::string_view{} : std::string_view(def->states[static_cast<std::size_t>(s)].name);
}

float Animator::normalizedTime(int layer) const {
    if (!layerDef(layer)) return 0.0f;
    return static_cast<float>(layers_[static_cast<std::size_t>(layer)].time);
}

float Animator::currentClipLength(int layer) const {
    const AnimatorLayer* def = layerDef(layer);
    if (!def) return 0.0f;
    const int s = layers_[static_cast<std::size_t>(layer)].state;
    return s < 0 ? 0.0f : def->states[static_cast<std::size_t>(s)].length();
}

void Animator::collectEvents(const AnimatorState& st, double t0, double t1, bool fresh, std::vector<DueEvent>& out) const {
    // A step that covers no time fires nothing, so a finished one-shot resting at 1 does not
    // repeat its end event. A fresh state is the exception: an event exactly at its start still
    // fires.
    if (!st.clip || st.clip->events.empty() || (t0 == t1 && !fresh)) return;
    const bool forward = t1 >= t0;
    const double lo = std::min(t0, t1), hi = std::max(t0, t1);
    // The edge playback starts from is included only on the first step in a state, so an event
    // sitting exactly where one step ends does not fire again at the start of the next.
    auto inside = [&](double e) { return e == t0 ? fresh : (e >= lo && e <= hi); };
    std::vector<std::pair<double, const AnimationEvent*>> hits;
    // Looping: pass k covers event times e + k. A huge step is capped so a stall cannot queue
    // thousands of calls.
    const double first = st.loop() ? std::floor(lo) : 0.0;
    const double last = st.loop() ? std::min(std::floor(hi), first + 64.0) : 0.0;
    for (double k = first; k <= last; k += 1.0)
        for (const auto& e : st.clip->events)
            if (inside(e.normalizedTime + k)) hits.emplace_back(e.normalizedTime + k, &e);
    // In the order playback meets them.
    std::stable_sort(hits.begin(), hits.end(), [forward](const auto& a, const auto& b) { return forward ? a.first < b.first : a.first > b.first; });
    for (const auto& h : hits) out.push_back({h.second});
}

// The first transition in list order that qualifies wins. The new state starts at 0, and time left
// over from the step is dropped.
void Animator::runTransitions(int layer) {
    const AnimatorLayer& def = controller_->layers[static_cast<std::size_t>(layer)];
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    if (run.state < 0) return;
    const std::string& current = def.states[static_cast<std::size_t>(run.state)].name;
    for (const auto& tr : def.transitions) {
        if (!tr.from.empty() && tr.from != current) continue;
        // An empty `from` matches any state but its own target; otherwise a condition that stays
        // true would restart the target at each step.
        if (tr.from.empty() && tr.to == current) continue;
        // Exit time is in clip lengths too, so for a looping state 2 means after two full passes.
        if (tr.hasExitTime && run.time < tr.exitTime) continue;
        bool ok = true;
        for (const auto& c : tr.conditions) {
            auto it = std::find_if(params_.begin(), params_.end(), [&](const auto& p) { return p.first == c.parameter; });
            // A condition on an undeclared parameter counts as unmet, so its transition cannot be
            // taken.
            if (it == params_.end() || it->second != c.value) { ok = false; break; }
        }
        if (!ok) continue;
        const int to = def.stateIndex(tr.to);
        if (to < 0) {
            logWarning("Animator on {}: transition to unknown state '{}'", object().path(), tr.to);
            continue;
        }
        run.state = to;
        run.time = 0.0;
        run.fresh = true;
        return;
    }
}

void Animator::advance(float dt) {
    if (!controller_) return;
    std::vector<DueEvent> due;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        LayerRun& run = layers_[i];
        if (run.state < 0) continue;
        const AnimatorState& st = controller_->layers[i].states[static_cast<std::size_t>(run.state)];
        // The floor keeps a zero-length state from dividing by zero. With length 2 and both speeds
        // 1, a dt of 0.1 moves the time by 0.05.
        const double len = std::max(st.length(), 1e-4f);
        const double t0 = run.time;
        double t1 = t0 + static_cast<double>(dt) * speed * st.speed / len;
        if (!st.loop()) t1 = std::clamp(t1, 0.0, 1.0);
        // Must run before the time is stored and `fresh` is cleared, and before a transition swaps
        // the state: events of the state being left still fire.
        collectEvents(st, t0, t1, run.fresh, due);
        run.time = t1;
        run.fresh = false;
        runTransitions(static_cast<int>(i));
    }
    applyPose();
    // Events run last: a handler may play another state, and that must win over this step.
    const Ref<Component> self(this);
    // A handler may destroy or deactivate this animator; the remaining events are then dropped.
    for (const auto& d : due) {
        if (!self || !isActiveAndEnabled()) break;
        fire(*d.event);
    }
}

// Receivers are gathered before any call, since a handler may add or remove components. The
// animator itself qualifies too, so an event named "Play" can switch its own state.
void Animator::fire(const AnimationEvent& e) {
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object().components())
        if (findOp(*c, e.op)) receivers.emplace_back(*c);
    if (receivers.empty()) {
        logWarning("Animator on {}: event '{}' has no receiver", object().path(), e.op);
        return;
    }
    for (const auto& r : receivers)
        if (r) callOp(*r, e.op, e.arg);
}

Object* Animator::resolve(const AnimationTrack& t) {
    auto it = targets_.find(&t);
    // A cached child that has since been destroyed reads as null and is looked up again by path.
    if (it != targets_.end() && it->second) return it->second.get();
    Object* o = t.path.empty() ? &object() : object().find(t.path);
    if (!o) {
        // Warns once per track, but the search repeats at each pose, so a child created later is
        // still picked up.
        if (warned_.insert(&t).second) logWarning("Animator on {}: no child '{}' to animate", object().path(), t.path);
        return nullptr;
    }
    targets_[&t] = o;
    return o;
}

void Animator::applyPose() {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const LayerRun& run = layers_[i];
        // Higher layers blend over what lower ones have just written: at weight 0.25, 2 below and
        // 4 above give 2.5. A layer at weight 0 is not posed, though its time and events still
        // run.
        const float w = i == 0 ? 1.0f : run.weight;
        if (run.state < 0 || w <= 0.0f) continue;
        const AnimatorState& st = controller_->layers[i].states[static_cast<std::size_t>(run.state)];
        if (!st.clip || st.clip->tracks.empty()) continue;
        // Only looping time is wrapped, 2.25 becoming 0.25; wrapping a one-shot would throw its
        // final 1.0 back to the first frame.
        const double frac = st.loop() ? run.time - std::floor(run.time) : std::clamp(run.time, 0.0, 1.0);
        const float t = static_cast<float>(frac) * st.clip->length;
        for (const auto& track : st.clip->tracks) {
            Object* o = resolve(track);
            if (!o) continue;
            Transform& tf = o->transform();
            if (!track.positions.empty()) {
                const glm::vec3 p = sampleKeys(track.positions, t, tf.localPosition());
                tf.setLocalPosition(w >= 1.0f ? p : glm::mix(tf.localPosition(), p, w));
            }
            if (!track.rotations.empty()) {
                const glm::quat q = sampleKeys(track.rotations, t, tf.localRotation());
                tf.setLocalRotation(w >= 1.0f ? q : glm::normalize(glm::slerp(tf.localRotation(), q, w)));
            }
        }
    }
}

void Animator::describe(Describer& d) {
    d.field("speed", speed);
    d.field("unscaledTime", unscaledTime);
    d.computed("state", [this] { return std::string(currentStateName(0)); });
    d.computed("normalizedTime", [this] { return normalizedTime(0); });
    d.op("Play", &Animator::playOp);
}

void Animator::onCreate() {
    // Only a warning: an AnimationSystem created later still finds active animators in its
    // constructor.
    if (!world().system<AnimationSystem>()) logWarning("Animator on {}: the world has no AnimationSystem; it will not run", object().path());
}

void Animator::onActivate() {
    if (auto* a = world().system<AnimationSystem>()) a->add(*this);
}

void Animator::onDeactivate() {
    // As with a freshly loaded object, a re-activated animator starts over in its default states
    // (parameters and weights stay as code set them).
    if (controller_) resetLayers();
    if (auto* a = world().system<AnimationSystem>()) a->remove(*this);
}

void Animator::onDestroy() {
    // Repeating the removal after onDeactivate is harmless, as remove ignores an animator that is
    // not listed.
    if (auto* a = world().system<AnimationSystem>()) a->remove(*this);
}

}  // namespace sky
