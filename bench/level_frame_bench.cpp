// The headless frame in every level as the scenario bots play it: a story level opened at its
// marker, started through the plane selection and flown by the built-in pilot's mission mode to
// its complete panel; a quick level flown by its course mode to the finish. The figure is the
// thread's CPU time over the frames from the pilot's engaging to the level's end (the scene's
// build and the walk to the marker are not in it).
#include <benchmark/benchmark.h>

#include <ctime>

#include "app/autopilot/autopilot.h"
#include "bench/game_world.h"
#include "bench/settings.h"
#include "game/gameplay/GameManager.h"

namespace {

using bench::runUntil;
using bench::threadSeconds;

constexpr float kLevelLimit = 600.0f;  // game seconds a level may take before the run counts as broken
constexpr int kSmokeFrames = 60;       // the smoke run only checks the level starts and flies

// Starts the level and engages the pilot as its scenario does; "" or why it could not.
std::string begin(sky::World& w, bool story, int level) {
    app::Options o;
    o.headless = true;
    o.start = fmt::format("{} {}", story ? "story" : "quick", level);
    if (std::string why = app::startGame(w, o); !why.empty()) return why;
    auto& pilot = w.addSystem(std::make_unique<app::Autopilot>(w));
    if (!story) return pilot.engage("course", nullptr);
    GameManager* gm = nullptr;
    if (!runUntil(w, 30.0f, [&] {
            gm = GameManager::instance.get();
            return gm && gm->Player && gm->Player->activeInHierarchy() && gm->levelNum == level && gm->dummyObj;
        }))
        return "the marker did not arm";
    gm->GetUiClick("Mission");
    runUntil(w, 1.0f, [] { return false; });
    gm->SelectPlane();
    runUntil(w, 0.5f, [] { return false; });  // the plane settles on its wheels
    return pilot.engage("mission", nullptr);
}

void levelFrame(benchmark::State& state, bool story) {
    const int level = static_cast<int>(state.range(0));
    double seconds = 0.0;
    long long frames = 0;
    for (auto _ : state) {
        bench::GameWorld g(story ? "story-level" : "quick-level");
        sky::World& w = *g.world;
        if (std::string why = begin(w, story, level); !why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
        const GameManager* gm = GameManager::instance.get();
        const auto shown = [](const sky::Ref<sky::Object>& panel) { return panel && panel->activeInHierarchy(); };
        const auto ended = [&] { return shown(gm->levelCompletePanel) || shown(gm->levelFailedPanel); };
        const int most = bench::smokeRun() ? kSmokeFrames : static_cast<int>(kLevelLimit / bench::kFrame);
        const double t0 = threadSeconds();
        int n = 0;
        for (; n < most && !ended(); ++n) w.frame(bench::kFrame);
        seconds += threadSeconds() - t0;
        frames += n;
        if (!bench::smokeRun() && !shown(gm->levelCompletePanel)) {
            state.SkipWithError(shown(gm->levelFailedPanel) ? "the level failed" : "the level was not completed in time");
            return;
        }
    }
    state.counters["frame_ms"] = frames > 0 ? seconds * 1e3 / static_cast<double>(frames) : 0.0;
    state.counters["game_s"] = static_cast<double>(frames) * bench::kFrame / static_cast<double>(state.iterations());
}

void BM_StoryLevelFrame(benchmark::State& state) { levelFrame(state, true); }
void BM_QuickLevelFrame(benchmark::State& state) { levelFrame(state, false); }

// One play of the level per repetition; its figure is the frame's CPU time (the counter).
void onePlay(benchmark::internal::Benchmark* b) {
    b->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->Iterations(1);
    if (!bench::smokeRun()) b->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_StoryLevelFrame)->Apply(onePlay);
BENCHMARK(BM_QuickLevelFrame)->Apply(onePlay);

}  // namespace
