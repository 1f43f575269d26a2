#pragma once
// A follow camera: it places the scene's main camera behind and beside a target plane, flies it in
// from the side at the start and keeps it looking at the plane. The camera on its own object is
// only a holder of lens settings and is switched off.
#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace sky {
class Camera;
}

class OrbitCam : public sky::Component {
    SKY_COMPONENT(OrbitCam)
public:
    /// The plane to follow.
    sky::Ref<sky::Object> TargetAeroplane;
    /// Distance along the turned flat heading, along the turned side axis, and height (world units).
    float CameraZOffset = 10.0f;
    float CameraXOffset = 10.0f;
    float CameraYOffset = 2.0f;
    /// Turn applied to the heading and the side axis, degrees (180 = behind).
    float CameraAngle = 180.0f;
    /// Last computed start position.
    glm::vec3 cameraPosition{0.0f};
    /// Working axes.
    glm::vec3 xAxis{0.0f};
    glm::vec3 zAxis{0.0f};
    /// Snap to the goal instead of gliding.
    bool stopLerping = false;
    /// A drag is in progress: the camera stays still.
    bool shouldRotate = false;

    /// Bound to UI pointer events.
    void beginDrag();
    void endDrag();
    void onPointerDownUI();
    void onPointerUpUI();
    /// Puts the main camera at its start: behind the plane, 25 units to the side.
    void delay();

    void onStart() override;
    void onAfterFrame() override;
    void describe(sky::Describer& d) override;

private:
    sky::Camera* mainCamera();
    sky::Ref<sky::Camera> lens_;        // the switched-off camera on this object
    sky::Ref<sky::Camera> mainCamera_;  // looked up once, again only when it is gone
};
