#pragma once
// Per-plane camera offsets kept with the plane's data; nothing reads them yet.
#include "engine/core/object.h"

class CameraValues : public sky::Component {
    SKY_COMPONENT(CameraValues)
public:
    float camZOffset = 0.0f;
    float camYOffset = 0.0f;

    void describe(sky::Describer& d) override {
        d.field("camZOffset", camZOffset);
        d.field("camYOffset", camYOffset);
    }
};
