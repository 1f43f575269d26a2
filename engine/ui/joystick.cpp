/*
 * Turns a finger's or a script's offset into two axis values and moves the knob to match. Pointer
 * events reach follow(), which measures the finger against the base in canvas units and passes the
 * raw deflection to applyRaw(); setStick() calls applyRaw() directly. input_ holds the shaped
 * deflection, from which the axis getters derive curve, inversion and snapping on each call.
 * pointerId_ names the one holder, and reset() is the common way back to rest.
 */
#include "engine/ui/joystick.h"

#include <algorithm>

#include <cmath>
#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace sky {

glm::vec2 Joystick::shapeInput(glm::vec2 raw, float deadZone, AxisOptions axes) {
    if (axes == AxisOptions::Horizontal) raw.y = 0.0f;
    if (axes == AxisOptions::Vertical) raw.x = 0.0f;
    // Checked after the unused axis is zeroed, so a bad value on that axis does no harm.
    if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return {0.0f, 0.0f};
    const float mag = glm::length(raw);
    if (mag <= deadZone || mag == 0.0f) return {0.0f, 0.0f};
    // Only lengths above 1 are scaled: (3, 4) becomes (0.6, 0.8). Nothing is rescaled past the
    // dead zone, so with deadZone 0.2 a deflection of 0.3 reads 0.3.
    return mag > 1.0f ? raw / mag : raw;
}

float Joystick::snap(float value, glm::vec2 input, bool horizontalAxis, AxisOptions axes) {
    if (value == 0.0f) return 0.0f;
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    if (axes != AxisOptions::Both) return sign;
    // Angle from straight up, 0..180 degrees.
    const float len = glm::length(input);
    if (len == 0.0f) return 0.0f;
    // The clamp keeps rounding from pushing the ratio past 1, where acos gives NaN.
    const float angle = glm::degrees(std::acos(std::clamp(input.y / len, -1.0f, 1.0f)));
    // Each axis is 0 within 22.5 degrees of the other axis. Input (0.3, 0.8) lies about 20.6
    // degrees from up, so x snaps to 0 and y to 1; (0.6, 0.8) at about 36.9 degrees gives 1 on
    // both.
    if (horizontalAxis) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
    return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
}

glm::vec2 Joystick::response() const {
    const float mag = glm::length(input_);
    const float e = std::isfinite(responseExponent) ? std::clamp(responseExponent, 1.0f, 4.0f) : 1.0f;
    // Scaling by mag^(e-1) makes the length mag^e and keeps the direction: (0.3, 0.4) with
    // exponent 2 becomes (0.15, 0.2).
    glm::vec2 r = mag > 0.0f && e != 1.0f ? input_ * std::pow(mag, e - 1.0f) : input_;
    if (invertVertical) r.y = -r.y;
    return r;
}

float Joystick::horizontal() const { return snapX ? snap(input_.x, input_, true, axisOptions) : response().x; }
float Joystick::vertical() const {
    const float v = snapY ? snap(input_.y, input_, false, axisOptions) : response().y;
    // Snapping reads input_ and skips response(), so the inversion has to be applied here; the
    // unsnapped value already has it.
    return snapY && invertVertical ? -v : v;
}

RectTransform* Joystick::base() const {
    if (auto* b = background.get()) return b;
    return getComponent<RectTransform>();
}

bool Joystick::setStick(float x, float y, std::string* why) {
    if (!isActiveAndEnabled()) {
        if (why) *why = fmt::format("Joystick on {} is inactive", object().path());
        return false;
    }
    if (x == 0.0f && y == 0.0f) {
        releaseStick();
        return true;
    }
    // Takes the stick over from a finger too: that finger's later drags and its release no longer
    // match pointerId_.
    pointerId_ = kScripted;
    applyRaw({x, y});
    return true;
}

void Joystick::releaseStick() { reset(); }

void Joystick::applyRaw(glm::vec2 raw) {
    input_ = shapeInput(raw, deadZone, axisOptions);
    axes_ = {horizontal(), vertical()};
    if (auto* h = handle.get()) {
        const RectTransform* b = base();
        // Half the base's unscaled size, or 50 units without a base. A base 200 wide with
        // handleRange 1 moves the knob 50 units at input 0.5.
        const glm::vec2 radius = b ? uiFrame(b->object()).local.size * 0.5f : glm::vec2(50.0f);
        h->anchoredPosition = input_ * radius * handleRange;
    }
}

void Joystick::follow(glm::vec2 p) {
    RectTransform* b = base();
    if (!b) return;
    const UiFrame f = uiFrame(b->object());
    if (!f.canvas) return;
    const glm::vec2 center = f.offset + f.scale * f.local.center();
    const glm::vec2 reach = glm::abs(f.scale * f.local.size * 0.5f) * handleRange;
    // A base with no extent has no usable deflection, and dividing by its reach would give
    // infinities.
    if (reach.x <= 0.0f || reach.y <= 0.0f) return;
    const glm::vec2 raw = (p - center) / reach;
    const float mag = glm::length(raw);
    if (mode == Mode::Dynamic && mag > moveThreshold) {
        // Drag the base along so the finger stays moveThreshold away from its centre.
        const glm::vec3 ls = b->object().transform().localScale();
        // f.scale already includes the base's own scale. Dividing that out leaves the parent's
        // scale, the unit anchoredPosition is measured in.
        const glm::vec2 parentScale = f.scale / glm::vec2(ls.x == 0 ? 1 : ls.x, ls.y == 0 ? 1 : ls.y);
        // With a reach of 100 and moveThreshold 1, a finger 150 units out reads 1.5 and drags the
        // base 50 units.
        b->anchoredPosition += (raw / mag) * (mag - moveThreshold) * reach / parentScale;
        moved_ = true;
    }
    applyRaw(raw);
}

// Begin-drag and end-drag have no handler here, but claiming them keeps the whole drag stream on
// the stick.
unsigned Joystick::pointerMask() const {
    return pointerBit(PointerEventKind::Down) | pointerBit(PointerEventKind::Up) | pointerBit(PointerEventKind::BeginDrag) |
           pointerBit(PointerEventKind::Drag) | pointerBit(PointerEventKind::EndDrag);
}

void Joystick::onPointerDown(const PointerEventData& e) {
    if (pointerId_ != kNone && pointerId_ != kScripted) return;  // another finger already steers
    pointerId_ = e.pointerId;
    const glm::vec2 p = screenToCanvas(object(), e.position);
    if (mode != Mode::Fixed) {
        if (RectTransform* b = base()) {
            // Saved only while the base is at rest; otherwise a second press during a hold would
            // store a displaced position as the rest position.
            if (!moved_) restPosition_ = b->anchoredPosition;
            if (mode == Mode::Floating) {
                const UiFrame f = uiFrame(b->object());
                const glm::vec3 ls = b->object().transform().localScale();
                const glm::vec2 parentScale = f.scale / glm::vec2(ls.x == 0 ? 1 : ls.x, ls.y == 0 ? 1 : ls.y);
                const glm::vec2 center = f.offset + f.scale * f.local.center();
                // Puts the base's centre under the finger, so the follow() below starts from about
                // zero deflection.
                b->anchoredPosition += (p - center) / parentScale;
                moved_ = true;
            }
        }
    }
    follow(p);
}

void Joystick::onDrag(const PointerEventData& e) {
    if (e.pointerId == pointerId_) follow(screenToCanvas(object(), e.position));
}

void Joystick::onPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointerId_) reset();
}

void Joystick::onDeactivate() { reset(); }

void Joystick::reset() {
    pointerId_ = kNone;
    input_ = axes_ = {0.0f, 0.0f};
    if (auto* h = handle.get()) h->anchoredPosition = {0.0f, 0.0f};
    // restPosition_ holds a real position only after a press in a moving mode, so a base that
    // never moved must not be given it.
    if (moved_)
        if (RectTransform* b = base()) b->anchoredPosition = restPosition_;
    moved_ = false;
}

void Joystick::describe(Describer& d) {
    d.field("handleRange", handleRange);
    d.field("deadZone", deadZone);
    d.field("snapX", snapX);
    d.field("snapY", snapY);
    d.field("moveThreshold", moveThreshold);
    d.field("responseExponent", responseExponent);
    d.field("invertVertical", invertVertical);
    d.field("axes", axes_);
}

}  // namespace sky
