/*
 * Poses a two-bone arm with the law of cosines. ArmIK::solve() reads the joints' world positions,
 * finds where the elbow must be, then turns the shoulder and after it the elbow. onCreate() stores
 * the rest rotations that onDeactivate() puts back.
 */
#include "platform/character/arm_ik.h"

#include <algorithm>
#include <cmath>


namespace sky {

namespace {
// Keeps the solve clear of a straight arm, where the bend direction is undefined.
constexpr float kReachSlack = 1e-3f;

// Shortest rotation from one direction to the other; a vector of almost no length gives the
// identity.
glm::quat turnBetween(glm::vec3 from, glm::vec3 to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return glm::quat(1, 0, 0, 0);
    return glm::quat(from / lf, to / lt);
}
}  // namespace

Object* ArmIK::joint() const { return object().childCount() > 0 ? object().child(0) : nullptr; }

Object* ArmIK::tip() const {
    Object* j = joint();
    return j && j->childCount() > 0 ? j->child(0) : nullptr;
}

void ArmIK::onCreate() {
    restShoulder_ = transform().localRotation();
    if (Object* j = joint()) restElbow_ = j->transform().localRotation();
}

void ArmIK::onDeactivate() {
    transform().setLocalRotation(restShoulder_);
    if (Object* j = joint()) j->transform().setLocalRotation(restElbow_);
}

void ArmIK::onAfterFrame() { solve(); }

void ArmIK::solve() {
    Object* j = joint();
    Object* h = tip();
    if (!target || !j || !h) return;
    const glm::vec3 s = transform().position();
    const glm::vec3 e0 = j->transform().position();
    const glm::vec3 h0 = h->transform().position();
    const float a = glm::length(e0 - s);
    const float b = glm::length(h0 - e0);
    if (a < 1e-5f || b < 1e-5f) return;
    const glm::vec3 toTarget = target->transform().position() - s;
    const float reach = glm::length(toTarget);
    if (reach < 1e-5f) return;
    const glm::vec3 n = toTarget / reach;
    // Bones of 0.3 and 0.25 allow 0.051 to 0.549, so a target 0.8 away is solved at 0.549 and the
    // hand stops short on the line to it.
    const float d = std::clamp(reach, std::abs(a - b) + kReachSlack, a + b - kReachSlack);
    // Which way the elbow bends: toward the hint, else the way it bends now.
    const glm::vec3 hint = (elbow ? elbow->transform().position() : e0) - s;
    // Taking out the hint's part along n leaves a bend direction square to the shoulder-target
    // line.
    glm::vec3 side = hint - n * glm::dot(hint, n);
    if (glm::length(side) < 1e-5f) {
        // A hint on that line gives no direction, so world up supplies one; a vertical line
        // defeats that as well and falls back to X.
        side = glm::cross(n, glm::vec3(0.0f, 1.0f, 0.0f));
        if (glm::length(side) < 1e-5f) side = glm::vec3(1.0f, 0.0f, 0.0f);
    }
    side = glm::normalize(side);
    // x is the elbow's distance along n, y its distance off that line: a = b = 5 and d = 8 give x
    // = 4, y = 3.
    const float x = (a * a - b * b + d * d) / (2.0f * d);
    const float y = std::sqrt(std::max(0.0f, a * a - x * x));
    const glm::vec3 elbowAt = s + n * x + side * y;
    transform().setRotation(turnBetween(e0 - s, elbowAt - s) * transform().rotation());
    // Read again because turning the shoulder has moved both child joints.
    const glm::vec3 e1 = j->transform().position();
    const glm::vec3 h1 = h->transform().position();
    j->transform().setRotation(turnBetween(h1 - e1, s + n * d - e1) * j->transform().rotation());
}

void ArmIK::describe(Describer& d) {
    d.field("elbow", elbow);
    d.field("hand", hand);
    d.field("target", target);
    d.op("solve", &ArmIK::solve);
}

}  // namespace sky
