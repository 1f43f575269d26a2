// The character showroom the menu camera looks at, and the pilot the chosen character goes on.
#include "content/menus/character_table.h"
#include "content/menus/characters.h"
#include "content/menus/menu_build.h"
#include "content/menus/menu_parts.h"
#include "engine/render/camera.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"

namespace content {

namespace {

// Where the showroom stands (in front of the terminal) and how the menu camera frames it.
struct ShowroomTuning {
    glm::vec3 at;         // the figure's feet
    float yaw;            // the figure faces this way, degrees
    glm::vec3 camera;     // menu camera position
    glm::vec3 lookAt;     // what it looks at (left of the figure, so the figure stands right of the cards)
    float fieldOfView;
};
constexpr ShowroomTuning kShowroom{{-238.0f, 0.06f, -150.0f}, -90.0f, {-242.5f, 1.45f, -150.0f},
                                   {-238.0f, 1.05f, -148.7f}, 45.0f};

// The pilot's on-foot view: behind and above the pilot where the pilot first stands.
constexpr glm::vec3 kPilotViewOffset{-5.0f, 2.6f, -3.0f};

}  // namespace

namespace menu_build {

using namespace content::menu_ui;

void placePilot(sky::World& world, GameManager& gm) {
    sky::Object* spawn = world.find("/Airport/PilotSpawn");
    sky::Object& player = world.createObject("Player");
    player.tag = "Player";
    if (spawn) player.transform().setPositionAndRotation(spawn->transform().position(), spawn->transform().rotation());
    sky::Object& holder = world.createObject("Model", &player);  // child 0: the model holder
    for (int i = 0; i < kCharacterCount; ++i) {
        sky::Object& model = buildCharacterModel(world, i, &holder);
        model.setActive(false);
        gm.characters.emplace_back(model);
    }
    player.setActive(false);
    gm.Player = player;
    if (gm.PlayerCam) {
        const glm::vec3 at = player.transform().position();
        gm.PlayerCam->transform().setPosition(at + kPilotViewOffset);
        gm.PlayerCam->transform().lookAt(at + glm::vec3(0.0f, 1.2f, 0.0f));
        gm.PlayerCam->setActive(false);  // the menu camera shows until the character is confirmed
    }
    // The on-foot controls: the pause button's canvas stands in until the pilot can walk.
    if (sky::Object* inGame = world.find("/canvasInGame")) {
        sky::Object& controls = node(*inGame, "playerControls", {0.5f, 0.0f}, {10, 10});
        gm.playerControls = controls;
    }
}

sky::Object& buildShowroom(sky::World& world, MenuScript& ms) {
    sky::Object& room = world.createObject("CharacterShowroom");
    room.transform().setPositionAndRotation(kShowroom.at, glm::quat(glm::radians(glm::vec3(0.0f, kShowroom.yaw, 0.0f))));
    for (int i = 0; i < kCharacterCount; ++i) {
        sky::Object& model = buildCharacterModel(world, i, &room);
        model.setActive(i == 0);
        ms.charactersReal.emplace_back(model);
    }
    room.setActive(false);

    sky::Object& cam = world.createObject("menuCam");
    cam.transform().setPosition(kShowroom.camera);
    cam.transform().lookAt(kShowroom.lookAt);
    auto& c = cam.addComponent<sky::Camera>();
    c.fieldOfView = kShowroom.fieldOfView;
    c.farClipPlane = 6000.0f;
    c.depth = 1.0f;  // over the on-foot camera while the menu shows
    ms.menuCam = cam;
    return room;
}

}  // namespace menu_build

}  // namespace content
