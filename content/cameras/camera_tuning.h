#pragma once
// Designer numbers of the camera rigs: lenses, framing margins and drag speeds.
#include <glm/glm.hpp>

namespace content {

/// The orbit camera that frames the plane in flight (CameraMultiTarget).
struct OrbitCamTuning {
    float fieldOfView = 60.0f;  // degrees
    float nearClip = 0.3f;
    float farClip = 6000.0f;
    float pitch = 10.0f;  // looking a little down on the plane
    float roll = 0.0f;
    /// Margins around the plane (world units): with the upper margin at 10 while following, the
    /// camera stands about 17 m behind a plane, the plane in the middle of the screen (clear of the
    /// instruction box along the bottom edge).
    float paddingLeft = 7.0f;
    float paddingRight = 7.0f;
    float paddingUp = 10.0f;
    float paddingDown = 10.0f;
    /// The glide smooths changes of framing (a turn, a drag) in the plane's own frame, so the plane
    /// keeps its size at any speed; it restarts from rest every frame, about a fifth of the way a
    /// frame at 60 fps.
    float moveSmoothTime = 0.04f;
    /// Drag: degrees of yaw, and units of upper margin, per second at one unit of pointer axis
    /// (the desktop gives one unit for 10 pixels of mouse motion in a frame).
    float xRotatingSpeed = 120.0f;
    float yRotatingSpeed = 12.0f;
    /// Landing shots: the upper margin they steer to and their steering speed (a twentieth per frame).
    float externalPadupVal = 10.0f;
    float externalLerpSpeed = 20.0f;
    /// Where the celebration confetti bursts, in the camera's axes.
    glm::vec3 confettiOffset{0.0f, 3.0f, 12.0f};
};

/// A finger dragging free screen swings every camera as the mouse does: pointer-axis units per dp
/// of travel (the mouse gives 0.1 per pixel; so a finger on a phone turns the view as far for the
/// same sweep across the glass as a mouse on a desktop screen of the same size in dp).
inline constexpr float kTouchLookPerDp = 0.1f;

/// The showroom camera of the plane selection (CamraRotate). Each plane's display model sets its
/// own distance when it is shown; this one holds until then.
struct SelectionCamTuning {
    float fieldOfView = 50.0f;
    float nearClip = 0.3f;
    float farClip = 3000.0f;
    float distance = 25.0f;
    float xSpeed = 120.0f;
    float ySpeed = 120.0f;
    float yMinLimit = 2.0f;  // never below the apron
    float yMaxLimit = 60.0f;
};

/// The chase camera a player can pick instead of the orbit camera (AirCraftCam): behind and a
/// little above the plane, turning with it.
struct ChaseCamTuning {
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 6000.0f;
    float targetHeight = 2.5f;  // aims over the cockpit, so the plane sits low in the view
    float distance = 16.0f;
    float minDistance = 0.6f;
    float maxDistance = 20.0f;
    float rotationDampening = 3.0f;
    float zoomDampening = 5.0f;
    float offsetFromWall = 2.0f;
};

inline constexpr OrbitCamTuning kOrbitCamTuning{};
inline constexpr ChaseCamTuning kChaseCamTuning{};
inline constexpr SelectionCamTuning kSelectionCamTuning{};

}  // namespace content
