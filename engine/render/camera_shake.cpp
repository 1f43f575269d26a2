/*
 * Adds a decaying offset to the camera in onAfterFrame and remembers it in applied_, so that the
 * next onFrame, or destruction, can subtract exactly the same amount.
 */
#include "engine/render/camera_shake.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sky {

void CameraShake::onStart() { camera_ = world().findWithTag("MainCamera"); }

void CameraShake::onFrame() {
    if (camera_ && applied_ != glm::vec3(0.0f)) camera_->transform().setPosition(camera_->transform().position() - applied_);
    applied_ = glm::vec3(0.0f);
}

void CameraShake::onAfterFrame() {
    age_ += world().time().deltaTime;
    if (!camera_ || age_ >= duration || duration <= 0.0f) return;
    // Squared below, so the shake dies quickly: halfway through the duration the amplitude is down
    // to a quarter.
    const float fade = 1.0f - age_ / duration;
    const float t = age_ * frequency * 6.2831853f;
    // Three incommensurate waves: a shake that does not read as a wobble along one axis.
    applied_ = amplitude * fade * fade * glm::vec3(std::sin(t), std::sin(t * 1.31f + 1.7f), std::sin(t * 0.77f + 0.4f));
    camera_->transform().setPosition(camera_->transform().position() + applied_);
}

void CameraShake::describe(Describer& d) {
    d.field("amplitude", amplitude);
    d.field("duration", duration);
    d.field("frequency", frequency);
}

}  // namespace sky
