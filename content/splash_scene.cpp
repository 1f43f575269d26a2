#include "content/splash_scene.h"

namespace content {

void buildSplashScene(sky::World& world) {
    world.createObject("SplashCanvas");
}

}  // namespace content
