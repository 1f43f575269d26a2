#pragma once
// The gameplay camera while the player flies: from a chosen viewing direction it finds the spot from
// which every target fits the view with the given margins, and glides there after each frame. The
// glide is taken in the lead target's frame: the camera travels with the plane and smooths only
// the change of framing, so the plane stays the same size on screen at any speed. The
// player swings it around the plane by dragging; landing shots steer its yaw and vertical margins
// toward a preset.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"

namespace sky {
class Camera;
}

class CameraMultiTarget : public sky::Component {
    SKY_COMPONENT(CameraMultiTarget)
public:
    /// A span of the targets' projection on one camera axis.
    struct ProjectionHits {
        float Max = 0.0f;
        float Min = 0.0f;
        /// A new span widened by paddingToMax above and paddingToMin below.
        ProjectionHits AddPadding(float paddingToMax, float paddingToMin) const {
            return {Max + paddingToMax, Min - paddingToMin};
        }
    };
    /// A camera pose.
    struct PositionAndRotation {
        glm::vec3 Position{0.0f};
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    /// Which pair of view edges a span is for.
    enum class ProjectionEdgeHits { TOP_BOTTOM = 0, LEFT_RIGHT = 1 };

    // ---- viewing direction (degrees) and margins (world units) -------------------------------
    float Pitch = 0.0f;
    float Yaw = 0.0f;  // driven at run time
    float Roll = 0.0f;
    float PaddingLeft = 0.0f;
    float PaddingRight = 0.0f;
    float PaddingUp = 0.0f;    // driven at run time
    float PaddingDown = 0.0f;  // driven at run time
    /// Smoothing time of the position, seconds.
    float MoveSmoothTime = 0.19f;
    /// Drag sensitivity: degrees of yaw, and units of upper margin, per unit of pointer axis per second.
    float xRotatingSpeed = 0.0f;
    float yRotatingSpeed = 0.0f;

    /// The targets as configured; the game writes element 0 (the plane) and clears it at a level's end.
    std::vector<sky::Ref<sky::Object>> Targets;
    /// The list in use: Targets itself after activation (so later writes to Targets[0] are seen), the
    /// list given to SetTargets, or none (nullptr: the camera holds its pose, as after a crash).
    std::vector<sky::Ref<sky::Object>>* _targets = nullptr;
    /// The camera on the same object (its lens decides the framing).
    sky::Ref<sky::Camera> _camera;

    bool drag = false;               // the player is dragging
    bool lerp = false;               // returning to the default view after a drag
    bool LerpCamExternally = false;  // steering toward the external preset
    float externalYawVal = 0.0f;
    float externalPadupVal = 0.0f;
    float externalPadDownVal = 0.0f;
    /// Preset steering speed; a twentieth of it is applied per frame.
    float externalLerpSpeed = 0.0f;

    /// Replaces the list in use.
    void SetTargets(std::vector<sky::Ref<sky::Object>> targets);
    /// Bound to the drag area of the gameplay UI: a drag starts / ends.
    void beginDragUI();
    void endDragUI();
    /// Updates the viewing direction for this frame and returns the pose that frames `targets`
    /// (the first must exist; missing later ones are skipped).
    PositionAndRotation TargetPositionAndRotation(const std::vector<sky::Ref<sky::Object>>& targets);

    void onCreate() override;
    void onActivate() override;
    void onAfterFrame() override;
    void describe(sky::Describer& d) override;

private:
    void updateViewDirection(float targetYaw);
    std::vector<sky::Ref<sky::Object>> setTargets_;  // what SetTargets gave
    std::vector<glm::vec3> seen_;                    // targets in camera axes (kept to avoid allocating per frame)
    // The lead target and where it stood last frame (the glide follows its motion exactly).
    const sky::Object* lead_ = nullptr;
    glm::vec3 leadWas_{0.0f};
};
