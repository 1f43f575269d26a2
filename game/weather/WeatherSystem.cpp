/*
 * Runs a random weather loop as a sequence that starts in onStart(): draw a delay, change the sky
 * and perhaps start effects, wait, repeat. The effects end on a separate clock, a countdown that
 * change() sets and onFrame() runs down. Both sides share started_ and rainSounding_, which record
 * what this component switched on, so removal touches nothing else.
 */
#include "game/weather/WeatherSystem.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace {
constexpr int kNight = 1, kRain = 2, kDay = 3;
}

void WeatherSystem::onStart() {
    if (weatherChangeDelay.empty()) {
        // pickDelay() indexes the list without a test of its own, so the cycle must not start with
        // an empty one.
        sky::logError("WeatherSystem on {}: weatherChangeDelay is empty; the weather stays as it is", object().path());
        return;
    }
    startSequence(cycle());
}

void WeatherSystem::setSky(const sky::MaterialPtr& m) {
    SKY_CHECK(m, fmt::format("WeatherSystem on {}: a sky material is not set", object().path()));
    if (auto* rs = world().system<sky::RenderSystem>()) rs->settings.skybox = m;
}

int WeatherSystem::pickDelay() {
    // The index stays in bounds because range() leaves out its upper end; likewise range(1, 4) in
    // change() gives 1, 2 or 3.
    const int picked = weatherChangeDelay[static_cast<std::size_t>(
        world().random().range(0, static_cast<int>(weatherChangeDelay.size())))];
    // The floor is at least 1 even if minimumDelay is 0 or negative. With minimumDelay 5, a drawn
    // 0 becomes 5 and a drawn 30 stays 30.
    const int floor = std::max(1, minimumDelay);
    if (picked < floor && !warnedDelay_) {
        warnedDelay_ = true;
        sky::logError("WeatherSystem on {}: a weather change delay of {} s is raised to {} s", object().path(), picked, floor);
    }
    return std::max(picked, floor);
}

void WeatherSystem::change() {
    randNum = world().random().range(1, 4);
    if (randNum == kRain) {
        setSky(rainSky);
        if (world().random().range(0, 2) == 0) {
            start(rainVfx);
            // Rain and snow share this countdown: if snow has 8 s left when rain starts, both now
            // last the full timeToRemoveVfx.
            timeRemainingToRemoveVfx = timeToRemoveVfx;
            if (auto* rain = getComponent<sky::AudioSource>()) {
                rain->play();
                rainSounding_ = true;
            }
        }
    } else if (randNum == kNight) {
        setSky(nightSky);
        if (world().random().range(0, 2) == 0) {
            start(snowVfx);
            timeRemainingToRemoveVfx = timeToRemoveVfx;
        }
    } else if (randNum == kDay) {
        setSky(daySky);  // effects already running carry on
    }
}

sky::Sequence WeatherSystem::cycle() {
    for (;;) {
        const int delay = pickDelay();
        // The change comes before the wait, so the first one happens as soon as the cycle starts.
        change();
        co_await sky::waitSeconds(static_cast<float>(delay));
    }
}

void WeatherSystem::start(const std::vector<sky::Ref<sky::Object>>& group) {
    for (const auto& o : group) {
        // An object that is already on is not recorded, which leaves it to whoever turned it on
        // and keeps duplicates out of started_.
        if (!o || o->activeSelf()) continue;
        o->setActive(true);
        started_.push_back(o);
    }
}

void WeatherSystem::removeStarted() {
    for (const auto& o : started_)
        if (o) o->setActive(false);
    started_.clear();
    if (rainSounding_)
        if (auto* rain = getComponent<sky::AudioSource>()) rain->stop();
    rainSounding_ = false;
}

void WeatherSystem::onFrame() {
    // The frame that takes the countdown below zero only subtracts; the effects go on the
    // following frame. Resetting to 0 keeps this branch from running again.
    if (timeRemainingToRemoveVfx < 0.0f) {
        timeRemainingToRemoveVfx = 0.0f;
        removeStarted();
    } else if (!started_.empty() || rainSounding_) {
        timeRemainingToRemoveVfx -= world().time().deltaTime;
    }
}

void WeatherSystem::onDeactivate() {
    removeStarted();
    timeRemainingToRemoveVfx = 0.0f;
}

void WeatherSystem::describe(sky::Describer& d) {
    d.field("snowVfx", snowVfx);
    d.field("rainVfx", rainVfx);
    d.computed("nightSky", [this] { return nightSky ? nightSky->name : std::string(); });
    d.computed("daySky", [this] { return daySky ? daySky->name : std::string(); });
    d.computed("rainSky", [this] { return rainSky ? rainSky->name : std::string(); });
    d.field("weatherChangeDelay", weatherChangeDelay);
    d.field("timeToRemoveVfx", timeToRemoveVfx);
    d.field("timeRemainingToRemoveVfx", timeRemainingToRemoveVfx);
    d.field("randNum", randNum);
    d.field("minimumDelay", minimumDelay);
}
