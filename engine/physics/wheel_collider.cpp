#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_util.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace sky {

namespace {
// Fractions of the stiffest spring and damper an explicit step can carry without blowing up:
// ω·dt stays below 1 for the suspension's own mass share.
constexpr float kSpringLimit = 0.5f;
constexpr float kDamperLimit = 1.0f;

glm::vec3 groundVelocity(const WheelHit& hit) {
    const Collider* c = hit.collider.get();
    const RigidBody* b = c ? c->attachedRigidBody() : nullptr;
    return b ? b->pointVelocity(hit.point) : glm::vec3(0.0f);
}

void pushGround(const WheelHit& hit, glm::vec3 impulseOrForce, bool impulse) {
    const Collider* c = hit.collider.get();
    RigidBody* b = c ? c->attachedRigidBody() : nullptr;
    if (b) b->addForceAtPosition(-impulseOrForce, hit.point, impulse ? ForceMode::Impulse : ForceMode::Force);
}
}  // namespace

WheelCollider::~WheelCollider() {
    if (physics_) physics_->removeWheel(*this);
}

void WheelCollider::onActivate() { PhysicsWorld::of(world()).addWheel(*this); }

void WheelCollider::onDeactivate() {
    if (physics_) physics_->removeWheel(*this);
}

void WheelCollider::describe(Describer& d) {
    d.field("radius", radius);
    d.field("suspensionDistance", suspensionDistance);
    d.field("spring", spring);
    d.field("damper", damper);
    d.field("motorTorque", motorTorque);
    d.field("brakeTorque", brakeTorque);
    d.field("steerAngle", steerAngle);
    d.field("forwardFriction", forwardFriction);
    d.field("sidewaysFriction", sidewaysFriction);
    d.field("rollingResistance", rollingResistance);
    d.field("center", center);
    d.field("isGrounded", grounded_);
}

bool WheelCollider::groundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::worldPose(glm::vec3& position, glm::quat& rotation) const {
    const Transform& t = transform();
    const glm::vec3 up = t.up();
    const float travel = grounded_ ? std::clamp(hitDistance_ - radius, 0.0f, suspensionDistance) : suspensionDistance;
    position = t.transformPoint(center) - up * travel;
    rotation = t.rotation() * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)) *
               glm::angleAxis(spin_, glm::vec3(1, 0, 0));
}

bool WheelCollider::validSize() const {
    return radius > 0.0f && suspensionDistance >= 0.0f && std::isfinite(radius + suspensionDistance);
}

void WheelCollider::lift() {
    grounded_ = false;
    load_ = 0.0f;
    compression_ = 0.0f;
    hit_ = WheelHit{};
}

bool WheelCollider::groundNear(const RigidBody& body) {
    // One look at the box round all the wheels' rays: a body in the air, with nothing else in
    // it, needs none of them cast. A body on its wheels last step is asked the rays straight away.
    for (const WheelCollider* w : body.wheels_)
        if (w->grounded_) return true;
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    const PhysicsWorld* physics = nullptr;
    for (const WheelCollider* w : body.wheels_) {
        if (!w->isActiveAndEnabled()) continue;
        if (!w->physics_ || !w->validSize()) return true;  // probe() reports it
        physics = w->physics_;
        const Transform& t = w->transform();
        const btVector3 from = detail::toBt(t.transformPoint(w->center));
        const btVector3 to = from - detail::toBt(t.up()) * (w->suspensionDistance + w->radius);
        lo.setMin(from);
        lo.setMin(to);
        hi.setMax(from);
        hi.setMax(to);
    }
    return physics && physics->anythingIn(lo, hi, &body);
}

bool WheelCollider::probe() {
    grounded_ = false;
    load_ = 0.0f;
    compression_ = 0.0f;
    if (!physics_) return false;
    if (!validSize()) {
        if (!stiffnessLogged_) logError("WheelCollider on {}: radius and suspension distance must be positive", object().path());
        stiffnessLogged_ = true;
        return false;
    }
    const Transform& t = transform();
    const float len = suspensionDistance + radius;
    std::vector<RaycastHit>& hits = physics_->rayHits_;  // the world's scratch: no allocation a step
    physics_->castRay(t.transformPoint(center), -t.up(), len, kAllLayers, false, false, body_, hits);
    if (hits.empty()) {
        lift();
        return false;
    }
    grounded_ = true;
    hitDistance_ = hits.front().distance;
    hit_.point = hits.front().point;
    hit_.normal = hits.front().normal;
    hit_.collider = hits.front().collider;
    compression_ = std::clamp(len - hitDistance_, 0.0f, suspensionDistance);
    hits.clear();
    return true;
}

float WheelCollider::suspensionForce(float dt, int groundedWheels) {
    btRigidBody* rb = body_->bt();
    const glm::vec3 up = transform().up();
    const btVector3 p = detail::toBt(hit_.point);
    const btVector3 rel = p - rb->getCenterOfMassPosition();
    const glm::vec3 v = detail::toGlm(rb->getVelocityInLocalPoint(rel)) - groundVelocity(hit_);
    // How fast the ray's hit distance shrinks: motion toward the ground, not along the tilted strut
    // (a pitched body rolling fast would otherwise read its forward speed as compression).
    const float facing = glm::dot(up, hit_.normal);
    const float compressing = facing > 0.1f ? -glm::dot(v, hit_.normal) / facing : -glm::dot(v, up);

    // The mass this wheel carries, at most: its share of the body, or less where the body turns easily.
    const float denom = rb->computeImpulseDenominator(p, detail::toBt(up));
    const float share = body_->goodMass_ / static_cast<float>(std::max(1, groundedWheels));
    const float m = denom > 0.0f ? std::min(1.0f / denom, share) : share;
    const float kMax = kSpringLimit * m / (dt * dt);
    const float cMax = kDamperLimit * m / dt;
    float k = std::max(0.0f, spring);
    float c = std::max(0.0f, damper);
    if ((k > kMax || c > cMax) && !stiffnessLogged_) {
        stiffnessLogged_ = true;
        logWarning("WheelCollider on {}: spring {} / damper {} too stiff for a {} kg body; softened to {:.0f} / {:.0f}",
                   object().path(), spring, damper, body_->goodMass_, std::min(k, kMax), std::min(c, cMax));
    }
    k = std::min(k, kMax);
    c = std::min(c, cMax);
    // Past full compression the tyre bottoms out: a stop as stiff as the step allows.
    const float beyond = (suspensionDistance + radius - hitDistance_) - suspensionDistance;
    float f = k * compression_ + c * compressing + (beyond > 0.0f ? beyond * kMax : 0.0f);
    f = std::max(0.0f, f);
    // The ground pushes along its normal; the strut's sideways share is carried by the wheel's
    // linkage, so a tilted body at rest is not pushed along the runway.
    if (f > 0.0f) {
        rb->applyForce(detail::toBt(hit_.normal * f), rel);
        pushGround(hit_, hit_.normal * f, false);
    }
    return f;
}

void WheelCollider::applyGrip(float dt, float share) {
    grip_ = glm::vec3(0.0f);
    btRigidBody* rb = body_->bt();
    const Transform& t = transform();
    const glm::vec3 n = hit_.normal;
    glm::vec3 fwd = glm::angleAxis(glm::radians(steerAngle), t.up()) * t.forward();
    fwd -= n * glm::dot(fwd, n);
    if (glm::length(fwd) < 1e-4f) return;  // the tyre stands on its tread edge: no rolling direction
    fwd = glm::normalize(fwd);
    const glm::vec3 side = glm::cross(n, fwd);
    const btVector3 p = detail::toBt(hit_.point);
    const btVector3 rel = p - rb->getCenterOfMassPosition();
    const glm::vec3 v = detail::toGlm(rb->getVelocityInLocalPoint(rel)) - groundVelocity(hit_);
    const float vf = glm::dot(v, fwd);
    const float vs = glm::dot(v, side);
    const float load = load_;

    // Impulses that would stop the contact point along each direction, split by load so the
    // wheels together stop the body once rather than each stopping all of it.
    const float kf = rb->computeImpulseDenominator(p, detail::toBt(fwd));
    const float ks = rb->computeImpulseDenominator(p, detail::toBt(side));
    const float stopF = kf > 0.0f ? -vf / kf * share : 0.0f;
    float js = ks > 0.0f ? -vs / ks * share : 0.0f;

    // Rolling: the motor drives; brake and rolling resistance oppose up to what stops the wheel.
    const float drive = motorTorque / radius * dt;
    const float surface = hit_.collider ? std::max(0.0f, hit_.collider->rollingResistance) : 0.0f;
    const float resist = (std::max(0.0f, brakeTorque) / radius + (std::max(0.0f, rollingResistance) + surface) * load) * dt;
    float jf = drive + std::clamp(stopF - drive, -resist, resist);

    // Grip limits: a friction ellipse of the two coefficients times the load.
    const float capF = std::max(0.0f, forwardFriction) * load * dt;
    const float capS = std::max(0.0f, sidewaysFriction) * load * dt;
    if (capF <= 0.0f) jf = 0.0f;
    if (capS <= 0.0f) js = 0.0f;
    const float e = (capF > 0.0f ? (jf / capF) * (jf / capF) : 0.0f) + (capS > 0.0f ? (js / capS) * (js / capS) : 0.0f);
    if (e > 1.0f) {
        const float s = 1.0f / std::sqrt(e);
        jf *= s;
        js *= s;
    }
    grip_ = fwd * jf + side * js;  // applied by stepBody once every wheel has been computed

    hit_.forwardDir = fwd;
    hit_.sidewaysDir = side;
    hit_.force = load;
    hit_.forwardSlip = vf;
    hit_.sidewaysSlip = vs;
    rpm_ = vf / (2.0f * std::numbers::pi_v<float> * radius) * 60.0f;
    spin_ = std::fmod(spin_ + vf / radius * dt, 2.0f * std::numbers::pi_v<float>);
}

void WheelCollider::stepBody(RigidBody& body, float dt) {
    btRigidBody* rb = body.bt();
    bool driven = false;
    for (const WheelCollider* w : body.wheels_) driven = driven || (w->isActiveAndEnabled() && w->motorTorque != 0.0f);
    if (!rb->isActive()) {
        if (!driven) return;  // a parked body sleeps on its wheels
        rb->activate(true);
    }
    int grounded = 0;
    if (!groundNear(body)) {
        for (WheelCollider* w : body.wheels_)
            if (w->isActiveAndEnabled()) w->lift();
        return;
    }
    for (WheelCollider* w : body.wheels_)
        if (w->isActiveAndEnabled() && w->probe()) ++grounded;
    if (grounded == 0) return;
    float total = 0.0f;
    for (WheelCollider* w : body.wheels_)
        if (w->grounded_) total += (w->load_ = w->suspensionForce(dt, grounded));
    // All grip impulses are worked out from the same velocities, then applied together, so no
    // wheel's order among its siblings biases the body.
    for (WheelCollider* w : body.wheels_)
        if (w->grounded_) w->applyGrip(dt, total > 0.0f ? w->load_ / total : 1.0f / static_cast<float>(grounded));
    for (WheelCollider* w : body.wheels_) {
        if (!w->grounded_ || w->grip_ == glm::vec3(0.0f)) continue;
        rb->applyImpulse(detail::toBt(w->grip_), detail::toBt(w->hit_.point) - rb->getCenterOfMassPosition());
        pushGround(w->hit_, w->grip_, true);
    }
}

}  // namespace sky
