#pragma once
// SceneLoad: loads the game scene as soon as its own scene starts.
#include "engine/core/object.h"

class SceneLoad : public sky::Component {
    SKY_COMPONENT(SceneLoad)
public:
    /// Build index of the scene to load.
    int sceneIndex = 1;

    void onStart() override;
    void describe(sky::Describer& d) override;
};
