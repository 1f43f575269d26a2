#pragma once
// CutScenePlayer: plays a timeline of camera shots through a camera of its own. Each shot holds the
// camera at a position looking at a target (both may travel during the shot) with a field of view,
// for a duration; a shot either cuts in or blends from where the previous shot ended. It plays when
// its object is activated, and tells its listeners when it has stopped: at the end of the timeline,
// or early through Skip() (content wires a tap anywhere on the screen to it). Game time, so a pause
// holds the shot.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sky {

class Camera;

struct CameraShot {
    glm::vec3 position{0.0f};
    glm::vec3 lookAt{0.0f, 0.0f, 1.0f};
    /// Where the camera and its target have moved to at the end of the shot.
    glm::vec3 endPosition{0.0f};
    glm::vec3 endLookAt{0.0f, 0.0f, 1.0f};
    bool moves = false;         // false: the camera stays at position / lookAt
    float fieldOfView = 60.0f;  // degrees
    float duration = 2.0f;      // seconds
    float blendIn = 0.0f;       // seconds of blending from the previous shot's end; 0 is a cut
};

class CutScenePlayer : public Component {
    SKY_COMPONENT(CutScenePlayer)
public:
    std::vector<CameraShot> shots;
    /// The camera moved by the timeline; its object is active only while the scene plays.
    Ref<Camera> camera;
    bool playOnActivate = true;

    /// Starts the timeline from its first shot.
    void Play();
    /// Ends the timeline at once (a tap); the listeners hear of it as of a normal end.
    void Skip();
    bool playing() const { return playing_; }
    float time() const { return time_; }
    /// Seconds of the whole timeline.
    float length() const;

    /// Calls `onStopped` each time the timeline stops; returns an id for unlistenStopped().
    int listenStopped(std::function<void(CutScenePlayer&)> onStopped);
    void unlistenStopped(int id);

    /// The camera's position, look target and field of view at `t` seconds into the timeline.
    struct Pose {
        glm::vec3 position{0.0f}, lookAt{0.0f, 0.0f, 1.0f};
        float fieldOfView = 60.0f;
    };
    Pose poseAt(float t) const;

    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;
    void describe(Describer& d) override;

private:
    void stop();
    void applyPose(const Pose& p);
    Pose shotPose(std::size_t i, float intoShot) const;

    bool playing_ = false;
    float time_ = 0.0f;
    int nextId_ = 0;
    std::vector<std::pair<int, std::function<void(CutScenePlayer&)>>> listeners_;
};

}  // namespace sky
