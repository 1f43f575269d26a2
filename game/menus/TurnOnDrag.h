#pragma once
// TurnOnDrag: a figure on show (the pilot showroom) turns about its upright axis while a finger or
// the mouse drags free screen, as the plane showroom's camera swings round its plane.
#include "engine/core/component.h"

class TurnOnDrag : public sky::Component {
    SKY_COMPONENT(TurnOnDrag)
public:
    /// Degrees of turn per unit of the "Mouse X" axis (0.1 a pixel of mouse motion).
    float degreesPerUnit = 6.0f;

    void onFrame() override;
    void describe(sky::Describer& d) override;
};
