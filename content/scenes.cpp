/*
 * Registers icons and sounds, then the two scenes, whose build functions are handed over by id and
 * name rather than called here.
 */
#include "content/scenes.h"

#include "content/audio/stock_sounds.h"
#include "content/game_scene.h"
#include "content/hud/game_icons.h"
#include "content/splash_scene.h"

namespace content {

void registerScenes(sky::World& world) {
    registerGameIcons();
    registerStockSounds();
    world.registerScene(kSplashScene, "Splash", buildSplashScene);
    world.registerScene(kGameScene, "Game", buildGameScene);
}

}  // namespace content
