#pragma once
// Joystick: the on-screen stick. A finger that goes down on it steers two axes in [-1, 1] by its
// offset from the stick's centre, relative to the handle range; a dead zone, per-axis snapping and
// single-axis modes shape the result. Letting go (or deactivating it) returns both axes to 0.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/pointer_target.h"

namespace sky {

class RectTransform;

class Joystick : public PointerTarget {
    SKY_COMPONENT(Joystick)
public:
    enum class AxisOptions { Both, Horizontal, Vertical };
    /// Fixed stays put; Floating centres itself under the finger that goes down; Dynamic also
    /// follows a finger that pulls past moveThreshold.
    enum class Mode { Fixed, Floating, Dynamic };

    /// Full deflection at this many radii (of the background) from the centre.
    float handleRange = 1.0f;
    /// Deflections (0..1) at or below this read as 0.
    float deadZone = 0.0f;
    /// Both axes, or only one (the other reads 0).
    AxisOptions axisOptions = AxisOptions::Both;
    /// Snap an axis to -1, 0 or 1 by the stick's direction (8-way).
    bool snapX = false;
    bool snapY = false;
    /// The response curve: the axes read deflection^responseExponent along the stick's direction
    /// (1 linear; larger values soften the centre for fine control). 1 to 4.
    float responseExponent = 1.0f;
    /// The vertical axis reads upside down (pull back to push the nose down).
    bool invertVertical = false;
    /// Where the base sits while a finger steers (see Mode).
    Mode mode = Mode::Fixed;
    /// Dynamic mode: deflection beyond which the background follows the finger.
    float moveThreshold = 1.0f;
    /// The stick's base (defaults to this object's rect) and the knob drawn under the finger.
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    /// Axis values as the game reads them (response curve, inversion and snapping applied), in [-1, 1].
    float horizontal() const;
    float vertical() const;
    glm::vec2 direction() const { return {horizontal(), vertical()}; }
    /// The deflection after dead zone and axis options, before the curve and snapping (where the
    /// handle is drawn).
    glm::vec2 input() const { return input_; }
    /// True while a finger (or setStick) holds the stick.
    bool held() const { return pointerId_ != kNone; }

    /// Holds the stick at deflection (x, y) (1 = full), through the same dead zone and snapping
    /// as a finger; (0, 0) lets go. False with the reason when the stick is inactive or disabled.
    bool setStick(float x, float y, std::string* why = nullptr);
    /// Lets go of the stick (axes back to 0).
    void releaseStick();

    /// The shaping of a raw deflection (offset / (radius x handleRange)): axis option, then dead
    /// zone (magnitude <= deadZone reads 0) and clamping to the unit circle.
    static glm::vec2 shapeInput(glm::vec2 raw, float deadZone, AxisOptions axes);
    /// Snapping of one axis value of `input`: to 0 or +-1 by the 45-degree sector the stick
    /// points into (single-axis modes: the sign alone).
    static float snap(float value, glm::vec2 input, bool horizontalAxis, AxisOptions axes);

    unsigned pointerMask() const override;
    bool useDragThreshold() const override { return false; }
    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onDeactivate() override;
    void describe(Describer& d) override;

private:
    static constexpr int kNone = -1000000;
    static constexpr int kScripted = -999999;
    RectTransform* base() const;
    void applyRaw(glm::vec2 raw);
    glm::vec2 response() const;
    void follow(glm::vec2 canvasPoint);
    void reset();
    glm::vec2 input_{0.0f};
    glm::vec2 axes_{0.0f};  // horizontal(), vertical() mirrored for dump
    int pointerId_ = kNone;
    glm::vec2 restPosition_{0.0f};
    bool moved_ = false;  // background moved away from restPosition_
};

}  // namespace sky
