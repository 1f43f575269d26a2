/*
 * Stores keyframes in time order and reads values between them. The track builders sort on
 * insertion, and sampling depends on that order, so keys written straight into the vectors must be
 * sorted too.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

namespace sky {
namespace {

template <class T>
void insertSorted(std::vector<Keyframe<T>>& keys, Keyframe<T> k) {
    // A key with the same time as an existing one goes after it. Two such keys make a jump: the
    // value blends towards the first, then continues from the second.
    auto it = std::upper_bound(keys.begin(), keys.end(), k.time, [](float t, const Keyframe<T>& e) { return t < e.time; });
    keys.insert(it, k);
}

// Roll (z) first, then pitch (x), then yaw (y), as the engine's Euler convention reads.
glm::quat fromEuler(glm::vec3 deg) {
    const glm::vec3 r = glm::radians(deg);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) * glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

template <class T, class Mix>
T sample(const std::vector<Keyframe<T>>& keys, float t, T fallback, Mix mix) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The early returns leave t strictly between the first and last key, so `hi` is neither begin
    // nor end and `hi - 1` is valid. For keys at 1 s and 3 s, t = 1.5 gives u = 0.25.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe<T>& e) { return x < e.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    const float u = span > 0.0f ? (t - lo->time) / span : 1.0f;
    return mix(lo->value, hi->value, u);
}

}  // namespace

AnimationTrack& AnimationTrack::position(float time, glm::vec3 p) {
    insertSorted(positions, {time, p});
    return *this;
}

AnimationTrack& AnimationTrack::rotation(float time, glm::vec3 eulerDegrees) { return rotation(time, fromEuler(eulerDegrees)); }

AnimationTrack& AnimationTrack::rotation(float time, glm::quat q) {
    insertSorted(rotations, {time, glm::normalize(q)});
    return *this;
}

// Adding a track can move the vector's storage, so a reference from an earlier call may dangle
// once a new path is added; finish one track before asking for the next.
AnimationTrack& AnimationClip::track(const std::string& path) {
    for (auto& t : tracks)
        if (t.path == path) return t;
    tracks.push_back(AnimationTrack{path, {}, {}});
    return tracks.back();
}

AnimationClip& AnimationClip::event(float t, std::string op, Value arg) {
    events.push_back({t, std::move(op), std::move(arg)});
    return *this;
}

glm::vec3 sampleKeys(const std::vector<Keyframe<glm::vec3>>& keys, float t, glm::vec3 fallback) {
    return sample(keys, t, fallback, [](glm::vec3 a, glm::vec3 b, float u) { return a + (b - a) * u; });
}

glm::quat sampleKeys(const std::vector<Keyframe<glm::quat>>& keys, float t, glm::quat fallback) {
    return sample(keys, t, fallback, [](glm::quat a, glm::quat b, float u) {
        if (glm::dot(a, b) < 0.0f) b = -b;  // the short way round
        return glm::normalize(glm::slerp(a, b, u));
    });
}

}  // namespace sky
