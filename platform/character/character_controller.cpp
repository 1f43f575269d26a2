/*
 * Walks a physics body by joystick, one physics step at a time.
 * CharacterController::onPhysicsStep() probes the ground, asks wanted() for a camera-relative
 * velocity and turns the body toward it. On the ground it either strips the uphill part of the
 * walk or lets climbStep() lift the body over a ledge; holdOffSteep() then removes motion into
 * steep surfaces ahead. The result becomes the body's velocity with its vertical speed carried
 * over, and setWalking() passes changes to the animator.
 */
#include "platform/character/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/joystick.h"
#include "platform/character/arm_ik.h"

namespace sky {

namespace {
// A ledge must stand at least this high to need a step (lower ones the capsule rolls over).
constexpr float kLedgeMin = 0.03f;
// Probes start this far above the feet, so the ground itself is not a wall.
constexpr float kProbeLift = 0.05f;
}  // namespace

void CharacterController::onCreate() {
    body_ = getComponent<RigidBody>();
    capsule_ = getComponent<CapsuleCollider>();
    if (!body_ || !capsule_) logError("CharacterController on '{}' needs a RigidBody and a CapsuleCollider", object().name);
    // The OR keeps constraints already set. With rotation frozen, contacts cannot tip the capsule
    // over, and onPhysicsStep() does the turning.
    if (body_) body_->constraints = body_->constraints | Freeze::Rotation;
}

void CharacterController::setGravity(bool on) {
    if (body_) body_->useGravity = on;
}

void CharacterController::setKinematic(bool on) {
    if (!body_) return;
    body_->isKinematic = on;
    // A sleeping body is not simulated, so one made dynamic again could otherwise hang where it
    // was.
    body_->wakeUp();
}

void CharacterController::setColliderEnabled(bool on) {
    if (capsule_) capsule_->setEnabled(on);
}

void CharacterController::setArmIK(bool on) {
    for (const Ref<Object>* s : {&leftShoulder, &rightShoulder})
        if (*s)
            if (auto* ik = (*s)->getComponent<ArmIK>()) ik->setEnabled(on);
}

float CharacterController::feetOffset() const {
    if (!capsule_) return 0.0f;
    // A capsule is never shorter than its two caps, hence the larger of half height and radius.
    // Height 1.8, radius 0.3 and center.y 0.9 give 0: the origin is at the feet.
    return std::max(capsule_->height * 0.5f, capsule_->radius) - capsule_->center.y;
}

glm::vec3 CharacterController::wanted() const {
    const glm::vec2 stick = joystick ? joystick->direction() : glm::vec2(0.0f);
    const float amount = std::min(1.0f, glm::length(stick));
    // Also keeps a zero stick away from the normalize() below, as long as deadZone is not
    // negative.
    if (amount <= deadZone) return glm::vec3(0.0f);
    const glm::vec3 ahead = viewCamera ? viewCamera->transform().forward() : glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 fwd{ahead.x, 0.0f, ahead.z};
    // Dropping the camera's pitch keeps the walk level; a camera looking straight down has no
    // heading left, so +Z is used.
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : glm::vec3(0.0f, 0.0f, 1.0f);
    // A quarter turn about Y: fwd (0, 0, 1) gives right (1, 0, 0).
    const glm::vec3 right{fwd.z, 0.0f, -fwd.x};
    const glm::vec3 dir = fwd * stick.y + right * stick.x;
    return glm::normalize(dir) * (moveSpeed * amount);
}

// Three rays decide: one near the feet must hit something steeper than maxSlope, one above
// stepHeight must find the way clear, and one downward must land on a walkable top. The caller has
// to check body_ first.
bool CharacterController::climbStep(glm::vec3 dir) {
    const PhysicsWorld* physics = world().system<PhysicsWorld>();
    if (!physics || !capsule_) return false;
    const glm::vec3 pos = body_->position();
    const glm::vec3 feet = pos - glm::vec3(0.0f, feetOffset(), 0.0f);
    const float reach = capsule_->radius + 0.15f;
    RaycastHit low;
    if (!physics->raycast(feet + glm::vec3(0.0f, kProbeLift, 0.0f), dir, low, reach)) return false;
    if (math::angleBetween(low.normal, glm::vec3(0.0f, 1.0f, 0.0f)) <= maxSlope) return false;  // a slope, not a ledge
    if (physics->raycast(feet + glm::vec3(0.0f, stepHeight + kProbeLift, 0.0f), dir, reach)) return false;  // a wall
    RaycastHit top;
    // Starts where the forward probes end, beyond the ledge's face, and the ray below it reaches
    // down just to feet level.
    const glm::vec3 above = feet + dir * reach + glm::vec3(0.0f, stepHeight + kProbeLift, 0.0f);
    if (!physics->raycast(above, {0.0f, -1.0f, 0.0f}, top, stepHeight + kProbeLift)) return false;
    const float rise = top.point.y - feet.y;
    if (rise < kLedgeMin || rise > stepHeight) return false;
    if (math::angleBetween(top.normal, glm::vec3(0.0f, 1.0f, 0.0f)) > maxSlope) return false;  // the foot of a steep ramp
    // The extra 0.01 clears the top's surface and the 0.05 carries the body onto the ledge: a rise
    // of 0.2 lifts it 0.21.
    body_->setPosition(pos + glm::vec3(0.0f, rise + 0.01f, 0.0f) + dir * 0.05f);
    return true;
}

// Changes `v` in place. It runs in the air as well as on the ground, so a jump or fall does not
// press the body against a wall.
void CharacterController::holdOffSteep(glm::vec3& v, glm::vec3 dir) const {
    const PhysicsWorld* physics = world().system<PhysicsWorld>();
    if (!physics || !capsule_) return;
    const glm::vec3 feet = body_->position() - glm::vec3(0.0f, feetOffset(), 0.0f);
    RaycastHit ahead;
    if (!physics->raycast(feet + glm::vec3(0.0f, kProbeLift, 0.0f), dir, ahead, capsule_->radius + 0.15f)) return;
    if (math::angleBetween(ahead.normal, glm::vec3(0.0f, 1.0f, 0.0f)) <= maxSlope) return;
    glm::vec3 n{ahead.normal.x, 0.0f, ahead.normal.z};
    // A surface facing straight down has no horizontal normal, so there is no direction to hold
    // off from.
    if (glm::length(n) < 1e-4f) return;
    n = glm::normalize(n);
    const float into = glm::dot(v, -n);
    // Cancels just the part heading into the surface, so the body slides along it: v (3, 0, 4)
    // against normal (0, 0, -1) becomes (3, 0, 0).
    if (into > 0.0f) v += n * into;
}

void CharacterController::setWalking(bool on) {
    if (on == walking_) return;
    walking_ = on;
    if (animator && !moveParameter.empty()) animator->setBool(moveParameter, on);
}

void CharacterController::onPhysicsStep() {
    // A kinematic body is left to whoever moves it; grounded_ and the walking flag keep their last
    // values.
    if (!body_ || body_->isKinematic) return;
    const float dt = world().time().fixedDeltaTime;
    const PhysicsWorld* physics = world().system<PhysicsWorld>();
    RaycastHit ground;
    const glm::vec3 pos = body_->position();
    // Down from the capsule's middle, so the ray never starts on the ground's surface.
    const float middle = capsule_ ? capsule_->center.y : 0.0f;
    // The length is the distance from the middle to the feet plus groundProbe, so feet hovering
    // less than groundProbe above the ground still count as grounded.
    grounded_ = physics && physics->raycast(pos + glm::vec3(0.0f, middle, 0.0f), {0.0f, -1.0f, 0.0f}, ground,
                                            middle + feetOffset() + groundProbe);
    groundNormal_ = grounded_ ? ground.normal : glm::vec3(0.0f, 1.0f, 0.0f);

    desired_ = wanted();
    const float speed = glm::length(desired_);
    glm::vec3 v = desired_;
    if (speed > 0.0f) {
        const glm::vec3 dir = desired_ / speed;
        // The facing turns by a limited angle per step, while the velocity takes the new direction
        // at once.
        body_->setRotation(math::rotateTowards(body_->rotation(), math::lookRotation(dir), turnSpeed * dt));
        if (grounded_) {
            // Too steep to walk up: keep only the part of the walk that does not climb it.
            const glm::vec3 downhill{groundNormal_.x, 0.0f, groundNormal_.z};
            // The ground normal's horizontal part points down the slope. A slope handled here
            // skips climbStep(), so no ledge is climbed from it.
            if (math::angleBetween(groundNormal_, glm::vec3(0.0f, 1.0f, 0.0f)) > maxSlope && glm::length(downhill) > 1e-4f) {
                const glm::vec3 d = glm::normalize(downhill);
                const float into = glm::dot(v, -d);
                if (into > 0.0f) v += d * into;
            } else if (climbStep(dir)) {
                // Returning before setVelocity() leaves the body's velocity as it was.
                return setWalking(true);  // up a ledge: this step is spent on it
            }
        }
        holdOffSteep(v, dir);
    }
    // Taken from the body so that gravity and falls survive the horizontal steering.
    v.y = body_->velocity().y;
    if (grounded_ && speed > 0.0f) {
        // Walking along a gentle slope keeps the feet on it rather than launching off its top.
        const glm::vec3 along = math::projectOnPlane(glm::vec3(v.x, 0.0f, v.z), groundNormal_);
        // Uphill on a walkable 30 degree slope at 4 units/s, along.y is about 1.73; the max keeps
        // a faster rise.
        if (along.y > 0.0f) v.y = std::max(v.y, along.y);
    }
    body_->setVelocity(v);
    setWalking(speed > 0.0f);
}

// Resets the walk state but not the body's velocity, so its remaining motion is left to physics.
void CharacterController::onDeactivate() {
    desired_ = glm::vec3(0.0f);
    setWalking(false);
}

void CharacterController::describe(Describer& d) {
    d.field("moveSpeed", moveSpeed);
    d.field("turnSpeed", turnSpeed);
    d.field("stepHeight", stepHeight);
    d.field("maxSlope", maxSlope);
    d.field("deadZone", deadZone);
    d.field("groundProbe", groundProbe);
    SKY_REF(d, joystick);
    SKY_REF(d, viewCamera);
    d.field("moveParameter", moveParameter);
    d.field("leftShoulder", leftShoulder);
    d.field("rightShoulder", rightShoulder);
    d.field("grounded", grounded_);
    d.op("setGravity", &CharacterController::setGravity);
    d.op("setKinematic", &CharacterController::setKinematic);
    d.op("setColliderEnabled", &CharacterController::setColliderEnabled);
    d.op("setArmIK", &CharacterController::setArmIK);
}

}  // namespace sky
