#pragma once
#include <functional>
#include <vector>

#include "engine/core/world.h"

namespace content {
struct StoryLevel;
}

namespace content {

/// Build index of the splash scene.
inline constexpr int kSplashScene = 0;
/// Build index of the game scene (menus, airport and every level).
inline constexpr int kGameScene = 1;

/// What the world set-up adds beside the game's own systems.
struct GameWorldSetup {
    bool render = false;  // the render system (headless tests of the game rules go without)
    /// Adds the systems that must see each frame's input before the UI does (a run recorder).
    std::function<void(sky::World&)> beforeUi{};
};

/// The game's world set-up, shared by the app and every test of the game scene: the engine
/// systems the game runs on, the menus' choices back to a new game's (a world is a new game),
/// and every scene registered.
void setUpGameWorld(sky::World& world, const GameWorldSetup& setup = {});

/// Registers every scene of the game with the world.
void registerScenes(sky::World& world);
/// The same, with the game scene's story levels built from `storyRows` instead of the story table
/// (a test flies a level the table does not have). The rows must outlive the world.
void registerScenes(sky::World& world, const std::vector<StoryLevel>& storyRows);

}  // namespace content
