#pragma once
// The player's choice of flight camera: the orbit camera (default) or the chase camera. While the
// chase camera is chosen and a plane is flown under the orbit camera, the chase camera takes over
// the screen; the orbit camera keeps tracking unseen, so switching back, a landing shot or the end
// of the flight hand the view back at once.
#include "engine/core/object.h"

namespace sky {
class Camera;
}
class AirCraftCam;

class ChaseCamSwitch : public sky::Component {
    SKY_COMPONENT(ChaseCamSwitch)
public:
    /// The chase camera's object (a Camera and an AirCraftCam).
    sky::Ref<sky::Object> chaseCam;
    /// The orbit camera's lens: switched off while the chase camera has the screen.
    sky::Ref<sky::Camera> orbitLens;
    /// The player picked the chase camera.
    bool chaseSelected = false;

    /// Swaps between the orbit and the chase camera (bound to a HUD button, a key and the pause panel).
    void SwitchCamera() { chaseSelected = !chaseSelected; }
    /// True while the chase camera is the one on screen.
    bool chaseShown() const;

    void onFrame() override;
    void describe(sky::Describer& d) override;

private:
    sky::Ref<AirCraftCam> chase_;
};
