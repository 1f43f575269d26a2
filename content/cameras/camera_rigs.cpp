/*
 * Builds the orbit and plane-selection cameras from their tuning structs and connects the orbit
 * one to the GameManager. Both builders go through addViewCamera for the tag and lens, then add
 * the component that moves the camera. Both roots are switched off before anything is added to
 * them, so neither takes part in the scene until it is activated. wireOrbitCam must run after
 * buildOrbitCamRig, on the root it returned.
 */
#include "content/cameras/camera_rigs.h"

#include "content/cameras/camera_tuning.h"
#include "content/hud/minimap.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "game/cameras/CameraMultiTarget.h"
#include "game/cameras/CamraRotate.h"
#include "game/gameplay/GameManager.h"

namespace content {

sky::Camera& addViewCamera(sky::Object& o, float fieldOfView, float nearClip, float farClip) {
    o.tag = "MainCamera";
    auto& lens = addScreenCamera(o);
    lens.fieldOfView = fieldOfView;
    lens.nearClipPlane = nearClip;
    lens.farClipPlane = farClip;
    return lens;
}

sky::Object& buildOrbitCamRig(sky::World& world) {
    const OrbitCamTuning& t = kOrbitCamTuning;
    sky::Object& rig = world.createObject("oribitCam");
    rig.setActive(false);

    sky::Object& camObj = world.createObject("Camera", &rig);
    addViewCamera(camObj, t.fieldOfView, t.nearClip, t.farClip);
    auto& frame = camObj.addComponent<CameraMultiTarget>();
    frame.Pitch = t.pitch;
    frame.Roll = t.roll;
    frame.PaddingLeft = t.paddingLeft;
    frame.PaddingRight = t.paddingRight;
    frame.PaddingUp = t.paddingUp;
    frame.PaddingDown = t.paddingDown;
    frame.MoveSmoothTime = t.moveSmoothTime;
    frame.xRotatingSpeed = t.xRotatingSpeed;
    frame.yRotatingSpeed = t.yRotatingSpeed;
    frame.externalPadupVal = t.externalPadupVal;
    frame.externalLerpSpeed = t.externalLerpSpeed;
    frame.Targets = {sky::Ref<sky::Object>()};  // element 0: the plane, set by the game

    // Parented to the camera, the burst keeps its place in the view while the camera swings: 3
    // units up and 12 along the camera's z.
    sky::Object& confetti = world.createObject("Confetti", &camObj);
    confetti.transform().setLocalPosition(t.confettiOffset);
    confetti.addComponent<sky::ParticleSystem>(sky::ParticlePreset::Confetti);
    confetti.setActive(false);
    return rig;
}

void wireOrbitCam(GameManager& gm, sky::Object& rig) {
    gm.oribitCam = rig;
    // Taken by position, not by name, so the camera has to stay the rig's first child; another
    // object created under the rig before it would be searched for the framing component instead.
    sky::Object& camObj = *rig.child(0);  // the rig as buildOrbitCamRig lays it out
    gm.orbitFraming = camObj.getComponent<CameraMultiTarget>();
    gm.orbitConfetti = camObj.find("Confetti");
}

sky::Object& buildPlaneSelectionCam(sky::World& world) {
    const SelectionCamTuning& t = kSelectionCamTuning;
    sky::Object& cam = world.createObject("dummyPlaneCam");
    cam.setActive(false);
    addViewCamera(cam, t.fieldOfView, t.nearClip, t.farClip);
    auto& rotate = cam.addComponent<CamraRotate>();
    rotate.distance = t.distance;
    rotate.xSpeed = t.xSpeed;
    rotate.ySpeed = t.ySpeed;
    rotate.yMinLimit = t.yMinLimit;
    rotate.yMaxLimit = t.yMaxLimit;
    return cam;
}

}  // namespace content
