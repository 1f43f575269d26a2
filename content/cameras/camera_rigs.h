#pragma once
// The camera rigs of scene 1.
//
// buildOrbitCamRig: root "oribitCam" (built inactive; activating it starts the flight view), its
// child 0 "Camera" (tagged "MainCamera") carrying the Camera and CameraMultiTarget (Targets holds
// one empty element for the plane), and under that an inactive "Confetti" particle effect that
// plays when activated. Bind the gameplay UI's drag area to CameraMultiTarget "beginDragUI" (begin
// drag) and "endDragUI" (end drag).
//
// buildPlaneSelectionCam: root "dummyPlaneCam" (built inactive, tagged "MainCamera") carrying the
// Camera and CamraRotate; pinPoint is set when a plane is shown. Bind the selection screen's drag
// area to CamraRotate "Rotate" (drag).
#include "engine/core/world.h"

namespace sky {
class Camera;
}
class GameManager;

namespace content {

/// Makes `o` a view camera: tagged "MainCamera", with a Camera of this field of view (degrees)
/// and clip planes (metres).
sky::Camera& addViewCamera(sky::Object& o, float fieldOfView, float nearClip, float farClip);

/// Builds the orbit camera rig and returns its root "oribitCam".
sky::Object& buildOrbitCamRig(sky::World& world);
/// Points the GameManager at the orbit rig `rig`: oribitCam, its framing camera and confetti.
void wireOrbitCam(GameManager& gm, sky::Object& rig);
/// Builds the plane-selection camera and returns it ("dummyPlaneCam").
sky::Object& buildPlaneSelectionCam(sky::World& world);

}  // namespace content
