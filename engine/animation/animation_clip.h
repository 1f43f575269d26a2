#pragma once
// AnimationClip: a timed motion of an object's named children (local position and rotation
// keyframes) plus events at normalised times. Clips are immutable and shared between animators.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/describe.h"

namespace sky {

template <class T>
struct Keyframe {
    /// Seconds from the clip's start.
    float time = 0.0f;
    T value{};
};

/// The keys of one child, addressed by a "/"-separated path below the animator's object ("" is
/// the animator's own object).
struct AnimationTrack {
    std::string path;
    std::vector<Keyframe<glm::vec3>> positions;  // local position, world units
    std::vector<Keyframe<glm::quat>> rotations;  // local rotation

    /// Adds a local-position key (keys may come in any order).
    AnimationTrack& position(float time, glm::vec3 p);
    /// Adds a local-rotation key from Euler angles in degrees (roll z, then pitch x, then yaw y).
    AnimationTrack& rotation(float time, glm::vec3 eulerDegrees);
    AnimationTrack& rotation(float time, glm::quat q);
};

/// A call made when playback passes a normalised time of the clip.
struct AnimationEvent {
    /// 0 = start, 1 = end.
    float normalizedTime = 0.0f;
    /// Named operation called on every component of the animator's object that describes it.
    std::string op;
    Value arg;
};

struct AnimationClip {
    std::string name;
    /// Length in seconds (at speed 1).
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    /// The track for `path`, created when missing.
    AnimationTrack& track(const std::string& path);
    /// Adds an event at normalised time `t`.
    AnimationClip& event(float t, std::string op, Value arg = {});
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

/// Linear interpolation between the keys around `t` seconds (the first / last key outside
/// them); `fallback` when there are no keys.
glm::vec3 sampleKeys(const std::vector<Keyframe<glm::vec3>>& keys, float t, glm::vec3 fallback);
/// Spherical interpolation (shortest way) between the keys around `t` seconds.
glm::quat sampleKeys(const std::vector<Keyframe<glm::quat>>& keys, float t, glm::quat fallback);

}  // namespace sky
