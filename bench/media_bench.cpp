// Per-frame costs of the UI, audio and animation models: the mixer with many sources, a full
// HUD's draw list and pointer dispatch with two fingers down, and a crowd of animators.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/audio/stock_sounds.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

// 32 looping positional sources at different pitches, moving round the listener: one frame
// (1/60 s = 800 stereo frames) through OpenAL, the master stage and the limiter, as in a window.
void BM_Mix32Sources(benchmark::State& state) {
    sky::World w;
    auto& audio = w.addSystem(std::make_unique<sky::AudioSystem>(w));
    const auto clip = content::stockSound("engine-loop");
    std::vector<sky::AudioSource*> sources;
    for (int i = 0; i < 32; ++i) {
        auto& s = w.createObject("Src").addComponent<sky::AudioSource>();
        s.clip = clip;
        s.loop = true;
        s.pitch = 0.8f + 0.02f * i;
        s.volume = 0.1f;
        s.spatial = true;
        s.play();
        sources.push_back(&s);
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const float a = t + float(i);
            sources[i]->object().transform().setPosition({80.0f * std::cos(a), 10.0f, 80.0f * std::sin(a)});
        }
        audio.mix(800);
    }
    if (!audio.mixing()) state.SkipWithError("OpenAL did not open");
}
BENCHMARK(BM_Mix32Sources)->Unit(benchmark::kMicrosecond);

// The same 32 voices through the plain software mixer the game used before (centred, no
// distance, no doppler), for comparison.
void BM_Mix32SourcesSoftware(benchmark::State& state) {
    const auto clip = content::stockSound("engine-loop");
    std::vector<sky::Voice> voices(32, sky::Voice{clip, 0.0, 0.1f, true, 0});
    std::vector<float> block(1600);
    for (auto _ : state) {
        std::fill(block.begin(), block.end(), 0.0f);
        for (std::size_t i = 0; i < voices.size(); ++i) sky::mixVoice(voices[i], block, 1.0f, 0.8f + 0.02f * float(i));
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_Mix32SourcesSoftware)->Unit(benchmark::kMicrosecond);

// Synthesising every stock sound (done once per run; scene loads share the clips).
void BM_MakeStockSounds(benchmark::State& state) {
    content::registerStockSounds();
    for (auto _ : state)
        for (const auto& name : sky::stockSoundNames()) benchmark::DoNotOptimize(sky::synthesiseStockSound(name)->samples().data());
}
BENCHMARK(BM_MakeStockSounds)->Unit(benchmark::kMillisecond);

// A HUD of 8 panels x 20 labelled buttons (480 graphics) plus a joystick and a slider.
struct Hud {
    sky::World world;
    sky::UiSystem& ui = world.addSystem(std::make_unique<sky::UiSystem>(world));
    Hud() {
        auto& canvas = world.createObject("Canvas");
        canvas.addComponent<sky::Canvas>();
        for (int p = 0; p < 8; ++p) {
            auto& panel = world.createObject("Panel", &canvas);
            panel.addComponent<sky::RectTransform>().place({0.1f * p, 0.5f}, {150, 700});
            panel.addComponent<sky::Image>();
            for (int b = 0; b < 20; ++b) {
                auto& btn = world.createObject("Button", &panel);
                btn.addComponent<sky::RectTransform>().place({0.5f, 0.05f * b}, {140, 30});
                btn.addComponent<sky::Image>();
                btn.addComponent<sky::Button>();
                auto& label = world.createObject("Label", &btn);
                label.addComponent<sky::RectTransform>().stretch();
                label.addComponent<sky::Text>("<color=orange>Button</color> label");
            }
        }
        auto& stick = world.createObject("Stick", &canvas);
        stick.addComponent<sky::RectTransform>().place({0, 0}, {200, 200}, {1100, 150});
        stick.addComponent<sky::Image>();
        stick.addComponent<sky::Joystick>();
        auto& slider = world.createObject("Throttle", &canvas);
        slider.addComponent<sky::RectTransform>().place({0, 0}, {60, 400}, {1220, 400});
        slider.addComponent<sky::Image>();
        slider.addComponent<sky::Slider>().direction = sky::Slider::Direction::BottomToTop;
    }
};

void BM_HudDrawList(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) benchmark::DoNotOptimize(hud.ui.drawList().size());
}
BENCHMARK(BM_HudDrawList)->Unit(benchmark::kMicrosecond);

// A frame with two fingers held and moving (stick and throttle), plus a tap on a button.
void BM_HudPointerFrame(benchmark::State& state) {
    Hud hud;
    auto& pointers = hud.world.input().pointers();
    pointers.push_back({1, {1100, 150}, true, true, false});
    pointers.push_back({2, {1220, 300}, true, true, false});
    hud.world.frame(1.0f / 60.0f);
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f;
        pointers[0].position = {1100 + 40 * std::sin(t), 150 + 40 * std::cos(t)};
        pointers[1].position.y = 300 + 100 * std::sin(t * 0.1f);
        pointers.push_back({3, {75, 300}, false, true, true});  // a tap down and up within the frame
        hud.world.frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_HudPointerFrame)->Unit(benchmark::kMicrosecond);

// 200 animators, each a looping clip moving 4 children with an event per loop.
class Sink : public sky::Component {
    SKY_COMPONENT(Sink)
public:
    int n = 0;
    void Tick() { ++n; }
    void describe(sky::Describer& d) override { d.op("Tick", &Sink::Tick); }
};

void BM_Animators200(benchmark::State& state) {
    sky::World w;
    w.time().fixedDeltaTime = 1.0f;
    w.addSystem(std::make_unique<sky::AnimationSystem>(w));
    auto clip = std::make_shared<sky::AnimationClip>();
    clip->length = 1.0f;
    clip->loop = true;
    clip->event(0.5f, "Tick");
    for (const char* part : {"A", "B", "C", "D"})
        clip->track(part).position(0, {0, 0, 0}).position(0.5f, {0, 1, 0}).position(1, {0, 0, 0}).rotation(0, glm::vec3(0)).rotation(1, glm::vec3(0, 90, 0));
    auto ctl = std::make_shared<sky::AnimatorController>();
    ctl->layer("Base").state("Loop", clip);
    for (int i = 0; i < 200; ++i) {
        auto& o = w.createObject("Animated");
        for (const char* part : {"A", "B", "C", "D"}) w.createObject(part, &o);
        o.addComponent<Sink>();
        o.addComponent<sky::Animator>(ctl);
    }
    for (auto _ : state) w.frame(1.0f / 60.0f);
}
BENCHMARK(BM_Animators200)->Unit(benchmark::kMicrosecond);

}  // namespace
