// Procedural meshes are built once and shared: by every plane of a kind, every ring, every reload.
// Sharing must never mix up two shapes, nor carry one instance's look over to another.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "content/meshes/shared_mesh.h"
#include "content/planes/plane_shapes.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "game/aircraft/RotateParts.h"
#include "support/game_scene.h"

namespace {

using content::sharedMesh;
using content::shapes::box;

// Every mesh drawn in the scene, by the path of the object drawing it, in scene order.
std::vector<std::pair<std::string, const sky::Mesh*>> drawnMeshes(const sky::World& world) {
    std::vector<std::pair<std::string, const sky::Mesh*>> out;
    for (sky::Object* root : world.roots())
        for (const sky::MeshRenderer* r : root->getComponentsInChildren<sky::MeshRenderer>(true))
            out.emplace_back(r->object().path(), r->mesh.get());
    return out;
}

}  // namespace

TEST(SharedMesh, SharesOnlyWhatTheSameMakerBuildsFromTheSameArguments) {
    const glm::vec3 size{1.0f, 2.0f, 3.0f}, at{0.0f}, turn{0.0f};
    const glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};
    const sky::MeshPtr first = sharedMesh(&box, "Part", size, at, red, turn);
    EXPECT_EQ(sharedMesh(&box, std::string("Part"), size, at, red, turn), first);
    // Each argument on its own, and another maker, make another mesh.
    const sky::MeshPtr others[] = {
        sharedMesh(&box, "Parts", size, at, red, turn),
        sharedMesh(&box, "Part", glm::vec3(1.0f, 2.0f, 3.5f), at, red, turn),
        sharedMesh(&box, "Part", size, glm::vec3(0.0f, 0.1f, 0.0f), red, turn),
        sharedMesh(&box, "Part", size, at, glm::vec4(1.0f, 0.0f, 0.0f, 0.5f), turn),
        sharedMesh(&box, "Part", size, at, red, glm::vec3(0.0f, 0.0f, 90.0f)),
        sharedMesh(&sky::meshes::box, size, red),
    };
    for (const auto& m : others) {
        ASSERT_TRUE(m);
        EXPECT_NE(m, first);
    }
    // An argument of another type counts as the value the maker sees.
    EXPECT_EQ(sharedMesh(&sky::meshes::cone, 1, 2, 8, glm::vec4(1.0f)), sharedMesh(&sky::meshes::cone, 1.0f, 2.0f, 8, glm::vec4(1.0f)));
}

// The crash chars the crashed plane's own materials; the parked plane of the same kind shares its
// geometry and keeps its paint.
TEST(SharedMesh, PlanesOfAKindShareGeometryAndABurntOneKeepsItsLookToItself) {
    skytest::GameScene g;
    sky::Object& flyable = *g.gm().Planes[0];
    sky::Object& parked = g.world.instantiate(g.gm().planesDummy[0]);
    const auto* flown = flyable.find("Model/Body")->getComponent<sky::MeshRenderer>();
    const auto* shown = parked.find("Model/Parked/Body")->getComponent<sky::MeshRenderer>();
    ASSERT_TRUE(flown && shown && flown->mesh);
    EXPECT_EQ(flown->mesh, shown->mesh);
    const glm::vec4 paint = shown->sharedMaterial()->color;

    auto* parts = flyable.getComponent<RotateParts>();
    parts->ExplodeTheJet();
    // Charred: somewhere between the burnt colour and ash, never black and never the paint.
    const glm::vec4 burnt = flown->sharedMaterial()->color;
    for (int c = 0; c < 3; ++c) {
        EXPECT_GE(burnt[c], parts->burntColor[c]);
        EXPECT_LE(burnt[c], parts->burntAshColor[c]);
    }
    EXPECT_GT(burnt.r + burnt.g + burnt.b, 0.3f);
    EXPECT_EQ(shown->sharedMaterial()->color, paint);
    EXPECT_NE(paint, burnt);
    EXPECT_EQ(flown->mesh, shown->mesh);
}

// Retry, Menu and Restart reload scene 1: the same objects draw the same meshes, and nothing new is
// built (a key that changed on every load would grow the cache each time).
TEST(SharedMesh, AReloadBuildsTheSameSceneFromTheSameMeshes) {
    skytest::GameScene g;
    const auto before = drawnMeshes(g.world);
    const std::size_t built = content::sharedMeshCount();
    ASSERT_GT(before.size(), 500u);
    g.world.loadSceneNow(content::kGameScene);
    g.world.frame(skytest::GameScene::kFrame);
    EXPECT_EQ(drawnMeshes(g.world), before);
    EXPECT_EQ(content::sharedMeshCount(), built);
}
