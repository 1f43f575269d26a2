#include "content/scenes.h"

#include "content/audio/stock_sounds.h"
#include "content/game_scene.h"
#include "content/hud/game_icons.h"
#include "content/splash_scene.h"
#include "content/story/story_levels.h"

namespace content {

void registerScenes(sky::World& world) { registerScenes(world, storyLevels()); }

void registerScenes(sky::World& world, const std::vector<StoryLevel>& storyRows) {
    registerGameIcons();
    registerStockSounds();
    world.registerScene(kSplashScene, "Splash", buildSplashScene);
    world.registerScene(kGameScene, "Game", [&storyRows](sky::World& w) { buildGameScene(w, storyRows); });
}

}  // namespace content
