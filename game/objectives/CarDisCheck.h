#pragma once
// A drivable car: when the pilot, standing outside every car, comes within 7 units, this car
// becomes the car of the vehicle change (GameManager.ActiveCar) with its seat, stand point,
// walking path and the steering wheel of the pilot's character.
#include <vector>

#include "engine/core/object.h"

/// One playable character's place in a car.
class PlayerStats {
public:
    sky::Ref<sky::Object> playerSitPos;  // the seat of that character
    sky::Ref<sky::Object> steering;      // the steering wheel shown while that character drives
};

class CarDisCheck : public sky::Component {
    SKY_COMPONENT(CarDisCheck)
public:
    /// The pilot nearer than this (units) arms the car.
    static constexpr float kArmDistance = 7.0f;

    sky::Ref<sky::Object> wayPoints;
    sky::Ref<sky::Object> LeftElbow, LeftHand, RightElbow, RightHand;
    sky::Ref<sky::Object> playerStandPos;
    /// The ground marker shown while the car is free ("GlowCircle").
    sky::Ref<sky::Object> glowCircle;
    std::vector<PlayerStats> characters;  // in character order (GameManager.charIndex)
    float dis = 0.0f;
    bool playOnce = false;

    void onFrame() override;
    void describe(sky::Describer& d) override;

private:
    bool loggedNoRow_ = false;
};
