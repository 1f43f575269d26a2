/*
 * Drives a wheeled car. Each physics step turns the gas, brake and steering inputs into torques
 * and a steering angle on the wheel colliders, with the signed forward speed deciding whether a
 * pedal drives or brakes. Each frame then copies the colliders' poses onto the visible wheel
 * models. A car that stays tipped and nearly still for long enough is set upright where it lies.
 * Deactivation leaves the brakes fully on, and activation releases them.
 */
#include "platform/car/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "platform/car/car_controls.h"

namespace sky {

void CarController::onCreate() {
    body_ = getComponent<RigidBody>();
    if (!body_) logError("CarController on '{}' needs a RigidBody", object().name);
}

void CarController::onActivate() {
    for (const auto& w : wheels)
        if (w) w->brakeTorque = 0.0f;
}

void CarController::onDeactivate() { park(); }

void CarController::park() {
    for (const auto& w : wheels)
        if (w) {
            w->motorTorque = 0.0f;
            w->brakeTorque = maxBrakeTorque;
        }
}

void CarController::StopVehicle() {
    park();
    if (!body_ || body_->isKinematic) return;
    // Sideways and upward motion is dropped but a fall goes on: a vertical speed of -3 stays -3,
    // while 2 becomes 0.
    body_->setVelocity({0.0f, std::min(0.0f, body_->velocity().y), 0.0f});
    body_->setAngularVelocity(glm::vec3(0.0f));
}

bool CarController::tipped() const {
    // The dot product is the cosine of the tilt, so a smaller value means a larger tilt. With
    // tippedAngle at 60 the limit is 0.5, and a car on its side gives about 0.
    return glm::dot(transform().up(), glm::vec3(0.0f, 1.0f, 0.0f)) < std::cos(glm::radians(tippedAngle));
}

void CarController::PutBackOnWheels() {
    tippedFor_ = 0.0f;
    // The heading is the nose's, seen from above; a car standing on its nose keeps the roof's.
    glm::vec3 f = transform().forward();
    // The limit is a squared length: below 0.01 horizontally, the nose gives atan2 no steady
    // heading.
    if (f.x * f.x + f.z * f.z < 1e-4f) f = transform().up();
    const glm::quat upright = glm::angleAxis(std::atan2(f.x, f.z), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 at = transform().position() + glm::vec3(0.0f, rightingLift, 0.0f);
    if (body_) {
        body_->setPosition(at);
        body_->setRotation(upright);
        body_->setVelocity(glm::vec3(0.0f));
        body_->setAngularVelocity(glm::vec3(0.0f));
    } else {
        transform().setPositionAndRotation(at, upright);
    }
}

float CarController::forwardSpeed() const {
    return body_ ? glm::dot(body_->velocity(), transform().forward()) : 0.0f;
}

void CarController::onPhysicsStep() {
    if (!body_ || wheels.size() < 4) return;
    const float dt = world().time().fixedDeltaTime;
    const float gas = controls ? controls->gasInput() : 0.0f;
    const float brake = controls ? controls->brakeInput() : 0.0f;
    const float steerIn = controls ? controls->steerInput() : 0.0f;
    const float v = forwardSpeed();
    // The time must be unbroken: one step upright or moving faster starts it again from zero.
    tippedFor_ = tipped() && glm::length(body_->velocity()) < tippedSpeed ? tippedFor_ + dt : 0.0f;
    if (tippedFor_ >= rightAfterSeconds) PutBackOnWheels();

    float motor = 0.0f, braking = 0.0f;
    if (gas > 0.0f) {
        if (v < -reverseBelow) braking = gas;  // rolling back: the gas stops it first
        else if (v < topSpeed) motor = gas;
    }
    if (brake > 0.0f) {
        // Near standstill the brake pedal becomes reverse at half torque. It overwrites the gas,
        // so both pedals fully down give a motor value of -0.5.
        if (v > reverseBelow) braking = std::max(braking, brake);
        else if (v > -reverseSpeed) motor = -brake * 0.5f;
    }
    // Steering narrows with speed: if steerAtTopSpeed is 0.3, half of topSpeed leaves 0.65 of
    // maxSteerAngle.
    const float lock = maxSteerAngle * math::lerp(1.0f, steerAtTopSpeed, std::clamp(std::abs(v) / topSpeed, 0.0f, 1.0f));
    steer_ = math::moveTowards(steer_, steerIn * lock, steerRate * dt);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider* w = wheels[i].get();
        if (!w) continue;
        w->motorTorque = motor * maxMotorTorque;
        w->brakeTorque = braking * maxBrakeTorque;
        // List order matters: the first two wheels steer, while every wheel drives and brakes.
        w->steerAngle = i < 2 ? steer_ : 0.0f;
    }
}

void CarController::onFrame() {
    // Models pair with wheels by index; extras in the longer list are ignored.
    for (std::size_t i = 0; i < wheels.size() && i < wheelModels.size(); ++i)
        if (wheels[i] && wheelModels[i]) {
            glm::vec3 p;
            glm::quat q;
            wheels[i]->worldPose(p, q);
            wheelModels[i]->transform().setPositionAndRotation(p, q);
        }
}

void CarController::describe(Describer& d) {
    SKY_REF(d, wheels);
    SKY_REF(d, controls);
    d.field("maxMotorTorque", maxMotorTorque);
    d.field("maxBrakeTorque", maxBrakeTorque);
    d.field("maxSteerAngle", maxSteerAngle);
    d.field("steerAtTopSpeed", steerAtTopSpeed);
    d.field("steerRate", steerRate);
    d.field("topSpeed", topSpeed);
    d.field("reverseSpeed", reverseSpeed);
    d.field("reverseBelow", reverseBelow);
    d.field("tippedAngle", tippedAngle);
    d.field("tippedSpeed", tippedSpeed);
    d.field("rightAfterSeconds", rightAfterSeconds);
    d.field("rightingLift", rightingLift);
    d.computed("tipped", [this] { return tipped(); });
    d.field("steer", steer_);
    d.computed("forwardSpeed", [this] { return forwardSpeed(); });
    d.op("StopVehicle", &CarController::StopVehicle);
    d.op("PutBackOnWheels", &CarController::PutBackOnWheels);
}

}  // namespace sky
