// Ray casts, line casts and all-hits casts; the shapes they see (compound children, meshes).
#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "physics_fixture.h"

using namespace sky;
using namespace sky::test;

namespace {

// Along +x from the origin: a trigger at 5, a wall tagged "Wall" at 10, one on the ignore layer
// at 15 and a far wall at 500.
class RayTest : public PhysicsTest {
protected:
    void SetUp() override {
        staticBox("Zone", {5, 0, 0}, {1, 4, 4}).getComponent<BoxCollider>()->isTrigger = true;
        staticBox("Wall", {10, 0, 0}, {1, 4, 4}, "Wall");
        staticBox("Ghost", {15, 0, 0}, {1, 4, 4}).layer = kIgnoreRaycastLayer;
        staticBox("Far", {500, 0, 0}, {1, 40, 40}, "Far");
    }
};

}  // namespace

TEST_F(RayTest, ReportsTheNearestSolidColliderAndItsDistance) {
    struct Case {
        glm::vec3 origin;
        float maxDistance;
        std::uint32_t mask;
        TriggerQuery triggers;
        const char* expectName;  // nullptr: no hit
        float expectDistance;
    };
    const Case cases[] = {
        {{0, 0, 0}, math::kInfinity, kDefaultRaycastLayers, TriggerQuery::Ignore, "Wall", 9.5f},
        {{0, 0, 0}, math::kInfinity, kDefaultRaycastLayers, TriggerQuery::Collide, "Zone", 4.5f},
        {{0, 0, 0}, 9.4f, kDefaultRaycastLayers, TriggerQuery::Ignore, nullptr, 0},
        {{0, 0, 0}, 9.6f, kDefaultRaycastLayers, TriggerQuery::Ignore, "Wall", 9.5f},
        {{12, 0, 0}, math::kInfinity, kDefaultRaycastLayers, TriggerQuery::Ignore, "Far", 487.5f},
        {{12, 0, 0}, math::kInfinity, kAllLayers, TriggerQuery::Ignore, "Ghost", 2.5f},
        {{12, 0, 0}, math::kInfinity, layerBit(kIgnoreRaycastLayer), TriggerQuery::Ignore, "Ghost", 2.5f},
        {{0, 0, 0}, math::kInfinity, layerBit(5), TriggerQuery::Collide, nullptr, 0},
        {{0, 10, 0}, math::kInfinity, kAllLayers, TriggerQuery::Collide, "Far", 499.5f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool got = physics.raycast(c.origin, {1, 0, 0}, hit, c.maxDistance, c.mask, c.triggers);
        if (!c.expectName) {
            EXPECT_FALSE(got) << "from x=" << c.origin.x << " max " << c.maxDistance;
            continue;
        }
        ASSERT_TRUE(got) << c.expectName;
        EXPECT_EQ(hit.object()->name, c.expectName);
        EXPECT_NEAR(hit.distance, c.expectDistance, 1e-3f) << c.expectName;
        EXPECT_NEAR(hit.point.x, c.origin.x + c.expectDistance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    }
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.object()->tag, "Wall");
    EXPECT_EQ(hit.rigidBody(), nullptr);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {-1, 0, 0}, hit));
}

TEST_F(RayTest, RaycastAllIsSortedAndLinecastStopsAtItsEnd) {
    const auto hits = physics.raycastAll({0, 0, 0}, {2, 0, 0}, math::kInfinity, kAllLayers, TriggerQuery::Collide);
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.object()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Wall", "Ghost", "Far"}));
    EXPECT_EQ(physics.raycastAll({0, 0, 0}, {1, 0, 0}, 12.0f).size(), 1u);

    RaycastHit hit;
    EXPECT_FALSE(physics.linecast({0, 0, 0}, {9, 0, 0}, hit));
    ASSERT_TRUE(physics.linecast({0, 0, 0}, {11, 0, 0}, hit));
    EXPECT_EQ(hit.object()->name, "Wall");
    ASSERT_TRUE(physics.linecast({0, 0, 0}, {11, 0, 0}, hit, kDefaultRaycastLayers, TriggerQuery::Collide));
    EXPECT_EQ(hit.object()->name, "Zone");
    EXPECT_FALSE(physics.linecast({3, 3, 3}, {3, 3, 3}, hit));
}

TEST_F(RayTest, RaysStartingInsideAColliderDoNotHitIt) {
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({10, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.object()->name, "Far");
}

TEST_F(RayTest, BadInputIsLoggedAndMisses) {
    LogCapture log;
    RaycastHit hit;
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(physics.raycast({NAN, 0, 0}, {1, 0, 0}, hit));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, 0, 0}, hit, NAN));
    EXPECT_TRUE(physics.raycastAll({0, 0, 0}, {INFINITY, 0, 0}).empty());
    EXPECT_EQ(log.count(LogLevel::Error), 4);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, 0, 0}, hit, -1.0f));  // a negative range just misses
    EXPECT_EQ(log.count(LogLevel::Error), 4);
}

TEST_F(PhysicsTest, CompoundCollidersFollowMovedChildren) {
    Object& cart = object("Cart", {0, 0, 0});
    auto& rb = cart.addComponent<RigidBody>();
    rb.isKinematic = true;
    Object& arm = object("Arm", {3, 0, 0}, &cart);
    arm.addComponent<BoxCollider>(glm::vec3(1.0f));
    steps(1);
    const auto hitAt = [&](glm::vec3 from) {
        RaycastHit h;
        return physics.raycast(from, {0, -1, 0}, h, 10.0f) && h.object() == &arm;
    };
    EXPECT_TRUE(hitAt({3, 5, 0}));
    arm.transform().setLocalPosition({0, 0, -4});
    steps(1);
    EXPECT_FALSE(hitAt({3, 5, 0}));
    EXPECT_TRUE(hitAt({0, 5, -4}));
    // Moving the body moves every child shape; so does turning it.
    cart.transform().setPosition({10, 0, 0});
    cart.transform().setEulerAngles({0, 90, 0});
    physics.syncTransforms();  // queries see code moves without waiting for a step
    EXPECT_TRUE(hitAt({6, 5, 0}));
    // A child scaled up grows its shape.
    arm.transform().setLocalScale(glm::vec3(4.0f));
    steps(1);
    EXPECT_TRUE(hitAt({7.6f, 5, 1.6f}));
    EXPECT_EQ(arm.getComponent<BoxCollider>()->attachedRigidBody(), &rb);
}

TEST_F(PhysicsTest, ShapesFollowTheirBodyInFlightAndTheirOwnMovesWithinIt) {
    // A falling body's child shape rides with it; moved within the body as it falls, it is found
    // at its new place. A kinematic body left at rest a long while still answers where it is moved.
    Object& crate = dynamicBox("Crate", {0, 50, 0});
    body(crate).useGravity = false;
    body(crate).setVelocity({10, 0, 0});
    Object& fin = object("Fin", {0, 0, 3}, &crate);
    fin.addComponent<BoxCollider>(glm::vec3(1.0f));
    Object& post = dynamicBox("Post", {-20, 0, 0});
    body(post).isKinematic = true;
    steps(100);  // 2 s: the crate flew 20 m; the post has rested
    const auto hit = [&](glm::vec3 from) {
        RaycastHit h;
        return physics.raycast(from, {0, -1, 0}, h, 10.0f) ? h.object() : nullptr;
    };
    const glm::vec3 at = crate.transform().position();
    EXPECT_NEAR(at.x, 20.0f, 0.5f);
    EXPECT_EQ(hit(at + glm::vec3(0, 5, 3)), &fin);
    fin.transform().setLocalPosition({0, 0, -3});
    steps(1);
    const glm::vec3 now = crate.transform().position();
    EXPECT_EQ(hit(now + glm::vec3(0, 5, -3)), &fin);
    EXPECT_EQ(hit(now + glm::vec3(0, 5, 3)), nullptr);
    post.transform().setPosition({-20, 0, 30});
    steps(1);
    EXPECT_EQ(hit({-20, 5, 30}), &post);
    EXPECT_EQ(hit({-20, 5, 0}), nullptr);
}

TEST_F(PhysicsTest, CompoundChildrenKeepTheirOwnLayersAndTriggers) {
    Object& plane = object("Plane", {0, 0, 0});
    plane.addComponent<RigidBody>().isKinematic = true;
    Object& hull = object("Hull", {0, 0, 0}, &plane);
    hull.addComponent<BoxCollider>(glm::vec3(2.0f));
    Object& probe = object("Probe", {0, -3, 0}, &plane);
    probe.layer = kIgnoreRaycastLayer;
    probe.addComponent<BoxCollider>(glm::vec3(1.0f));
    Object& sensor = object("Sensor", {0, 3, 0}, &plane);
    sensor.addComponent<SphereCollider>(0.5f).isTrigger = true;
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, -10, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.object(), &hull);  // the probe below it is on the ignore layer
    EXPECT_EQ(hit.rigidBody(), plane.getComponent<RigidBody>());
    ASSERT_TRUE(physics.raycast({0, -10, 0}, {0, 1, 0}, hit, math::kInfinity, kAllLayers));
    EXPECT_EQ(hit.object(), &probe);
    ASSERT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0}, hit, math::kInfinity, kAllLayers, TriggerQuery::Collide));
    EXPECT_EQ(hit.object(), &sensor);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    EXPECT_EQ(plane.getComponent<RigidBody>()->colliders().size(), 3u);
}

TEST_F(PhysicsTest, MeshCollidersAsTerrainAndAsDebris) {
    // Terrain: a 20×20 quad at y = 0, two triangles, static.
    Object& terrain = object("Terrain", {0, 0, 0});
    terrain.tag = "Ground";
    terrain.addComponent<MeshCollider>(std::vector<glm::vec3>{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                       std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({2, 5, 3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object()->tag, "Ground");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);

    // Debris: a convex hull of a box's corners on a rigid body lands on the terrain.
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 8; ++i) corners.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    Object& piece = object("Piece", {0, 3, 0});
    piece.addComponent<MeshCollider>(corners, std::vector<std::uint32_t>{}, true);
    piece.addComponent<RigidBody>();
    auto& log = piece.addComponent<ContactLog>();
    steps(100);
    EXPECT_EQ(log.count("CollisionEnter:Terrain"), 1);
    EXPECT_NEAR(piece.transform().position().y, 0.5f, 0.03f);  // the hull's margin is 0.01

    // A triangle mesh cannot ride a body: it becomes its hull, with a warning.
    LogCapture logs;
    Object& odd = object("Odd", {5, 3, 5});
    odd.addComponent<MeshCollider>(corners, std::vector<std::uint32_t>{0, 1, 2}, false);
    odd.addComponent<RigidBody>();
    EXPECT_TRUE(logs.contains("cannot ride a rigid body"));
    steps(100);
    EXPECT_NEAR(odd.transform().position().y, 0.5f, 0.03f);

    // Bad meshes leave the collider without a shape, and say so.
    logs.clear();
    Object& bad = object("Bad", {-5, 0, -5});
    auto& mc = bad.addComponent<MeshCollider>(corners, std::vector<std::uint32_t>{0, 1, 99});
    EXPECT_TRUE(logs.contains("bad indices"));
    EXPECT_FALSE(physics.raycast({-5, 5, -5}, {0, -1, 0}, hit, 4.9f));
    mc.setMesh(corners, {2, 3, 7, 2, 7, 6});  // fixed (the top face): it appears after the next step
    steps(1);
    EXPECT_TRUE(physics.raycast({-5, 5, -5}, {0, -1, 0}, hit, 4.9f));
}

TEST_F(PhysicsTest, TerrainCollidersShareOneCollisionMesh) {
    // One quad's triangles and tree, under two terrains at different places and scales.
    const CollisionMeshPtr quad = CollisionMesh::make({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    ASSERT_TRUE(quad);
    object("Near", {0, 0, 0}).addComponent<MeshCollider>(quad);
    Object& far = object("Far", {100, 2, 0});
    far.transform().setLocalScale({2, 1, 2});
    auto& farCollider = far.addComponent<MeshCollider>(quad);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({5, 5, 5}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object()->name, "Near");
    ASSERT_TRUE(physics.raycast({115, 5, 15}, {0, -1, 0}, hit));  // inside the scaled copy only
    EXPECT_EQ(hit.object()->name, "Far");
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_EQ(farCollider.indices().size(), 6u);

    // A collider given its own mesh leaves the shared one to the others.
    farCollider.setMesh(std::vector<glm::vec3>{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}}, std::vector<std::uint32_t>{0, 2, 1});
    steps(1);
    EXPECT_FALSE(physics.raycast({115, 5, 15}, {0, -1, 0}, hit));
    EXPECT_TRUE(physics.raycast({5, 5, 5}, {0, -1, 0}, hit));

    // Bad triangles make no mesh, and say so; a collider given none has no shape.
    LogCapture logs;
    EXPECT_EQ(CollisionMesh::make({{0, 0, 0}}, {0, 0, 7}), nullptr);
    EXPECT_EQ(CollisionMesh::make({{0, 0, 0}}, {}), nullptr);
    EXPECT_TRUE(logs.contains("collision mesh"));
    object("Nothing", {-50, 0, 0}).addComponent<MeshCollider>(CollisionMeshPtr{});
    EXPECT_FALSE(physics.raycast({-50, 5, 0}, {0, -1, 0}, hit, 10.0f));
}

TEST_F(PhysicsTest, ShapeEditsTakeEffectAtTheNextStep) {
    Object& post = staticBox("Post", {0, 0, 0}, {1, 1, 1});
    auto& box = *post.getComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    box.size = {1, 4, 1};
    box.center = {0, 1, 0};
    steps(1);
    ASSERT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
    const ColliderBounds b = box.bounds();
    EXPECT_NEAR(b.min.y, -1.0f, 1e-3f);
    EXPECT_NEAR(b.max.y, 3.0f, 1e-3f);

    Object& pill = object("Pill", {5, 0, 0});
    auto& capsule = pill.addComponent<CapsuleCollider>(0.5f, 3.0f, 2);  // along z
    ASSERT_TRUE(physics.raycast({5, 0, 10}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.distance, 8.5f, 5e-3f);  // Bullet casts rays at round shapes iteratively
    capsule.direction = 0;
    steps(1);
    ASSERT_TRUE(physics.raycast({5, 0, 10}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 5e-3f);

    Object& ball = object("Ball", {-5, 0, 0});
    auto& sphere = ball.addComponent<SphereCollider>(0.5f);
    steps(3);
    sphere.radius = 2.0f;
    steps(1);
    ASSERT_TRUE(physics.raycast({-5, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

TEST_F(PhysicsTest, StaticCollidersFollowCodeMovesOnly) {
    // Statics are not looked at every step: a move (their own or a parent's) must still reach them,
    // and so must a second collider left on an object after the first is removed.
    Object& yard = object("Yard");
    Object& post = object("Post", {0, 0, 0}, &yard);
    auto& first = post.addComponent<BoxCollider>(glm::vec3(1.0f));
    post.addComponent<BoxCollider>(glm::vec3(1.0f), glm::vec3(0, 2, 0));
    steps(1);
    RaycastHit hit;
    const auto hitAt = [&](glm::vec3 from) { return physics.raycast(from, {0, -1, 0}, hit, 20.0f); };
    ASSERT_TRUE(hitAt({0, 10, 0}));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    yard.transform().setPosition({10, 0, 0});
    steps(1);
    EXPECT_FALSE(hitAt({0, 10, 0}));
    ASSERT_TRUE(hitAt({10, 10, 0}));
    world.destroy(first);
    steps(1);
    post.transform().setLocalPosition({0, 0, 5});
    steps(1);
    EXPECT_FALSE(hitAt({10, 10, 0}));
    ASSERT_TRUE(hitAt({10, 10, 5}));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, AMeshColliderTakesItsRenderersMesh) {
    // Debris: each model piece gets a convex mesh collider and a rigid body at crash time.
    ground();
    Object& piece = object("BodyPiece", {0, 4, 0});
    piece.addComponent<MeshRenderer>().mesh = meshes::box({2, 1, 1});
    auto& collider = piece.addComponent<MeshCollider>(true);
    piece.addComponent<RigidBody>().mass = 20.0f;
    EXPECT_EQ(collider.vertices().size(), meshes::box({2, 1, 1})->vertices().size());
    steps(150);
    EXPECT_NEAR(piece.transform().position().y, 0.5f, 0.03f);

    // A mesh that turns up after the collider is picked up at the next step.
    LogCapture log;
    Object& late = object("Late", {10, 0, 0});
    auto& lateCollider = late.addComponent<MeshCollider>();
    EXPECT_TRUE(log.contains("has no vertices"));
    auto& renderer = late.addComponent<MeshRenderer>();
    RaycastHit hit;
    EXPECT_FALSE(physics.raycast({10, 5, 0}, {0, -1, 0}, hit, 4.0f));
    renderer.mesh = meshes::box({1, 2, 1});
    steps(1);
    ASSERT_TRUE(physics.raycast({10, 5, 0}, {0, -1, 0}, hit, 4.5f));
    EXPECT_EQ(hit.object(), &late);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_FALSE(lateCollider.vertices().empty());
}
