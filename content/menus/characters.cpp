#include "content/menus/characters.h"

#include <memory>

#include "content/menus/character_table.h"
#include "content/planes/plane_shapes.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace content {

sky::Object& buildCharacterModel(sky::World& world, int index, sky::Object* parent) {
    const CharacterRow& row = kCharacters[static_cast<std::size_t>(index) % kCharacters.size()];
    const glm::vec4 skin{0.95f, 0.78f, 0.62f, 1.0f};
    const glm::vec4 boots{0.12f, 0.1f, 0.09f, 1.0f};
    const glm::vec4 belt{0.85f, 0.7f, 0.2f, 1.0f};
    using shapes::blob;
    using shapes::box;
    // Feet at y = 0; about 1.75 m tall.
    sky::MeshPtr figure = shapes::weld(row.name, {
        box("LegL", {0.16f, 0.8f, 0.18f}, {-0.12f, 0.5f, 0}, row.suit),
        box("LegR", {0.16f, 0.8f, 0.18f}, {0.12f, 0.5f, 0}, row.suit),
        box("BootL", {0.18f, 0.12f, 0.28f}, {-0.12f, 0.06f, 0.04f}, boots),
        box("BootR", {0.18f, 0.12f, 0.28f}, {0.12f, 0.06f, 0.04f}, boots),
        box("Torso", {0.46f, 0.62f, 0.26f}, {0, 1.2f, 0}, row.suit),
        box("Belt", {0.48f, 0.07f, 0.28f}, {0, 0.93f, 0}, belt),
        box("Badge", {0.1f, 0.08f, 0.02f}, {0.12f, 1.35f, 0.135f}, belt),
        box("ArmL", {0.12f, 0.6f, 0.13f}, {-0.3f, 1.18f, 0}, row.suit, {0, 0, -8}),
        box("ArmR", {0.12f, 0.6f, 0.13f}, {0.3f, 1.18f, 0}, row.suit, {0, 0, 8}),
        blob("HandL", glm::vec3(0.06f), {-0.35f, 0.86f, 0}, skin),
        blob("HandR", glm::vec3(0.06f), {0.35f, 0.86f, 0}, skin),
        blob("Head", {0.13f, 0.15f, 0.14f}, {0, 1.65f, 0}, skin),
        blob("Hair", {0.14f, 0.08f, 0.15f}, {0, 1.75f, -0.02f}, row.hair),
    });
    sky::Object& o = world.createObject(row.name, parent);
    o.addComponent<sky::MeshRenderer>(figure, std::make_shared<sky::Material>("Pilot"));
    return o;
}

}  // namespace content
