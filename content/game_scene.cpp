#include "content/game_scene.h"

#include "content/progress_stores.h"

namespace content {

void buildGameScene(sky::World& world) {
    placeProgressStores(world);
    sky::Object& ground = world.createObject("Ground");
    ground.tag = "Ground";
    ground.transform().setLocalScale({4000.0f, 1.0f, 4000.0f});
    sky::Object& light = world.createObject("Directional Light");
    light.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    sky::Object& camera = world.createObject("Main Camera");
    camera.transform().setPosition({0.0f, 10.0f, -30.0f});
    camera.transform().lookAt({0.0f, 0.0f, 0.0f});
}

}  // namespace content
