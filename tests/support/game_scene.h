#pragma once
// The game scene loaded headless in a scratch data folder, with its first frame run: the start of
// most content tests.
#include <memory>

#include "content/scenes.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/gameplay/GameManager.h"
#include "support/scratch_dir.h"

namespace skytest {

struct GameScene {
    static constexpr float kFrame = 1.0f / 60.0f;
    ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    sky::LogCapture log;

    /// `render`: with the render system too (cameras, minimap, markers).
    explicit GameScene(bool render = false) {
        content::setUpGameWorld(world, {.render = render});
        world.loadSceneNow(content::kGameScene);
        world.frame(kFrame);
    }
    GameManager& gm() { return *GameManager::instance; }
};

}  // namespace skytest
