// One headless frame of the game scene with a plane flying: every component, the physics, the UI,
// animation and audio mix, no rendering. The built-in pilot holds the plane circling the airfield.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include <fmt/format.h>

#include "app/autopilot/autopilot.h"
#include "content/free_flight.h"
#include "content/scenes.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_system.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/gameplay/GameManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct FlyingScene {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / fmt::format("skyport-flight-bench-{}", ::getpid());
    std::unique_ptr<sky::World> world;

    explicit FlyingScene(int plane) {
        std::filesystem::create_directories(dir);
        world = std::make_unique<sky::World>(sky::WorldConfig{dir, 1, true});
        sky::enablePhysics(*world);
        world->addSystem(std::make_unique<sky::UiSystem>(*world));
        world->addSystem(std::make_unique<sky::AudioSystem>(*world));
        world->addSystem(std::make_unique<sky::AnimationSystem>(*world));
        content::registerScenes(*world);
        world->loadSceneNow(content::kGameScene);
        std::string why;
        if (!content::startFreeFlight(*world, plane, why)) return;
        auto& pilot = world->addSystem(std::make_unique<app::Autopilot>(*world));
        world->frame(kFrame);
        pilot.engage("takeoff", nullptr);
        for (int i = 0; i < 60 * 45 && pilot.phase() != app::Autopilot::Phase::Cruising; ++i) world->frame(kFrame);
        // Round and round above the runway from here on.
        pilot.engage("fly-to", world->find("/Airport/Runway"));
    }
    ~FlyingScene() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_FlightFrame(benchmark::State& state) {
    FlyingScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.world->frame(kFrame);
    state.SetLabel(content::planeName(static_cast<int>(state.range(0))));
    // Still up there: the frames measured were frames of flight.
    const GameManager* gm = GameManager::instance;
    const auto* ac = gm && gm->activeJet ? gm->activeJet->getComponent<AeroplaneController>() : nullptr;
    state.counters["altitude_m"] = ac ? ac->Altitude : -1.0f;
}
BENCHMARK(BM_FlightFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
