#include "content/planes/plane_table.h"

namespace content {

// Full-throttle acceleration is maxEnginePower x speedMulitplier / mass; top speed is where
// drag + dragIncrease x speed eats it. Take-off runs stay well inside the 2 km runway.
// The control effects are sized to each plane's inertia (its collision boxes and mass) so every
// plane answers the stick alike: effect / (inertia x angularDrag) is about 3 for roll, 2.5 for pitch
// and 0.5 for yaw.
const std::array<PlaneTuning, kPlaneCount>& planeTunings() {
    static constexpr std::array<PlaneTuning, kPlaneCount> rows{{
        //  name           mass  drag    angDrag takeOff mult    power  roll   pitch  yaw   aero   dragInc    retract rollRes ragdoll debris
        {"SkyHopper",     1.0f, 0.020f, 0.10f,  26,     0.075f, 40.f,  2.8f,  1.2f,  0.7f, 0.05f, 0.00010f,  false,  0.06f,   8.0f,  150.0f},
        {"CropDuster",    1.2f, 0.022f, 0.10f,  25,     0.090f, 40.f,  4.8f,  1.9f,  1.1f, 0.05f, 0.00012f,  false,  0.06f,   8.0f,  150.0f},
        {"Pelican",       1.5f, 0.018f, 0.10f,  30,     0.110f, 40.f,  15.0f, 7.9f,  3.8f, 0.05f, 0.00008f,  true ,  0.06f,   8.0f,  200.0f},
        {"Skylark",       1.6f, 0.012f, 0.10f,  36,     0.140f, 40.f,  8.4f,  7.8f,  2.8f, 0.05f, 0.00006f,  true ,  0.06f,   8.0f,  200.0f},
        {"LazerFighter",  2.0f, 0.010f, 0.10f,  42,     0.240f, 40.f,  5.3f,  10.0f, 2.6f, 0.05f, 0.00005f,  true ,  0.06f,  10.0f,  250.0f},
    }};
    return rows;
}

}  // namespace content
