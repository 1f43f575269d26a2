/*
 * Plays a list of camera shots by turning elapsed time into a pose and writing that pose to the
 * camera each frame. poseAt finds the shot that holds a time, shotPose interpolates within it, and
 * applyPose moves the camera. A normal end and Skip both go through stop, which tells the
 * listeners, while deactivation ends play silently.
 */
#include "platform/cutscene/cutscene_player.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace sky {

float CutScenePlayer::length() const {
    float total = 0.0f;
    // A negative duration counts as zero here and in poseAt, so the total agrees with where the
    // shots start.
    for (const CameraShot& s : shots) total += std::max(s.duration, 0.0f);
    return total;
}

CutScenePlayer::Pose CutScenePlayer::shotPose(std::size_t i, float intoShot) const {
    const CameraShot& s = shots[i];
    // A shot without duration sits at its end pose, since u becomes 1.
    const float u = s.duration > 0.0f ? std::clamp(intoShot / s.duration, 0.0f, 1.0f) : 1.0f;
    Pose p;
    p.position = s.moves ? glm::mix(s.position, s.endPosition, u) : s.position;
    p.lookAt = s.moves ? glm::mix(s.lookAt, s.endLookAt, u) : s.lookAt;
    p.fieldOfView = s.fieldOfView;
    return p;
}

CutScenePlayer::Pose CutScenePlayer::poseAt(float t) const {
    if (shots.empty()) return {};
    float start = 0.0f;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const float d = std::max(shots[i].duration, 0.0f);
        // A time on a boundary belongs to the next shot, and the last shot takes whatever lies
        // beyond. With durations 2 and 3, t = 2 gives the second shot at 0 and t = 9 gives it at
        // 3.
        if (t < start + d || i + 1 == shots.size()) {
            const float into = std::clamp(t - start, 0.0f, d);
            Pose p = shotPose(i, into);
            const float blend = shots[i].blendIn;
            if (i > 0 && blend > 0.0f && into < blend) {
                // The previous shot is held at its end pose while this shot's own motion already
                // runs. With blendIn 2 and 0.5 s into the shot, x is 0.25 and w about 0.16.
                const Pose from = shotPose(i - 1, shots[i - 1].duration);
                const float x = into / blend;
                const float w = x * x * (3.0f - 2.0f * x);  // ease in and out
                p.position = glm::mix(from.position, p.position, w);
                p.lookAt = glm::mix(from.lookAt, p.lookAt, w);
                p.fieldOfView = from.fieldOfView + (p.fieldOfView - from.fieldOfView) * w;
            }
            return p;
        }
        start += d;
    }
    return {};
}

void CutScenePlayer::applyPose(const Pose& p) {
    Camera* cam = camera.get();
    if (!cam) return;
    Transform& t = cam->object().transform();
    t.setPosition(p.position);
    // A target almost on the camera gives no direction to face, so the rotation is left as it was.
    if (glm::length(p.lookAt - p.position) > 1e-3f) t.lookAt(p.lookAt);
    cam->fieldOfView = p.fieldOfView;
}

void CutScenePlayer::Play() {
    time_ = 0.0f;
    playing_ = true;
    if (Camera* cam = camera.get()) cam->object().setActive(true);
    // The first pose is set at once, so the camera does not wait for the next onFrame at its old
    // place.
    applyPose(poseAt(0.0f));
}

void CutScenePlayer::Skip() {
    if (playing_) stop();
}

void CutScenePlayer::stop() {
    playing_ = false;
    if (Camera* cam = camera.get()) cam->object().setActive(false);
    // A listener may unsubscribe (or subscribe) while it is told.
    const auto listeners = listeners_;
    // playing_ is already false here, so a listener may call Play and the restart holds. One
    // removed during this loop is still called, because the copy keeps it.
    for (const auto& [id, f] : listeners) f(*this);
}

int CutScenePlayer::listenStopped(std::function<void(CutScenePlayer&)> onStopped) {
    listeners_.emplace_back(++nextId_, std::move(onStopped));
    return nextId_;
}

void CutScenePlayer::unlistenStopped(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void CutScenePlayer::onActivate() {
    if (playOnActivate) Play();
}

void CutScenePlayer::onDeactivate() {
    // Switched off from outside: the camera goes with it, nobody is told.
    playing_ = false;
    if (Camera* cam = camera.get()) cam->object().setActive(false);
}

void CutScenePlayer::onFrame() {
    if (!playing_) return;
    time_ += world().time().deltaTime;
    if (time_ >= length()) {
        // The last frame usually overshoots, so the exact end pose is applied before the listeners
        // run.
        applyPose(poseAt(length()));
        stop();
        return;
    }
    applyPose(poseAt(time_));
}

void CutScenePlayer::describe(Describer& d) {
    d.field("camera", camera);
    d.field("playOnActivate", playOnActivate);
    d.field("playing", playing_);
    d.field("time", time_);
    d.op("Play", &CutScenePlayer::Play);
    d.op("Skip", &CutScenePlayer::Skip);
}

}  // namespace sky
