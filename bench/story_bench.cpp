// The story from a fresh profile: levels 0 to 9 in order, each opened at its marker, started
// through the plane selection and flown by the built-in pilot, "Next" on each complete panel
// reloading the game scene for the next. Reported in CPU time: the whole playthrough.
#include <benchmark/benchmark.h>

#include "app/autopilot/autopilot.h"
#include "bench/game_world.h"
#include "bench/settings.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"

namespace {

using bench::runUntil;
using bench::runUntil;

constexpr int kStoryLevels = 10;
// Game seconds a level may take before the run counts as broken.
constexpr float kLevelLimit = 600.0f;

std::string playStory(sky::World& w) {
    app::Options o;
    o.headless = true;
    o.start = "story 0";
    if (std::string why = app::startGame(w, o); !why.empty()) return why;
    auto& pilot = w.addSystem(std::make_unique<app::Autopilot>(w));
    for (int level = 0; level < kStoryLevels; ++level) {
        GameManager* gm = nullptr;
        const bool armed = runUntil(w, 30.0f, [&] {
            gm = GameManager::instance.get();
            return gm && gm->Player && gm->Player->activeInHierarchy() && gm->levelNum == level && gm->dummyObj;
        });
        if (!armed) return fmt::format("level {}: the marker did not arm", level);
        gm->GetUiClick("Mission");
        runUntil(w, 1.0f, [] { return false; });
        gm->SelectPlane();
        runUntil(w, 0.5f, [] { return false; });  // the plane settles on its wheels
        if (std::string why = pilot.engage("mission", nullptr); !why.empty()) return fmt::format("level {}: {}", level, why);
        if (!runUntil(w, kLevelLimit, [gm] { return gm->levelCompletePanel && gm->levelCompletePanel->activeInHierarchy(); }))
            return fmt::format("level {} was not completed", level);
        if (level + 1 < kStoryLevels) MenuScript::instance->OnUiBtnClick("Restart");
    }
    return "";
}

// One playthrough per repetition, on a fresh profile (built before the clock starts).
void BM_StoryPlaythrough(benchmark::State& state) {
    bench::GameWorld g("story");
    for (auto _ : state) {
        if (std::string why = playStory(*g.world); !why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
}
BENCHMARK(BM_StoryPlaythrough)->Unit(benchmark::kSecond)->Iterations(1)->Apply([](benchmark::internal::Benchmark* b) {
    if (!bench::smokeRun()) b->Repetitions(5)->ReportAggregatesOnly(true);
});

}  // namespace
