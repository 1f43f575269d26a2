/*
 * Prepares a world by adding its systems in a fixed order, the caller's hook ahead of the UI and
 * rendering last, then registers a builder for each scene index.
 */
#include "content/scenes.h"

#include "content/audio/stock_sounds.h"
#include "content/game_scene.h"
#include "content/hud/game_icons.h"
#include "content/splash_scene.h"
#include "content/story/story_levels.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/menus/MenuScript.h"

namespace content {

void setUpGameWorld(sky::World& world, const GameWorldSetup& setup) {
    // The choices are static, so without this a second world in the same process would start with
    // those left by the first.
    MenuScript::resetChoices();
    sky::enablePhysics(world);
    if (setup.beforeUi) setup.beforeUi(world);
    world.addSystem(std::make_unique<sky::UiSystem>(world));
    world.addSystem(std::make_unique<sky::AudioSystem>(world));
    world.addSystem(std::make_unique<sky::AnimationSystem>(world));
    if (setup.render) world.addSystem(std::make_unique<sky::RenderSystem>(world));
    registerScenes(world);
}

void registerScenes(sky::World& world) { registerScenes(world, storyLevels()); }

void registerScenes(sky::World& world, const std::vector<StoryLevel>& storyRows) {
    registerGameIcons();
    registerStockSounds();
    world.registerScene(kSplashScene, "Splash", buildSplashScene);
    // The lambda holds the rows by reference and reads them when the builder runs, so a temporary
    // vector would dangle.
    world.registerScene(kGameScene, "Game", [&storyRows](sky::World& w) { buildGameScene(w, storyRows); });
}

}  // namespace content
