#include "content/airport/airport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/airport/airport_layout.h"
#include "engine/core/log.h"
#include "engine/math/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/renderer.h"

namespace {

using content::kAirportLayout;

class AirportTest : public ::testing::Test {
protected:
    sky::LogCapture log;
    sky::World world;
    sky::PhysicsWorld& physics = sky::enablePhysics(world);
    sky::Object& airport = content::buildAirport(world);

    AirportTest() { physics.syncTransforms(); }

    sky::Object& at(const std::string& path) {
        sky::Object* o = airport.find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // The tag of what a ray straight down from `from` hits first, or "" for nothing.
    std::string tagBelow(glm::vec3 from, sky::RaycastHit* out = nullptr) {
        sky::RaycastHit hit;
        if (!physics.raycast(from, {0, -1, 0}, hit)) return "";
        if (out) *out = hit;
        return hit.object() ? hit.object()->tag : "?";
    }
};

TEST_F(AirportTest, BuildsCleanlyWithTheNamedPartsAndTheirTags) {
    EXPECT_EQ(log.count(sky::LogLevel::Warning), 0);
    EXPECT_EQ(airport.name, "Airport");
    EXPECT_EQ(world.find("/Airport"), &airport);
    for (const char* p : {"Runway", "Taxiways/Taxiway", "Taxiways/TaxiLink0", "Taxiways/TaxiLink1", "Taxiways/TaxiLink2",
                          "Apron", "Ground", "Beach"})
        EXPECT_EQ(at(p).tag, "Ground") << p;
    EXPECT_EQ(at("Sea").tag, "Water");

    // Every surface and obstacle is solid and drawn; the only triggers are the water volumes.
    int obstacles = 0;
    std::set<std::string> seen;
    for (sky::Collider* c : airport.getComponentsInChildren<sky::Collider>()) {
        sky::Object& o = c->object();
        seen.insert(o.tag);
        EXPECT_TRUE(c->inPhysicsWorld()) << o.path();
        if (c->isTrigger) {
            EXPECT_EQ(o.tag, "Water") << o.path();
            EXPECT_EQ(o.layer, sky::kIgnoreRaycastLayer) << o.path();
            continue;
        }
        EXPECT_NE(o.getComponent<sky::MeshRenderer>(), nullptr) << o.path();
        if (o.tag == "Untagged") ++obstacles;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Ground", "Water", "Untagged"}));
    EXPECT_EQ(at("Sea").getComponentsInChildren<sky::Collider>().size(), 8u);  // 4 solid zones round the island, 4 triggers over them
    for (const char* p : {"Buildings/Hangar0", "Buildings/Hangar1", "Buildings/Hangar2", "Buildings/ControlTower",
                          "Buildings/Terminal", "Buildings/FuelTank0", "Buildings/House0", "Buildings/Windsock", "Hills/Hill0",
                          "Trees/Tree0"}) {
        EXPECT_EQ(at(p).tag, "Untagged") << p;
        EXPECT_NE(at(p).getComponent<sky::Collider>(), nullptr) << p;
    }
    EXPECT_GT(obstacles, 30);
    EXPECT_EQ(at("Hills").childCount(), kAirportLayout.hills.size());
    EXPECT_NE(at("Hills/Hill0").getComponent<sky::MeshCollider>(), nullptr);
}

TEST_F(AirportTest, RunwaySizeAndSpawnPoints) {
    const auto& a = kAirportLayout;
    const auto b = at("Runway").getComponent<sky::Collider>()->bounds();
    EXPECT_NEAR(b.size().x, 45.0f, 0.01f);
    EXPECT_NEAR(b.size().z, 2000.0f, 0.01f);
    EXPECT_NEAR(b.max.y, a.runwayTop, 1e-3f);

    struct Spawn {
        const char* path;
        glm::vec3 forward;
    };
    const Spawn spawns[] = {{"RunwayStart", {0, 0, 1}}, {"RunwayEnd", {0, 0, -1}}};
    for (const Spawn& s : spawns) {
        sky::Transform& t = at(s.path).transform();
        EXPECT_NEAR(t.position().x, 0.0f, 1e-4f) << s.path;  // on the centre line
        EXPECT_NEAR(std::abs(t.position().z), a.runwayLength * 0.5f - a.thresholdInset, 1e-3f) << s.path;
        EXPECT_NEAR(t.position().y, a.runwayTop, 1e-4f) << s.path;
        EXPECT_GT(glm::dot(t.forward(), s.forward), 0.9999f) << s.path;
        // Down the runway ahead of the spawn lies the rest of the runway.
        sky::RaycastHit hit;
        EXPECT_EQ(tagBelow(t.position() + t.forward() * 1500.0f + glm::vec3(0, 20, 0), &hit), "Ground");
        EXPECT_EQ(hit.object()->name, "Runway");
    }
    EXPECT_LT(at("RunwayStart").transform().position().z, at("RunwayEnd").transform().position().z);

    sky::Object& spots = at("ParkingSpots");
    ASSERT_GE(spots.childCount(), 5u);
    for (std::size_t i = 0; i < spots.childCount(); ++i) {
        sky::Object& s = *spots.child(i);
        EXPECT_EQ(s.name, "ParkingSpot" + std::to_string(i));
        sky::RaycastHit hit;
        EXPECT_EQ(tagBelow(s.transform().position() + glm::vec3(0, 20, 0), &hit), "Ground") << s.name;
        EXPECT_EQ(hit.object()->name, "Apron") << s.name;
        EXPECT_NEAR(hit.point.y, s.transform().position().y, 1e-3f);
        EXPECT_GT(glm::dot(s.transform().forward(), glm::vec3(1, 0, 0)), 0.9999f);
        // A 40 m wingspan fits between neighbours, and nothing stands within 30 m ahead or 20 m behind.
        if (i > 0) {
            EXPECT_GE(std::abs(s.transform().position().z - spots.child(i - 1)->transform().position().z), 40.0f);
        }
        for (float side : {-20.0f, 0.0f, 20.0f}) {
            const glm::vec3 from = s.transform().position() + glm::vec3(-20, 3, side);
            EXPECT_FALSE(physics.raycast(from, {1, 0, 0}, 50.0f)) << s.name << " side " << side;
        }
    }
    sky::RaycastHit hit;
    EXPECT_EQ(tagBelow(at("PilotSpawn").transform().position() + glm::vec3(0, 5, 0), &hit), "Ground");
    EXPECT_EQ(hit.object()->name, "Apron");
}

TEST_F(AirportTest, RaysFindGroundOnLandAndWaterAtSea) {
    const auto& a = kAirportLayout;
    // Every 100 m along the runway, on and off the centre line.
    for (float z = -990.0f; z <= 990.0f; z += 90.0f)
        for (float x : {-20.0f, 0.0f, 20.0f}) {
            sky::RaycastHit hit;
            EXPECT_EQ(tagBelow({x, 300, z}, &hit), "Ground") << x << "," << z;
            EXPECT_EQ(hit.object()->name, "Runway");
            EXPECT_NEAR(hit.distance, 300.0f - a.runwayTop, 1e-2f);
        }
    struct Probe {
        glm::vec3 from;
        const char* tag;
        const char* name;
    };
    const Probe probes[] = {
        {{-150, 50, 500}, "Ground", "Taxiway"},
        {{-90, 50, 0}, "Ground", "TaxiLink1"},
        {{-300, 50, 150}, "Ground", "Apron"},
        {{-200, 50, 1500}, "Ground", "Ground"},     // grass beyond the runway's end
        {{-60, 50, 400}, "Ground", "Ground"},       // grass between the runway and the taxiway
        {{150, 50, 0}, "Ground", "HardStanding"},   // under the story's parked planes
        {{150, 50, 1500}, "Ground", "Ground"},      // grass between the runway and the shore
        {{310, 50, 0}, "Ground", "Beach"},          // dry sand above the waterline
        {{1000, 100, 0}, "Water", "Sea"},           // east of the island
        {{-4000, 100, 0}, "Water", "Sea"},
        {{0, 500, 4000}, "Water", "Sea"},
        {{0, 500, -4000}, "Water", "Sea"},
        {{-380, 100, -110}, "Untagged", "Hangar0"},  // a roof
        {{a.towerAt.x, 100, a.towerAt.y}, "Untagged", "ControlTower"},
    };
    for (const Probe& p : probes) {
        sky::RaycastHit hit;
        EXPECT_EQ(tagBelow(p.from, &hit), p.tag) << p.name;
        if (hit.object()) {
            EXPECT_EQ(hit.object()->name, p.name);
        }
    }
    // The water surface lies at sea level; a plane's ground probe (4 units) above it finds water.
    sky::RaycastHit hit;
    ASSERT_EQ(tagBelow({2000, 2, 500}, &hit), "Water");
    EXPECT_NEAR(hit.point.y, a.seaLevel, 1e-3f);
    // Under the island there is no sea: something pushed into the ground never finds water.
    for (const glm::vec3 under : {glm::vec3(-204, -2, -197), glm::vec3(0, -3, 0), glm::vec3(150, -2, 1500)})
        EXPECT_NE(tagBelow(under), "Water") << under.x << "," << under.z;
    // The sea reaches far past the flying area's edge on every side.
    for (const glm::vec3 far : {glm::vec3(a.boundaryTurn + 3000, 100, 0), glm::vec3(0, 100, -a.boundaryTurn - 3000),
                                glm::vec3(-a.boundaryTurn - 3000, 100, a.boundaryTurn)})
        EXPECT_EQ(tagBelow(far), "Water");

    // The take-off path is clear: nothing above the runway, low and high, along its whole length.
    for (float h : {2.0f, 10.0f, 40.0f})
        for (float x : {-25.0f, 0.0f, 25.0f}) {
            EXPECT_FALSE(physics.raycast({x, a.runwayTop + h, -1000.0f}, {0, 0, 1}, 2000.0f)) << x << " at " << h;
        }
}

TEST_F(AirportTest, HillsKeepClearOfTheRunwayLineAndStayLow) {
    const auto& a = kAirportLayout;
    for (std::size_t i = 0; i < a.hills.size(); ++i) {
        const content::HillSpot& h = a.hills[i];
        EXPECT_GE(std::abs(h.x) - h.radius, 600.0f) << i;
        EXPECT_LE(h.height, 160.0f) << i;
        // On the island, with grass between it and the sea.
        EXPECT_GT(h.x - h.radius, a.landWest - h.radius * 0.5f) << i;
        const auto b = airport.find("Hills/Hill" + std::to_string(i))->getComponent<sky::Collider>()->bounds();
        EXPECT_LE(b.max.y, h.height * 1.2f) << i;
        EXPECT_GT(b.max.y, h.height * 0.5f) << i;
    }
    // A hill is solid: a ray down onto its top meets it.
    sky::RaycastHit hit;
    EXPECT_EQ(tagBelow({a.hills[0].x, 1000, a.hills[0].z}, &hit), "Untagged");
    EXPECT_EQ(hit.object()->name, "Hill0");
    EXPECT_GT(hit.point.y, a.hills[0].height * 0.6f);
}

// Wheels roll on the runway and on to the taxiway: the ground is one a plane can drive on.
TEST_F(AirportTest, AWheeledBodyRestsOnTheRunwayAndRollsOnTheGround) {
    sky::Transform& start = at("RunwayStart").transform();
    sky::Object& cart = world.createObject("Cart");
    cart.transform().setPositionAndRotation(start.position() + glm::vec3(0, 1.2f, 0), start.rotation());
    auto& body = cart.addComponent<sky::RigidBody>();
    body.mass = 800.0f;
    sky::Object& hull = world.createObject("Colliders", &cart);
    hull.addComponent<sky::BoxCollider>(glm::vec3(2, 0.6f, 4));
    const glm::vec3 wheels[] = {{-1, -0.5f, 1.5f}, {1, -0.5f, 1.5f}, {-1, -0.5f, -1.5f}, {1, -0.5f, -1.5f}};
    std::vector<sky::WheelCollider*> wcs;
    for (const glm::vec3& p : wheels) {
        sky::Object& w = world.createObject("Wheel", &cart);
        w.transform().setLocalPosition(p);
        auto& wc = w.addComponent<sky::WheelCollider>();
        wc.radius = 0.4f;
        wcs.push_back(&wc);
    }
    for (int i = 0; i < 150; ++i) world.frame(world.time().fixedDeltaTime);
    for (sky::WheelCollider* wc : wcs) {
        sky::WheelHit hit;
        ASSERT_TRUE(wc->groundHit(hit));
        EXPECT_EQ(hit.collider->object().name, "Runway");
    }
    const float restY = cart.transform().position().y;
    EXPECT_GT(restY, kAirportLayout.runwayTop + 0.5f);
    EXPECT_LT(restY, kAirportLayout.runwayTop + 1.5f);
    EXPECT_NEAR(body.velocity().y, 0.0f, 0.01f);

    // Driven for 20 s it rolls along the runway and stays on it.
    for (sky::WheelCollider* wc : wcs) wc->motorTorque = 400.0f;
    for (int i = 0; i < 1000; ++i) world.frame(world.time().fixedDeltaTime);
    EXPECT_GT(cart.transform().position().z - start.position().z, 50.0f);
    EXPECT_NEAR(cart.transform().position().y, restY, 0.05f);
    for (sky::WheelCollider* wc : wcs) EXPECT_TRUE(wc->isGrounded());

    // Carried over the edge on to the grass, it still stands on ground.
    body.setPosition({-60, 1.2f, 400});
    for (int i = 0; i < 100; ++i) world.frame(world.time().fixedDeltaTime);
    sky::WheelHit hit;
    ASSERT_TRUE(wcs[0]->groundHit(hit));
    EXPECT_EQ(hit.collider->object().tag, "Ground");
    EXPECT_EQ(hit.collider->object().name, "Ground");
}

}  // namespace
