#pragma once
// Walks a passenger (or a group) along the waypoints of an EditorPath, turning toward each, and
// stops at the last one with the "Walk" animation flag cleared.
#include "engine/core/object.h"

class EditorPath;

class MovePathScript : public sky::Component {
    SKY_COMPONENT(MovePathScript)
public:
    sky::Ref<EditorPath> PathFollow;
    int currentWayPointID = 0;
    float speed = 1.0f;
    float rotationSpeed = 5.0f;
    bool startMoving = false;

    void onFrame() override;
    void describe(sky::Describer& d) override;

private:
    void arrive();
    float reachDisance = 1.0f;
    bool rotateAtYPos = false;
    bool loggedNoPath_ = false;
};
