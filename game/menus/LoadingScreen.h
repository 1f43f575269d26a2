#pragma once
// LoadingScreen: counts 1 to 100 % on a fixed timer while a spinner turns, then acts. In the
// splash scene (build index 0) it loads the next scene; in the game scene it starts the chosen
// level through MenuScript.MenuPlay, or reloads the scene when loadScene is set. While a reload
// of the game scene is under way it only counts: the new scene replaces it.
#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace sky {
class Text;
}

class LoadingScreen : public sky::Component {
    SKY_COMPONENT(LoadingScreen)
public:
    sky::Ref<sky::Text> countText;
    /// Current percentage, 0 to 100; back to 0 on every activation.
    int count = 0;
    /// Seconds of game time between two steps of the game scene's count.
    float delayForText = 0.02f;
    /// Seconds of game time between two steps of the splash count.
    float splashStepSeconds = 0.07f;
    sky::Ref<sky::Object> rotateObj;
    /// Spinner turn per frame, Euler degrees.
    glm::vec3 axis{0.0f};
    /// Game scene only: at 100 % reload the active scene instead of starting the level.
    bool loadScene = false;
    bool isText = false;

    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;
    void describe(sky::Describer& d) override;

private:
    sky::Sequence gameSceneCount();
    sky::Sequence splashCount();
    void showCount();
};
