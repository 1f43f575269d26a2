/*
 * Turns stick, throttle slider and brake button into one Move() call per physics step. Roll and
 * pitch are closed loops: the stick names an attitude and the controller's measured angles are
 * subtracted from it, so a released stick levels the plane. Yaw and throttle pass through as they
 * are.
 */
#include "game/aircraft/AeroplaneUserControl4Axis.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/JoystickManager.h"
#include "game/gameplay/GameManager.h"

void AeroplaneUserControl4Axis::onCreate() { m_Aeroplane = getComponent<AeroplaneController>(); }

// At 80 degrees full stick asks for 1.40 rad. From level flight the error clamps to 1; at 60
// degrees of bank (1.05 rad) it has shrunk to 0.35, so the input fades as the target nears.
float AeroplaneUserControl4Axis::attitudeError(float axis, float maxAngleDegrees, float currentRadians) {
    return std::clamp(axis * maxAngleDegrees * glm::pi<float>() / 180.0f - currentRadians, -1.0f, 1.0f);
}

void AeroplaneUserControl4Axis::onPhysicsStep() {
    if (!m_Aeroplane) return;
    const JoystickManager* jm = JoystickManager::instance.get();
    const sky::Joystick* stick = jm ? jm->variableJoyStick.get() : nullptr;
    float roll = stick ? stick->horizontal() : 0.0f;
    float pitch = stick ? stick->vertical() : 0.0f;
    // "Fire1" is the air-brake button; the keyboard and gamepad reach it as the AirBrakes action.
    m_AirBrakes = world().input().button("Fire1") || world().input().action("AirBrakes");
    // The same sideways deflection banks and yaws the plane.
    m_Yaw = roll;
    const GameManager* gm = GameManager::instance.get();
    const sky::Slider* slider = jm ? jm->throttleSlider.get() : nullptr;
    m_Throttle = throttleModifiedVal = (gm && gm->engineStrted && slider) ? slider->value() : 0.0f;
    roll = attitudeError(roll, maxRollAngle, m_Aeroplane->RollAngle);
    // With the nose dropping at 0.5 rad/s and a lead of 0.4 s, the pitch is treated as 0.2 rad
    // further down than it is. A lead of 0 uses the present angle alone.
    pitch = attitudeError(pitch, maxPitchAngle, m_Aeroplane->PitchAngle + pitchRate() * pitchLeadTime);
    m_Aeroplane->Move(roll, pitch, m_Yaw, m_Throttle, m_AirBrakes);
}

float AeroplaneUserControl4Axis::pitchRate() const {
    const auto* rb = getComponent<sky::RigidBody>();
    return rb ? glm::dot(rb->angularVelocity(), transform().right()) : 0.0f;
}

void AeroplaneUserControl4Axis::describe(sky::Describer& d) {
    d.field("maxRollAngle", maxRollAngle);
    d.field("maxPitchAngle", maxPitchAngle);
    d.field("pitchLeadTime", pitchLeadTime);
    d.field("m_Aeroplane", m_Aeroplane);
    d.field("m_Throttle", m_Throttle);
    d.field("throttleModifiedVal", throttleModifiedVal);
    d.field("m_Yaw", m_Yaw);
    d.field("m_AirBrakes", m_AirBrakes);
}
