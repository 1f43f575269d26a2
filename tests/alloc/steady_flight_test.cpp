// Steady flight allocates nothing: a frame of the headless game with the plane cruising, map markers
// in the minimap's range, must not touch the heap (every operator new of the process is counted
// while the frames run).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <tuple>
#include <unistd.h>

#include "app/autopilot/autopilot.h"
#include "app/game_app.h"
#include "content/hud/minimap.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "game/gameplay/GameManager.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
// The non-throwing forms too (std::stable_sort's buffer comes from one).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    return std::aligned_alloc(align, (n + align - 1) / align * align);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept { return operator new(n, a, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// A plane, and whether every frame is collected for drawing as in a window (the null backend keeps
// its record) or not, as the headless game runs.
class SteadyFlight : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(SteadyFlight, FramesAllocateNothing) {
    const auto dir = std::filesystem::temp_directory_path() / ("skyport-alloc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        app::Options o;
        o.headless = true;
        o.dataDir = dir;
        o.start = "free-flight";
        o.plane = std::get<0>(GetParam());
        auto world = app::makeGameWorld(o);
        world->system<sky::RenderSystem>()->backendAs<sky::NullRenderBackend>()->keepRecord = std::get<1>(GetParam());
        ASSERT_EQ(app::startGame(*world, o), "");
        const float dt = 1.0f / 60.0f;
        for (int i = 0; i < 30; ++i) world->frame(dt);  // the plane settles on its wheels, as in the demo
        auto& pilot = world->addSystem(std::make_unique<app::Autopilot>(*world));
        world->frame(dt);
        ASSERT_EQ(pilot.engage("takeoff", nullptr), "");
        for (int i = 0; i < 60 * 60 && pilot.phase() != app::Autopilot::Phase::Cruising; ++i) world->frame(dt);
        ASSERT_EQ(pilot.phase(), app::Autopilot::Phase::Cruising);
        // Five markers riding along with the plane, so the minimap places their icons every frame.
        GameManager& gm = *GameManager::instance;
        ASSERT_TRUE(gm.activeJet && gm.miniMap);
        for (int i = 0; i < 5; ++i) {
            sky::Object& o = world->createObject("Marker", gm.activeJet.get());
            o.transform().setLocalPosition({(i - 2) * 60.0f, 0.0f, 100.0f});
            content::addMapMarker(o, static_cast<content::MapMarkerKind>(i), gm);
        }
        for (int i = 0; i < 120; ++i) world->frame(dt);  // pools and caches reach their size
        const auto* radar = gm.miniMap->getComponent<sky::RadarMinimap>();
        ASSERT_TRUE(radar);
        allocations = 0;
        counting = true;
        for (int i = 0; i < 120; ++i) world->frame(dt);
        counting = false;
        EXPECT_EQ(allocations.load(), 0) << "allocations in 120 frames of steady flight";
        EXPECT_EQ(radar->visibleIcons(), 5);
        if (std::get<1>(GetParam())) EXPECT_GT(world->system<sky::RenderSystem>()->stats().meshesDrawn, 0) << "the frames were collected";
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Planes, SteadyFlight, ::testing::Combine(::testing::Values(0, 4), ::testing::Bool()));

}  // namespace
