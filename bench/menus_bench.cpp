// "Retry" as the player presses it in a quick level: the loading screen shows, the game scene is
// reloaded (the old one torn down, the new one built: airport, planes, HUD, menus, sounds) and
// the new scene's first frame runs its start-up and the restart path back into the level.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include <fmt/format.h>

#include "app/game_app.h"
#include "game/menus/MenuScript.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_RetryReload(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / fmt::format("skyport-retry-bench-{}", ::getpid());
    std::filesystem::create_directories(dir);
    {
        app::Options o;
        o.headless = true;
        o.dataDir = dir;
        o.start = "quick 0";
        auto world = app::makeGameWorld(o);
        if (const std::string why = app::startGame(*world, o); !why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
        for (auto _ : state) {
            // A Ref, not a pointer: the new script may be built at the old one's address.
            const sky::Ref<MenuScript> old = MenuScript::instance;
            old->OnUiBtnClick("Retry");
            int frames = 0;
            while (old && frames++ < 60) world->frame(kFrame);
            world->frame(kFrame);  // the new scene's first frame: start-up and the restart path
            if (old) {
                state.SkipWithError("the scene did not reload");
                break;
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_RetryReload)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
