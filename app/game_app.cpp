#include "app/game_app.h"

#include "content/free_flight.h"
#include "content/scenes.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/storage/data_dir.h"
#include "engine/ui/ui_system.h"

namespace app {

std::unique_ptr<sky::World> makeGameWorld(const Options& options) {
    sky::WorldConfig config;
    config.dataDir = options.dataDir.empty() ? sky::defaultDataDirectory() : options.dataDir;
    config.seed = options.seed;
    config.headless = options.headless;
    config.lockDataDir = true;  // one game at a time writes a data folder
    auto world = std::make_unique<sky::World>(config);
    sky::enablePhysics(*world);
    world->addSystem(std::make_unique<sky::UiSystem>(*world));
    world->addSystem(std::make_unique<sky::AudioSystem>(*world));  // the desktop swaps in a real device
    world->addSystem(std::make_unique<sky::AnimationSystem>(*world));
    world->addSystem(std::make_unique<sky::RenderSystem>(*world));  // the desktop swaps in the GL backend
    content::registerScenes(*world);
    return world;
}

std::string startGame(sky::World& world, const Options& options) {
    // Until the splash screen counts down on its own, both start straight into the game scene.
    world.loadSceneNow(content::kGameScene);
    if (options.start == "free-flight") {
        std::string why;
        if (!content::startFreeFlight(world, options.plane, why)) return "--start free-flight: " + why;
    }
    return "";
}

}  // namespace app
