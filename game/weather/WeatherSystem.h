#pragma once
// A random weather cycle: at intervals drawn from weatherChangeDelay it changes the sky, and
// sometimes starts rain (with its sound) or snow for timeToRemoveVfx seconds.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/render/material.h"

class WeatherSystem : public sky::Component {
    SKY_COMPONENT(WeatherSystem)
public:
    std::vector<sky::Ref<sky::Object>> snowVfx;
    std::vector<sky::Ref<sky::Object>> rainVfx;
    sky::MaterialPtr nightSky, daySky, rainSky;
    /// The possible intervals between two weather changes, whole seconds of game time.
    std::vector<int> weatherChangeDelay;
    /// How long started rain or snow lasts, seconds.
    float timeToRemoveVfx = 20.0f;
    /// Countdown until started effects go (runtime).
    float timeRemainingToRemoveVfx = 0.0f;
    /// The weather drawn last: 1 night, 2 rain, 3 day (runtime).
    int randNum = 0;
    /// Shortest interval the cycle waits, seconds; a shorter (or non-positive) delay in the list
    /// is raised to it, so the weather never changes every frame.
    int minimumDelay = 1;

    void onStart() override;
    void onFrame() override;
    /// The cycle ends with its object; the rain or snow it started goes with it.
    void onDeactivate() override;
    void describe(sky::Describer& d) override;

private:
    sky::Sequence cycle();
    void change();
    void setSky(const sky::MaterialPtr& m);
    int pickDelay();

    // Turns on the objects of `group` that are off, noting them as this cycle's.
    void start(const std::vector<sky::Ref<sky::Object>>& group);
    // Turns off what start() turned on and stops the rain sound.
    void removeStarted();

    // The effect objects this cycle turned on: only those go when the countdown ends (rain or
    // snow the level's weather turned on stays).
    std::vector<sky::Ref<sky::Object>> started_;
    bool rainSounding_ = false;
    bool warnedDelay_ = false;
};
