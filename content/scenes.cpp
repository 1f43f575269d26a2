#include "content/scenes.h"

#include "content/splash_scene.h"
#include "content/game_scene.h"

namespace content {

void registerScenes(sky::World& world) {
    world.registerScene(kSplashScene, "Splash", buildSplashScene);
    world.registerScene(kGameScene, "Game", buildGameScene);
}

}  // namespace content
