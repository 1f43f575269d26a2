/*
 * Converts between world space, viewport fractions and target pixels for one camera. Sizes flow
 * from the target through the pixel rectangle to the aspect ratio and on into the projection,
 * which the point and ray conversions combine with the view matrix. The matrices are rebuilt on
 * each call, so a changed field or transform takes effect at once. The camera joins the render
 * system when activated and leaves it when deactivated, if the world has one.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace sky {

glm::vec2 Camera::targetSize() const {
    if (targetTexture) return {float(targetTexture->width()), float(targetTexture->height())};
    return world().input().screenSize;
}

glm::vec4 Camera::pixelRect() const {
    const glm::vec2 s = targetSize();
    // The two corners are clamped, not the size, so a rect hanging off the target is cut: x =
    // -0.25 with width 0.5 covers 0 to 0.25.
    const glm::vec2 lo = glm::clamp(glm::vec2(rect.x, rect.y), 0.0f, 1.0f);
    const glm::vec2 hi = glm::clamp(glm::vec2(rect.x + rect.z, rect.y + rect.w), 0.0f, 1.0f);
    return {lo.x * s.x, lo.y * s.y, std::max(0.0f, hi.x - lo.x) * s.x, std::max(0.0f, hi.y - lo.y) * s.y};
}

float Camera::aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    const glm::vec4 r = pixelRect();
    return r.w > 0.0f && r.z > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
    // Rigid inverse of the camera's pose; scale on the camera object does not distort the view.
    const Transform& t = transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    const float n = std::max(0.01f, nearClipPlane);
    // Keeps the depth range from collapsing to zero: near 5 with far 2 gives far 5.01.
    const float f = std::max(n + 0.01f, farClipPlane);
    const float a = aspect();
    if (orthographic) {
        const float h = std::max(1e-4f, orthographicSize);
        return glm::orthoLH_NO(-h * a, h * a, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), a, n, f);
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 w) const {
    const glm::vec4 v = viewMatrix() * glm::vec4(w, 1.0f);
    const glm::vec4 c = projectionMatrix() * v;
    // Under perspective, a point in the camera's own plane has w = 0 and lands on the viewport's
    // centre. Points behind the camera have negative w and come out mirrored, so callers need the
    // sign of z to tell them apart.
    const float iw = std::abs(c.w) > 1e-12f ? 1.0f / c.w : 0.0f;
    return {(c.x * iw) * 0.5f + 0.5f, (c.y * iw) * 0.5f + 0.5f, v.z};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 w) const {
    const glm::vec3 vp = worldToViewportPoint(w);
    const glm::vec4 r = pixelRect();
    return {r.x + vp.x * r.z, r.y + vp.y * r.w, vp.z};
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
    const glm::vec4 r = pixelRect();
    const glm::vec2 ndc = r.z > 0 && r.w > 0 ? (screen - glm::vec2(r.x, r.y)) / glm::vec2(r.z, r.w) * 2.0f - 1.0f
                                             : glm::vec2(0.0f);
    const glm::mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    // Unprojects the pixel at both ends of the depth range, which serves perspective and
    // orthographic views alike. The ray therefore starts on the near plane, not at the camera's
    // position.
    glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    const glm::vec3 d = glm::vec3(b - a);
    return {glm::vec3(a), glm::dot(d, d) > 0 ? glm::normalize(d) : transform().forward()};
}

Camera* Camera::main(World& world) {
    auto* rs = world.system<RenderSystem>();
    return rs ? rs->mainCamera() : nullptr;
}

void Camera::describe(Describer& d) {
    d.field("fieldOfView", fieldOfView);
    d.field("nearClipPlane", nearClipPlane);
    d.field("farClipPlane", farClipPlane);
    d.field("orthographic", orthographic);
    d.field("orthographicSize", orthographicSize);
    d.field("depth", depth);
    d.field("rect", rect);
    d.field("frameInterval", frameInterval);
}

void Camera::onActivate() {
    if (auto* rs = world().system<RenderSystem>()) rs->add(*this);
}

void Camera::onDeactivate() {
    if (auto* rs = world().system<RenderSystem>()) rs->remove(*this);
}

}  // namespace sky
