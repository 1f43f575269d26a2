#pragma once
// The engine's math helpers, on GLM.
//
// Conventions: y up, x right, z forward, left-handed. A body's local axes are right (+x), up (+y)
// and forward (+z). A positive yaw (about +y) turns forward toward right; a positive pitch (about
// +x) turns forward down toward -y; a positive roll (about +z) turns right toward up. Euler angles
// are degrees as (pitch x, yaw y, roll z), applied roll first, then pitch, then yaw:
// q = qYaw * qPitch * qRoll. Angles read back are in [0, 360).
//
// None of these functions logs: degenerate geometry (a zero axis or direction) has a documented
// result so they can run every frame without spamming the log.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace sky::math {

/// Positive infinity, the default "no limit" for speeds.
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// ---- Rotations -------------------------------------------------------------------------------

/// Quaternion from Euler angles in degrees (x pitch, y yaw, z roll), applied roll, pitch, yaw.
glm::quat fromEuler(glm::vec3 degrees);
/// Euler angles in degrees, each in [0, 360); at pitch ±90° (gimbal lock) roll reads 0.
glm::vec3 toEuler(const glm::quat& q);
/// Rotation of `degrees` about `axis` (any length); a zero axis gives identity.
glm::quat angleAxis(float degrees, glm::vec3 axis);

/// The rotated forward axis (+z), unit length.
glm::vec3 forward(const glm::quat& q);
/// The rotated right axis (+x), unit length.
glm::vec3 right(const glm::quat& q);
/// The rotated up axis (+y), unit length.
glm::vec3 up(const glm::quat& q);

/// Rotation facing `forward` with up toward `up`; zero forward → identity; forward ∥ up → shortest turn from +z.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});

/// Spherical interpolation along the shorter arc; t is clamped to [0, 1]; result is unit length.
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);
/// Spherical interpolation along the shorter arc; t outside [0, 1] extrapolates.
glm::quat slerpUnclamped(const glm::quat& a, const glm::quat& b, float t);

/// Turns `from` toward `to` by at most `maxDegrees` (degrees), never past it; maxDegrees ≤ 0 → `from`.
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
/// Smallest angle in degrees [0, 180] between two rotations.
float angle(const glm::quat& a, const glm::quat& b);

// ---- Vectors ---------------------------------------------------------------------------------

/// Unsigned angle in degrees [0, 180] between two directions; 0 when either is zero.
float angleBetween(glm::vec3 a, glm::vec3 b);
/// Degrees (−180, 180] from `from` to `to`, positive as a positive turn about `axis`; 0 for a zero vector.
float signedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis);
/// `v` with its component along `normal` removed; `v` unchanged when normal is zero.
glm::vec3 projectOnPlane(glm::vec3 v, glm::vec3 normal);
/// The component of `v` along `onto`; zero when onto is zero.
glm::vec3 project(glm::vec3 v, glm::vec3 onto);

// ---- Interpolation and stepping --------------------------------------------------------------

/// a + (b - a) * t with t clamped to [0, 1].
float lerp(float a, float b, float t);
/// a + (b - a) * t with t clamped to [0, 1].
glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t);
/// a + (b - a) * t; t outside [0, 1] extrapolates.
float lerpUnclamped(float a, float b, float t);
/// a + (b - a) * t; t outside [0, 1] extrapolates.
glm::vec3 lerpUnclamped(glm::vec3 a, glm::vec3 b, float t);
/// Where `v` lies between a and b, clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float v);

/// Steps `current` toward `target` by at most `maxDelta` (same units), never past it; negative steps away.
float moveTowards(float current, float target, float maxDelta);
/// Steps `current` toward `target` by at most `maxDelta` (distance), never past it; negative steps away.
glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDelta);
/// Steps degrees toward `target` the shorter way by ≤ `maxDelta` degrees; unwrapped, or `target` once in reach.
float moveTowardsAngle(float current, float target, float maxDelta);

/// Critically damped approach (smoothTime, dt in s; velocity, maxSpeed in units/s), never past; dt ≤ 0 → current.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = kInfinity);
/// Vector version of smoothDamp; `maxSpeed` caps the length of the velocity (units/s).
glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float dt, float maxSpeed = kInfinity);
/// smoothDamp for angles in degrees, along the shorter way; `velocity` in degrees/s.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed = kInfinity);
/// Hermite ease (3t² − 2t³) from `from` to `to`, t clamped to [0, 1].
float smoothStep(float from, float to, float t);

// ---- Scalars and angles ----------------------------------------------------------------------

/// Shortest difference b − a between two angles in degrees, in (−180, 180].
float deltaAngle(float a, float b);
/// An angle in degrees wrapped to (−180, 180].
float wrapAngle180(float degrees);
/// t wrapped into [0, length); 0 when length ≤ 0.
float repeat(float t, float length);
/// t bounced back and forth within [0, length]; 0 when length ≤ 0.
float pingPong(float t, float length);
/// v limited to [lo, hi] (lo wins when lo > hi).
float clamp(float v, float lo, float hi);
/// v limited to [lo, hi] (lo wins when lo > hi).
int clamp(int v, int lo, int hi);
/// v limited to [0, 1].
float clamp01(float v);
/// True when a and b differ by at most 1e-6 or by a relative 1e-6, whichever is larger.
bool approximately(float a, float b);

// ---- Matrices --------------------------------------------------------------------------------

/// Translation × rotation × scale: maps local points to the parent space (world units).
glm::mat4 trs(glm::vec3 position, const glm::quat& rotation, glm::vec3 scale);

}  // namespace sky::math
