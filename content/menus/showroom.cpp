// The character showroom the menu camera looks at.
#include "content/hud/minimap.h"
#include "content/menus/character_table.h"
#include "content/menus/characters.h"
#include "content/menus/menu_build.h"
#include "content/menus/menu_parts.h"
#include "engine/render/camera.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "game/menus/TurnOnDrag.h"

namespace content {

namespace {

// Where the showroom stands (on the open apron south of the parked planes, facing the camera) and
// how the menu camera frames it: looking north up the apron, with the parked planes, the
// taxiway and the tower behind, the figure whole on the right of the cards.
struct ShowroomTuning {
    glm::vec3 at;         // the figure's feet
    float yaw;            // degrees: the figure faces the camera
    glm::vec3 camera;     // menu camera position
    glm::vec3 lookAt;     // what it looks at (left of the figure, so the figure stands right of the cards)
    float fieldOfView;
    float dragDegreesPerUnit;  // a drag across free screen turns the figure: 0.1 unit a mouse pixel
};
constexpr ShowroomTuning kShowroom{{-200.0f, 0.06f, -201.5f}, 180.0f, {-200.0f, 1.6f, -207.5f},
                                   {-201.4f, 1.0f, -202.5f}, 45.0f, 6.0f};

}  // namespace

namespace menu_build {

using namespace content::menu_ui;

sky::Object& buildShowroom(sky::World& world, MenuScript& ms) {
    sky::Object& room = world.createObject("CharacterShowroom");
    room.transform().setPositionAndRotation(kShowroom.at, glm::quat(glm::radians(glm::vec3(0.0f, kShowroom.yaw, 0.0f))));
    for (int i = 0; i < kCharacterCount; ++i) {
        sky::Object& model = buildCharacterModel(world, i, &room);
        model.setActive(i == 0);
        ms.charactersReal.emplace_back(model);
    }
    room.addComponent<TurnOnDrag>().degreesPerUnit = kShowroom.dragDegreesPerUnit;
    room.setActive(false);

    sky::Object& cam = world.createObject("menuCam");
    cam.transform().setPosition(kShowroom.camera);
    cam.transform().lookAt(kShowroom.lookAt);
    auto& c = addScreenCamera(cam);
    c.fieldOfView = kShowroom.fieldOfView;
    c.farClipPlane = 6000.0f;
    c.depth = 1.0f;  // over the on-foot camera while the menu shows
    ms.menuCam = cam;
    return room;
}

}  // namespace menu_build

}  // namespace content
