#include "content/game_scene.h"

#include "content/panels/ads_controller.h"
#include "content/progress_stores.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"

namespace content {

void buildGameScene(sky::World& world) {
    placeProgressStores(world);
    placeAdsController(world);
    sky::Object& ground = world.createObject("Ground");
    ground.tag = "Ground";
    auto grass = std::make_shared<sky::Material>("Grass", glm::vec4(0.36f, 0.62f, 0.28f, 1.0f));
    grass->texture = sky::ProceduralTexture::Grass;
    grass->textureScale = {200.0f, 200.0f};
    ground.addComponent<sky::MeshRenderer>(sky::meshes::plane({4000.0f, 4000.0f}), grass);
    sky::Object& light = world.createObject("Directional Light");
    light.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    light.addComponent<sky::Light>();
    sky::Object& camera = world.createObject("Main Camera");
    camera.transform().setPosition({0.0f, 10.0f, -30.0f});
    camera.transform().lookAt({0.0f, 0.0f, 0.0f});
    camera.tag = "MainCamera";
    camera.addComponent<sky::Camera>();
}

}  // namespace content
