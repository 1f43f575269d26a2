#include "engine/math/math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace sky::math {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadToDeg = 180.0 / kPi;
constexpr double kDegToRad = kPi / 180.0;

// Below this cos(pitch) the yaw and roll axes coincide (gimbal lock) and only their combination is
// defined; float quaternions carry ~1e-7 noise, so yaw read from such tiny terms would be garbage.
constexpr double kGimbalCos = 1e-6;

// Wraps degrees into [0, 360) as a float. The float cast can round 359.99999999 up to 360, and
// -0 must not leak out, so both are folded to 0.
float wrap360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    auto f = static_cast<float>(r);
    if (f >= 360.0f || f == 0.0f) f = 0.0f;
    return f;
}

glm::dquat axisRotation(double degrees, glm::dvec3 unitAxis) {
    const double half = degrees * kDegToRad * 0.5;
    const glm::dvec3 v = unitAxis * std::sin(half);
    return {std::cos(half), v.x, v.y, v.z};
}

// Shortest rotation carrying unit vector `from` onto unit vector `to`.
glm::quat fromToRotation(glm::vec3 from, glm::vec3 to) {
    const float d = glm::dot(from, to);
    if (d < -1.0f + 1e-6f) {
        // Opposite: any axis perpendicular to `from` works; prefer up so a turned-around forward
        // stays upright.
        glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), from);
        if (glm::dot(axis, axis) < 1e-12f) axis = glm::cross(glm::vec3(1, 0, 0), from);
        axis = glm::normalize(axis);
        return {0.0f, axis.x, axis.y, axis.z};
    }
    const glm::vec3 c = glm::cross(from, to);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

}  // namespace

// ---- Rotations -------------------------------------------------------------------------------

glm::quat fromEuler(glm::vec3 degrees) {
    const glm::dquat q = axisRotation(degrees.y, {0, 1, 0}) * axisRotation(degrees.x, {1, 0, 0}) *
                         axisRotation(degrees.z, {0, 0, 1});
    return glm::quat(glm::normalize(q));
}

glm::vec3 toEuler(const glm::quat& qf) {
    glm::dquat q(qf);
    const double len = glm::length(q);
    if (!(len > 0.0)) return {0.0f, 0.0f, 0.0f};
    q = q / len;
    const double w = q.w, x = q.x, y = q.y, z = q.z;

    // Rotation matrix entries m[row][col] of Ry(yaw) * Rx(pitch) * Rz(roll):
    //   m12 = -sin(pitch), m10 = cos(pitch) sin(roll), m11 = cos(pitch) cos(roll),
    //   m02 = sin(yaw) cos(pitch), m22 = cos(yaw) cos(pitch).
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    const double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    // atan2 rather than asin: asin loses most of its precision next to ±90°.
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch < kGimbalCos) {
        // Looking straight up or down: put the whole turn into yaw.
        yaw = std::atan2(-m20, m00);
    } else {
        yaw = std::atan2(m02, m22);
        // Take roll from what is left once yaw and pitch are undone, so the three angles always
        // rebuild this rotation even when yaw was read from small terms close to the lock.
        const glm::dquat rest = glm::conjugate(axisRotation(pitch * kRadToDeg, {1, 0, 0})) *
                                glm::conjugate(axisRotation(yaw * kRadToDeg, {0, 1, 0})) * q;
        roll = 2.0 * std::atan2(rest.z, rest.w);
    }
    return {wrap360(pitch * kRadToDeg), wrap360(yaw * kRadToDeg), wrap360(roll * kRadToDeg)};
}

glm::quat angleAxis(float degrees, glm::vec3 axis) {
    const float len2 = glm::dot(axis, axis);
    if (!(len2 > 0.0f) || !std::isfinite(len2)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::dvec3 unit = glm::normalize(glm::dvec3(axis));
    return glm::quat(glm::normalize(axisRotation(degrees, unit)));
}

glm::vec3 forward(const glm::quat& q) { return glm::normalize(q * glm::vec3(0, 0, 1)); }
glm::vec3 right(const glm::quat& q) { return glm::normalize(q * glm::vec3(1, 0, 0)); }
glm::vec3 up(const glm::quat& q) { return glm::normalize(q * glm::vec3(0, 1, 0)); }

glm::quat lookRotation(glm::vec3 fwd, glm::vec3 upHint) {
    const float f2 = glm::dot(fwd, fwd);
    if (!(f2 > 1e-12f) || !std::isfinite(f2)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = fwd / std::sqrt(f2);
    const float u2 = glm::dot(upHint, upHint);
    glm::vec3 r(0.0f);
    if (u2 > 1e-12f && std::isfinite(u2)) r = glm::cross(upHint / std::sqrt(u2), f);
    if (glm::dot(r, r) < 1e-10f) return fromToRotation({0, 0, 1}, f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
    return slerpUnclamped(a, b, clamp01(t));
}

glm::quat slerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    if (!(maxDegrees > 0.0f)) return from;
    const float total = angle(from, to);
    if (total <= maxDegrees) return to;
    return slerpUnclamped(from, to, maxDegrees / total);
}

float angle(const glm::quat& a, const glm::quat& b) {
    // The relative rotation's half angle from atan2 stays accurate for tiny angles, where
    // acos(dot) would round to 0 or NaN.
    const glm::dquat d = glm::conjugate(glm::dquat(a)) * glm::dquat(b);
    const double s = glm::length(glm::dvec3(d.x, d.y, d.z));
    return static_cast<float>(2.0 * std::atan2(s, std::abs(d.w)) * kRadToDeg);
}

// ---- Vectors ---------------------------------------------------------------------------------

float angleBetween(glm::vec3 a, glm::vec3 b) {
    const glm::dvec3 da(a), db(b);
    if (glm::dot(da, da) == 0.0 || glm::dot(db, db) == 0.0) return 0.0f;
    return static_cast<float>(std::atan2(glm::length(glm::cross(da, db)), glm::dot(da, db)) * kRadToDeg);
}

float signedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
    const float unsignedAngle = angleBetween(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

glm::vec3 projectOnPlane(glm::vec3 v, glm::vec3 normal) { return v - project(v, normal); }

glm::vec3 project(glm::vec3 v, glm::vec3 onto) {
    const float n2 = glm::dot(onto, onto);
    if (!(n2 > 0.0f)) return glm::vec3(0.0f);
    return onto * (glm::dot(v, onto) / n2);
}

// ---- Interpolation and stepping --------------------------------------------------------------

float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
glm::vec3 lerpUnclamped(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }

float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    const float d = target - current;
    if (std::abs(d) <= maxDelta) return target;
    return current + (d > 0.0f ? maxDelta : -maxDelta);
}

glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDelta) {
    const glm::vec3 d = target - current;
    const float dist = glm::length(d);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    const float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return moveTowards(current, current + d, maxDelta);
}

namespace {

// One step of the critically damped spring: how hard it pulls, how much motion survives the step,
// and how far the target may be held (maxSpeed over smoothTime).
struct DampStep {
    float omega, decay, maxChange;
};

DampStep dampStep(float smoothTime, float dt, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    // Padé approximation of exp(-omega * dt), exact enough for any frame length.
    const float x = omega * dt;
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x), std::max(0.0f, maxSpeed) * smoothTime};
}

float clampChange(float change, float maxChange) { return std::clamp(change, -maxChange, maxChange); }

glm::vec3 clampChange(glm::vec3 change, float maxChange) {
    const float len = glm::length(change);
    return len > maxChange ? change / len * maxChange : change;
}

// Whether `out` reached or passed `target` coming from `current`.
bool reached(float current, float target, float out) {
    return static_cast<double>(target - current) * static_cast<double>(out - target) >= 0.0;
}

bool reached(glm::vec3 current, glm::vec3 target, glm::vec3 out) {
    return glm::dot(glm::dvec3(target - current), glm::dvec3(out - target)) >= 0.0;
}

template <class V>
V dampTowards(V current, V target, V& velocity, float smoothTime, float dt, float maxSpeed) {
    // A zero step has nothing to integrate, and the overshoot correction below divides by dt.
    if (!(dt > 0.0f)) return current;
    const DampStep k = dampStep(smoothTime, dt, maxSpeed);
    const V change = clampChange(current - target, k.maxChange);
    const V goal = current - change;
    const V temp = (velocity + k.omega * change) * dt;
    velocity = (velocity - k.omega * temp) * k.decay;
    V out = goal + (change + temp) * k.decay;
    // Reaching or passing the target ends the approach. Landing exactly on it counts too:
    // otherwise the leftover velocity carries the next step past it.
    if (reached(current, target, out)) {
        out = target;
        velocity = V(0.0f);
    }
    return out;
}

}  // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    return dampTowards(current, target, velocity, smoothTime, dt, maxSpeed);
}

glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float dt,
                     float maxSpeed) {
    return dampTowards(current, target, velocity, smoothTime, dt, maxSpeed);
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed) {
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, dt,
                      maxSpeed);
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

// ---- Scalars and angles ----------------------------------------------------------------------

float deltaAngle(float a, float b) {
    double d = std::fmod(static_cast<double>(b) - static_cast<double>(a), 360.0);
    if (d <= -180.0) d += 360.0;
    if (d > 180.0) d -= 360.0;
    return static_cast<float>(d) + 0.0f;  // + 0 folds -0 to 0
}

float wrapAngle180(float degrees) { return deltaAngle(0.0f, degrees); }

float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on `length` (or a hair below 0) for tiny negative t.
    if (r >= length || r < 0.0f) return 0.0f;
    return r;
}

float pingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = repeat(t, length * 2.0f);
    return length - std::abs(r - length);
}

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? std::max(hi, lo) : v); }
int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? std::max(hi, lo) : v); }
float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

bool approximately(float a, float b) {
    const float tol = std::max(1e-6f, 1e-6f * std::max(std::abs(a), std::abs(b)));
    return std::abs(a - b) <= tol;
}

// ---- Matrices --------------------------------------------------------------------------------

glm::mat4 trs(glm::vec3 position, const glm::quat& rotation, glm::vec3 scale) {
    glm::mat4 m = glm::mat4_cast(glm::normalize(rotation));
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

}  // namespace sky::math
