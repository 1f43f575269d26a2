#pragma once
// The showroom camera of the plane-selection screen: it circles the displayed plane under drag
// control and zooms out to that plane's distance when a plane is chosen.
#include "engine/core/object.h"

class CamraRotate : public sky::Component {
    SKY_COMPONENT(CamraRotate)
public:
    /// The displayed plane (set by the plane selection).
    sky::Ref<sky::Object> pinPoint;
    /// Goal distance and current distance from the plane (world units).
    float distance = 5.0f;
    float newDis = 0.0f;
    /// Zoom speed, world units per second.
    float lerpSpeed = 0.0f;
    /// Drag sensitivity.
    float xSpeed = 120.0f;
    float ySpeed = 120.0f;
    /// Pitch limits, degrees.
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    /// Per-plane limits kept for the selection screen; the camera does not apply them.
    float distanceMin = 0.5f;
    float distanceMax = 15.0f;
    /// Camera yaw and pitch around the plane, degrees.
    float x = 0.0f;
    float y = 0.0f;

    /// Bound to the drag event of the selection screen; uses real time so it works while paused.
    void Rotate();
    /// Starts the camera 20 units closer than `distance`.
    void adjustCam();
    /// Sets the zoom speed so the camera reaches `distance` in a third of a second.
    void startLerp();
    /// Places the camera on its orbit (one physics step).
    void RotateCam();

    void onStart() override;
    void onPhysicsStep() override;
    void describe(sky::Describer& d) override;
};
