#pragma once
// FakeLoading: an overlay of the menus that counts 1 to 100 % and hides itself. It covers the
// panels below it, so they take no taps while it shows.
#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace sky {
class Text;
}

class FakeLoading : public sky::Component {
    SKY_COMPONENT(FakeLoading)
public:
    sky::Ref<sky::Text> countText;
    int count = 0;
    /// Seconds of game time between two steps of the count.
    float stepSeconds = 0.07f;
    sky::Ref<sky::Object> rotateObj;
    /// Spinner turn per frame, Euler degrees.
    glm::vec3 axis{0.0f};

    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;
    void describe(sky::Describer& d) override;

private:
    sky::Sequence countUp();
};
