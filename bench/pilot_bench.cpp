// One headless frame of the airport with the pilot walking (the on-foot stick held) and the car
// driving in circles (gas and right held on its controls): the whole game scene steps, the
// walking capsule, the wheel colliders and both follow cameras included.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include <fmt/format.h>

#include "app/game_app.h"
#include "engine/ui/joystick.h"
#include "game/gameplay/GameManager.h"
#include "platform/car/car_controller.h"
#include "platform/car/car_controls.h"
#include "platform/character/character_controller.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_WalkAndDriveFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / fmt::format("skyport-pilot-bench-{}", ::getpid());
    std::filesystem::create_directories(dir);
    {
        app::Options o;
        o.headless = true;
        o.dataDir = dir;
        o.start = "story 0";
        auto world = app::makeGameWorld(o);
        if (const std::string why = app::startGame(*world, o); !why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
        GameManager* gm = GameManager::instance.get();
        auto* walker = gm && gm->Player ? gm->Player->getComponent<sky::CharacterController>() : nullptr;
        sky::Object* car = world->find("/AirportCar");
        auto* drive = car ? car->getComponent<sky::CarController>() : nullptr;
        if (!walker || !walker->joystick || !drive || !drive->controls) {
            state.SkipWithError("the scene has no walking pilot or no car");
            return;
        }
        // Walk in a wide circle; drive in another.
        (void)walker->joystick->setStick(0.3f, 1.0f);
        drive->setEnabled(true);
        drive->controls->press("Gas");
        drive->controls->press("Right");
        for (int i = 0; i < 120; ++i) world->frame(kFrame);
        for (auto _ : state) world->frame(kFrame);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_WalkAndDriveFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
