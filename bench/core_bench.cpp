// Engine core costs: per-frame hook dispatch, template instantiate + destroy, scene reload.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

class Ticker : public sky::Component {
    SKY_COMPONENT(Ticker)
public:
    int ticks = 0;
    void onFrame() override { ++ticks; }
};

class Idle : public sky::Component {
    SKY_COMPONENT(Idle)
};

void buildObjects(sky::World& w, int n) {
    for (int i = 0; i < n; ++i) {
        auto& o = w.createObject("Obj");
        o.addComponent<Ticker>();
        o.addComponent<Ticker>();
        o.addComponent<Idle>();
    }
}

// 5,000 objects with 3 components each (two with onFrame, one without).
void BM_FrameDispatch5000x3(benchmark::State& state) {
    sky::World w;
    w.time().fixedDeltaTime = 1.0f;  // no physics step inside the timed frames
    buildObjects(w, 5000);
    w.frame(0.0f);
    for (auto _ : state) w.frame(0.0f);
}
BENCHMARK(BM_FrameDispatch5000x3)->Unit(benchmark::kMicrosecond);

// A 20-object template (a root with 19 children in two levels), instantiated then destroyed.
void BM_InstantiateDestroy20(benchmark::State& state) {
    sky::World w;
    auto tpl = sky::makeTemplate("Plane", [](sky::Object& root) {
        root.addComponent<Ticker>();
        sky::World& world = root.world();
        for (int i = 0; i < 4; ++i) {
            auto& part = world.createObject("Part", &root);
            part.addComponent<Idle>();
            for (int j = 0; j < 4; ++j) world.createObject("Piece", &part).addComponent<Idle>();
        }
        world.createObject("Extra", &root);
        world.createObject("Extra2", &root);
        world.createObject("Extra3", &root);
    });
    for (auto _ : state) {
        sky::Object& o = w.instantiate(tpl, {0, 0, 0}, {1, 0, 0, 0});
        w.destroy(o);
        w.frame(0.0f);
    }
}
BENCHMARK(BM_InstantiateDestroy20)->Unit(benchmark::kMicrosecond);

// Reloading a scene of 5,000 objects (tear down + build + bring to life).
void BM_Reload5000(benchmark::State& state) {
    sky::World w;
    w.registerScene(1, "big", [](sky::World& world) { buildObjects(world, 5000); });
    w.loadSceneNow(1);
    for (auto _ : state) w.loadSceneNow(1);
}
BENCHMARK(BM_Reload5000)->Unit(benchmark::kMillisecond);

}  // namespace
