#pragma once
// A hard contact of the plane while it rolls on the ground: hitting anything but the ground itself
// at a forward speed of 40 or more explodes the plane (RotateParts.jetExplode, which only acts on
// the ground). The gear does not matter here.
#include "engine/core/object.h"

class AeroplaneController;

class CollisionForGround : public sky::Component {
    SKY_COMPONENT(CollisionForGround)
public:
    /// Forward speed (units/s) from which a contact on the ground breaks the plane.
    static constexpr float kHardContactSpeed = 40.0f;

    void onStart() override;
    void onCollisionEnter(const sky::Collision& c) override;
    void describe(sky::Describer& d) override;

private:
    sky::Ref<AeroplaneController> aeroplaneController;
};
