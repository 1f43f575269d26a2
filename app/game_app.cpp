#include "app/game_app.h"

#include "content/scenes.h"
#include "engine/storage/data_dir.h"

namespace app {

std::unique_ptr<sky::World> makeGameWorld(const Options& options) {
    sky::WorldConfig config;
    config.dataDir = options.dataDir.empty() ? sky::defaultDataDirectory() : options.dataDir;
    config.seed = options.seed;
    config.headless = options.headless;
    auto world = std::make_unique<sky::World>(config);
    content::registerScenes(*world);
    return world;
}

void startGame(sky::World& world, const Options& /*options*/) {
    // Until the splash screen counts down on its own, both start straight into the game scene.
    world.loadSceneNow(content::kGameScene);
}

}  // namespace app
