/*
 * Builds the airport island under one root object: land, beach and sea, then the paved surfaces
 * with their paint and spawn points, then buildings, trees and hills. All of it is computed from
 * the constant layout, with the runway's centre at x = z = 0, its length along z and the grass at
 * y = 0. Each builder places an object, gives it a mesh and materials, and adds colliders sized
 * from the same layout numbers, so that what is seen and what is hit stay together. One set of
 * materials is made per build and handed to all the builders, while meshes and hill shapes outlive
 * the build in caches.
 */
#include "content/airport/airport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "content/airport/airport_layout.h"
#include "content/airport/airport_meshes.h"
#include "content/meshes/shared_mesh.h"
#include "engine/math/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"

namespace content {

namespace airport_meshes {
// A painted mark in a shared mesh's key.
void putKey(mesh_key::Writer& w, const PaintMark& m) {
    // All four edges and the colour go into the key, so slabs that differ in a single mark do not
    // share a mesh. A new field of PaintMark that changes the painted result has to be written
    // here too.
    for (float v : {m.x0, m.z0, m.x1, m.z1}) w.put(v);
    w.put(m.color);
}
}  // namespace airport_meshes

namespace {

using airport_meshes::PaintMark;

constexpr glm::vec4 kWhitePaint{0.95f, 0.95f, 0.93f, 1.0f};
constexpr glm::vec4 kYellowPaint{0.95f, 0.76f, 0.12f, 1.0f};
constexpr glm::vec4 kRunwayAsphalt{0.2f, 0.2f, 0.21f, 1.0f};
constexpr glm::vec4 kTaxiAsphalt{0.26f, 0.26f, 0.27f, 1.0f};
constexpr glm::vec4 kApronConcrete{0.62f, 0.62f, 0.6f, 1.0f};
constexpr glm::vec4 kGrass{0.31f, 0.5f, 0.21f, 1.0f};
constexpr glm::vec4 kSand{0.86f, 0.78f, 0.58f, 1.0f};
// Unlike the paints and ground colours above, which are passed to the mesh builders, this one is
// the water material's own colour; the sea's mesh is made plain white.
constexpr glm::vec4 kSea{0.12f, 0.36f, 0.55f, 1.0f};

// How deep the pavement's colliders reach below the grass, so no gap opens at their edges.
constexpr float kPavementFooting = 1.0f;

// Objects hold these by pointer, so a change to one material after the build shows on everything
// that wears it: altering solid, for instance, alters the hangars, the trees and the windsock
// together.
struct Materials {
    sky::MaterialPtr pavement, concrete, grass, sand, water, solid, glass;
};

sky::MaterialPtr material(std::string name, glm::vec4 color, sky::ProceduralTexture texture, glm::vec2 scale,
                          float gloss) {
    auto m = std::make_shared<sky::Material>(std::move(name), color);
    m->texture = texture;
    m->textureScale = scale;
    m->setFloat("_Glossiness", gloss);
    return m;
}

Materials makeMaterials() {
    Materials m;
    // Paint and asphalt are vertex colours; the texture only adds grain (uv is in metres).
    m.pavement = material("Pavement", glm::vec4(1.0f), sky::ProceduralTexture::Asphalt, glm::vec2(0.05f), 0.15f);
    // With uv in metres, a scale of 1/7.5 repeats the concrete every 7.5 m; by the same rule 0.05
    // gives 20 m for the asphalt and 0.1 gives 10 m for grass and sand.
    m.concrete = material("Apron", glm::vec4(1.0f), sky::ProceduralTexture::Concrete, glm::vec2(1.0f / 7.5f), 0.2f);
    m.grass = material("Grass", glm::vec4(1.0f), sky::ProceduralTexture::Grass, glm::vec2(0.1f), 0.05f);
    m.sand = material("Sand", glm::vec4(1.0f), sky::ProceduralTexture::Sand, glm::vec2(0.1f), 0.1f);
    m.water = material("Water", kSea, sky::ProceduralTexture::Water, glm::vec2(1.0f), 0.9f);
    m.water->textureColor = {0.85f, 0.93f, 1.0f, 1.0f};
    m.solid = material("Buildings", glm::vec4(1.0f), sky::ProceduralTexture::None, glm::vec2(1.0f), 0.25f);
    m.glass = material("Glass", glm::vec4(1.0f), sky::ProceduralTexture::None, glm::vec2(1.0f), 0.9f);
    m.glass->setFloat("_Metallic", 0.4f);
    return m;
}

// The layout is fixed, so the airport looks the same on every load: its meshes come from the
// shared-mesh cache, and each hill's collider triangles are built once too, by its shape.
struct HillShape {
    sky::MeshPtr mesh;
    sky::CollisionMeshPtr terrain;
};

// The result is a reference into the static map. It stays good after the lock is released because
// std::map does not move its nodes when others are added, and nothing here erases an entry. The
// lock is held through the building, so a second caller asking for the same hill waits for the
// finished shape.
const HillShape& sharedHill(float radius, float height, std::uint32_t seed) {
    static std::mutex guard;
    static std::map<std::tuple<float, float, std::uint32_t>, HillShape> built;
    const std::lock_guard lock(guard);
    // The key compares the exact floats, so the smallest change of radius or height makes a new
    // entry. For a known key nothing is inserted and fresh is false.
    auto [it, fresh] = built.try_emplace({radius, height, seed});
    if (fresh) {
        airport_meshes::TerrainShape t;
        // The call returns the mesh to draw and also fills t with the triangles for the collider,
        // so both come from one run with one seed. It must come before the next line, which moves
        // t's contents away.
        it->second.mesh = airport_meshes::hill(radius, height, seed, t);
        it->second.terrain = sky::CollisionMesh::make(std::move(t.vertices), std::move(t.indices));
    }
    return it->second;
}

// The position is in world space even though the object gets a parent: the parking spots pass
// their full coordinates under a parent that already stands at parkingX.
sky::Object& place(sky::World& world, sky::Object& parent, std::string name, glm::vec3 position, float yaw = 0.0f,
                   std::string tag = "Untagged") {
    sky::Object& o = world.createObject(std::move(name), &parent);
    o.tag = std::move(tag);
    o.transform().setPositionAndRotation(position, sky::math::fromEuler({0.0f, yaw, 0.0f}));
    return o;
}

void show(sky::Object& o, sky::MeshPtr mesh, std::vector<sky::MaterialPtr> materials) {
    auto& r = o.addComponent<sky::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterials = std::move(materials);
}

// A paved slab whose top is at the object's origin, with a collider reaching below the grass.
void pave(sky::Object& o, glm::vec2 size, glm::vec4 base, std::vector<PaintMark> marks, const sky::MaterialPtr& mat) {
    // The object's height doubles as the slab's thickness above the grass, so it must be placed
    // before it is paved. With a top at 0.1 the collider is 1.1 thick and spans y = 0.1 down to
    // -1.0.
    const float top = o.transform().position().y;
    const float thickness = top + kPavementFooting;
    show(o, sharedMesh(&airport_meshes::paintedSlab, o.name, size, top, base, marks), {mat});
    o.addComponent<sky::BoxCollider>(glm::vec3(size.x, thickness, size.y), glm::vec3(0.0f, -thickness * 0.5f, 0.0f));
}

// The runway's paint, in its own axes (x across, z along), for both ends.
std::vector<PaintMark> runwayMarks(const AirportLayout& a) {
    std::vector<PaintMark> m;
    const float hw = a.runwayWidth * 0.5f, hl = a.runwayLength * 0.5f;
    // Each call adds four rectangles, one for each side and end. Distances are measured inward
    // from the runway's end: with hl = 1000, a mark from 6 to 36 covers z = 964 to 994 and -994 to
    // -964. Mirroring swaps which edge is smaller, hence the min and max that keep x0 <= x1 and z0
    // <= z1.
    auto both = [&](float x0, float x1, float fromEnd0, float fromEnd1) {  // mirrored across the centre line too
        for (float side : {-1.0f, 1.0f})
            for (float end : {-1.0f, 1.0f}) {
                const float za = end * (hl - fromEnd0), zb = end * (hl - fromEnd1);
                const float xa = side * x0, xb = side * x1;
                m.push_back({std::min(xa, xb), std::min(za, zb), std::max(xa, xb), std::max(za, zb), kWhitePaint});
            }
    };
    // Edge lines along the whole length.
    for (float side : {-1.0f, 1.0f}) {
        const float outer = side * (hw - a.edgeLineInset), inner = side * (hw - a.edgeLineInset - a.edgeLineWidth);
        m.push_back({std::min(outer, inner), -hl, std::max(outer, inner), hl, kWhitePaint});
    }
    // Centre-line dashes between the threshold areas.
    const float cw = a.centreLineWidth * 0.5f;
    // Only whole dashes are painted, counted from the -z end, so the bare stretch at the other end
    // can be longer. With hl = 100, 20 clear, dashes of 30 and gaps of 20, they start at -80, -30
    // and 20; one at 70 would pass the limit of 80, so the paint stops at 50.
    for (float z = -hl + a.centreClearFromEnd; z + a.centreDash <= hl - a.centreClearFromEnd; z += a.centreDash + a.centreGap)
        m.push_back({-cw, z, cw, z + a.centreDash, kWhitePaint});
    // Threshold piano keys, from the edges inward.
    for (int k = 0; k < a.pianoKeysPerSide; ++k) {
        // The first key starts 3 m in from the runway's edge and each next one a key and a gap
        // further in. With hw = 22.5 and both set to 1.8, the outer edges are 19.5, 15.9 and so
        // on. The count has to keep the innermost key's inner edge above zero, or it would run
        // into its mirror image.
        const float outer = hw - 3.0f - k * (a.pianoKeyWidth + a.pianoKeyGap);
        both(outer - a.pianoKeyWidth, outer, a.pianoKeyFromEnd, a.pianoKeyFromEnd + a.pianoKeyLength);
    }
    // Aiming points and touchdown-zone bars.
    both(a.aimingPointOffset, a.aimingPointOffset + a.aimingPointWidth, a.aimingPointFromEnd,
         a.aimingPointFromEnd + a.aimingPointLength);
    for (int k = 0; k < a.touchdownBars; ++k) {
        const float from = a.touchdownSpacing * (k + 1);
        // A bar that would overlap the aiming point lengthwise is left out, while one that merely
        // touches its end stays. With a spacing of 150, bars 22 long and an aiming point from 300
        // to 345, the bar at 300 is skipped and those at 150 and 450 are painted.
        if (from + a.touchdownLength > a.aimingPointFromEnd && from < a.aimingPointFromEnd + a.aimingPointLength) continue;
        for (int bar = 0; bar < 2; ++bar) {
            const float x0 = a.aimingPointOffset + bar * (a.touchdownWidth + 1.5f);
            both(x0, x0 + a.touchdownWidth, from, from + a.touchdownLength);
        }
    }
    return m;
}

void buildPavement(sky::World& world, sky::Object& root, const AirportLayout& a, const Materials& mats) {
    const float hl = a.runwayLength * 0.5f;
    sky::Object& runway = place(world, root, "Runway", {0.0f, a.runwayTop, 0.0f}, 0.0f, "Ground");
    pave(runway, {a.runwayWidth, a.runwayLength}, kRunwayAsphalt, runwayMarks(a), mats.pavement);

    const float line = a.taxiLineWidth * 0.5f;
    sky::Object& taxiways = place(world, root, "Taxiways", {0.0f, 0.0f, 0.0f});
    // Half a taxiway width is added beyond the first and last link so the taxiway covers their
    // full width. This relies on taxiLinks being sorted from south to north.
    const float south = a.taxiLinks.front() - a.taxiwayWidth * 0.5f, north = a.taxiLinks.back() + a.taxiwayWidth * 0.5f;
    const float length = north - south;
    sky::Object& taxiway = place(world, taxiways, "Taxiway", {a.taxiwayX, a.taxiwayTop, 0.5f * (south + north)}, 0.0f, "Ground");
    pave(taxiway, {a.taxiwayWidth, length}, kTaxiAsphalt, {{-line, -length * 0.5f, line, length * 0.5f, kYellowPaint}},
         mats.pavement);

    // Links from the taxiway's centre line to just under the runway's edge; the runway and the
    // taxiway lie above them where they overlap.
    const float x0 = a.taxiwayX, x1 = -a.runwayWidth * 0.5f + 1.0f;
    const float linkLength = x1 - x0;
    for (std::size_t i = 0; i < a.taxiLinks.size(); ++i) {
        sky::Object& link = place(world, taxiways, fmt::format("TaxiLink{}", i), {0.5f * (x0 + x1), a.taxiLinkTop, a.taxiLinks[i]},
                                  0.0f, "Ground");
        const float hw = a.taxiwayWidth * 0.5f, hx = linkLength * 0.5f;
        // Marks are in the link's own axes, where hx is its runway end. That end lies 1 m inside
        // the runway's edge, so the line is centred 29 m from the edge. The second bar sits on the
        // taxiway side, with 0.6 m of bare asphalt between the two.
        const float hold = hx - 30.0f;  // the holding line before the runway
        pave(link, {linkLength, a.taxiwayWidth}, kTaxiAsphalt,
             {{-hx, -line, hx, line, kYellowPaint}, {hold - 0.3f, -hw, hold + 0.3f, hw, kYellowPaint},
              {hold - 1.5f, -hw, hold - 0.9f, hw, kYellowPaint}},
             mats.pavement);
    }

    // The apron with a lead-in line and a stop bar for each parking spot.
    const float apronEast = a.taxiwayX;
    const float cx = 0.5f * (a.apronWest + apronEast);
    const glm::vec2 apronSize{apronEast - a.apronWest, 2.0f * a.apronHalfDepth};
    std::vector<PaintMark> marks;
    for (float z : a.parkingZ) {
        // Turns the world x of the parking position into the slab's own x. With the apron from
        // -300 to -100, cx is -200, so parkingX = -260 becomes -60: the lead-in line runs from -85
        // to the east edge at 100. The z values need no such shift because the apron is centred on
        // z = 0.
        const float nose = a.parkingX - cx;
        marks.push_back({nose - 25.0f, z - line, apronSize.x * 0.5f, z + line, kYellowPaint});
        marks.push_back({nose - 0.3f, z - a.parkingStopBar * 0.5f, nose + 0.3f, z + a.parkingStopBar * 0.5f, kYellowPaint});
    }
    sky::Object& apron = place(world, root, "Apron", {cx, a.apronTop, 0.0f}, 0.0f, "Ground");
    pave(apron, apronSize, kApronConcrete, marks, mats.concrete);

    sky::Object& stand = place(world, root, "HardStanding",
                               {0.5f * (a.standWest + a.standEast), a.standTop, 0.5f * (a.standSouth + a.standNorth)}, 0.0f, "Ground");
    pave(stand, {a.standEast - a.standWest, a.standNorth - a.standSouth}, kApronConcrete, {}, mats.concrete);

    // Spawn points.
    place(world, root, "RunwayStart", {0.0f, a.runwayTop, -hl + a.thresholdInset}, 0.0f);
    place(world, root, "RunwayEnd", {0.0f, a.runwayTop, hl - a.thresholdInset}, 180.0f);
    sky::Object& spots = place(world, root, "ParkingSpots", {a.parkingX, a.apronTop, 0.0f});
    for (std::size_t i = 0; i < a.parkingZ.size(); ++i)
        place(world, spots, fmt::format("ParkingSpot{}", i), {a.parkingX, a.apronTop, a.parkingZ[i]}, 90.0f);
    place(world, root, "PilotSpawn", {a.pilotSpawn.x, a.apronTop, a.pilotSpawn.z}, a.pilotSpawnYaw);
}

void buildLandAndSea(sky::World& world, sky::Object& root, const AirportLayout& a, const Materials& mats) {
    const glm::vec2 landSize{a.landEast - a.landWest, 2.0f * a.landHalfDepth};
    sky::Object& ground = place(world, root, "Ground", {0.5f * (a.landWest + a.landEast), 0.0f, 0.0f}, 0.0f, "Ground");
    show(ground, sharedMesh(&airport_meshes::landBlock, landSize, a.landDepth, kGrass), {mats.grass});
    // The box hangs half its depth below the origin, which puts its upper face at y = 0, the level
    // from which the pavement tops and building bases are measured.
    ground.addComponent<sky::BoxCollider>(glm::vec3(landSize.x, a.landDepth, landSize.y),
                                          glm::vec3(0.0f, -a.landDepth * 0.5f, 0.0f))
        .rollingResistance = a.grassRollingResistance;

    // The beach: a slab tilted down toward the sea, its top edge on the grass's edge.
    const float slope = std::atan2(a.beachDrop, a.beachWidth);
    // The slab's length is measured along the slope, not on the ground, so that its ends meet both
    // levels. A drop of 9 over a width of 40 needs a slab 41 long; centred at half the width and
    // half the drop, its surface runs from y = 0 at the grass to -9.
    const float across = std::hypot(a.beachDrop, a.beachWidth);
    sky::Object& beach = place(world, root, "Beach", {a.landEast + a.beachWidth * 0.5f, -a.beachDrop * 0.5f, 0.0f}, 0.0f, "Ground");
    // The negative turn about z lowers the +x side, the one toward the sea. It is set separately
    // because place() takes only a yaw.
    beach.transform().setRotation(sky::math::fromEuler({0.0f, 0.0f, -glm::degrees(slope)}));
    show(beach, sharedMesh(&airport_meshes::paintedSlab, "Beach", glm::vec2(across, landSize.y), 1.0f, kSand,
                           std::span<const PaintMark>()),
         {mats.sand});
    beach.addComponent<sky::BoxCollider>(glm::vec3(across, 2.0f, landSize.y), glm::vec3(0.0f, -1.0f, 0.0f)).rollingResistance =
        a.sandRollingResistance;

    const float s = a.seaHalfSize;
    sky::Object& sea = place(world, root, "Sea", {0.0f, a.seaLevel, 0.0f}, 0.0f, "Water");
    // The repeat count grows with the sea's size, so one repeat of the water texture stays 40 m
    // wide whatever seaHalfSize is.
    show(sea, sharedMesh(&sky::meshes::plane, glm::vec2(2.0f * s), 16, glm::vec4(1.0f), glm::vec2(2.0f * s / 40.0f)),
         {mats.water});

    // The water around the island, solid (planes crash and splash on it) with a trigger volume over
    // it (the pilot and the car react to that); nothing of the sea lies under the island, so a
    // sensor pushed into the ground never reads as water.
    const float waterline = a.landEast + a.beachWidth * (-a.seaLevel / a.beachDrop);  // where the beach meets the sea
    const float y0 = a.waterTriggerBottom, y1 = a.waterTriggerTop;
    struct Zone {
        const char* name;
        float x0, x1, z0, z1;
    };
    // The four boxes leave a hole the size of the island: east and west take the full depth, north
    // and south only the width between them, so none overlap. The hole's east side is the
    // waterline, not the beach's foot: with landEast = 500, a beach 50 wide dropping 10 and the
    // sea at -4, it lies at 520.
    const Zone zones[] = {
        {"WaterTriggerEast", waterline, s, -s, s},
        {"WaterTriggerWest", -s, a.landWest, -s, s},
        {"WaterTriggerNorth", a.landWest, waterline, a.landHalfDepth, s},
        {"WaterTriggerSouth", a.landWest, waterline, -s, -a.landHalfDepth},
    };
    for (const Zone& z : zones) {
        const glm::vec3 size{z.x1 - z.x0, a.seaDepth, z.z1 - z.z0};
        // The centre is relative to the sea object, which stands at x = z = 0 and at sea level.
        // World x and z can therefore be used unchanged, and the box's upper face lies exactly on
        // the water's surface.
        sea.addComponent<sky::BoxCollider>(size, glm::vec3(0.5f * (z.x0 + z.x1), -a.seaDepth * 0.5f, 0.5f * (z.z0 + z.z1)));
        sky::Object& t = place(world, sea, z.name, {0.5f * (z.x0 + z.x1), 0.5f * (y0 + y1), 0.5f * (z.z0 + z.z1)}, 0.0f, "Water");
        t.layer = sky::kIgnoreRaycastLayer;
        t.addComponent<sky::BoxCollider>(glm::vec3(z.x1 - z.x0, y1 - y0, z.z1 - z.z0)).isTrigger = true;
    }
}

// A building of `b`'s size, its mesh made by `make` from that size.
void building(sky::World& world, sky::Object& parent, std::string name, const BuildingSpot& b,
              sky::MeshPtr (*make)(glm::vec3), const Materials& mats) {
    sky::Object& o = place(world, parent, std::move(name), {b.x, 0.0f, b.z}, b.yaw);
    show(o, sharedMesh(make, b.size), {mats.solid, mats.glass});
    // The collider is one full box standing on the ground, so even a hangar is solid right through
    // and cannot be entered.
    o.addComponent<sky::BoxCollider>(b.size, glm::vec3(0.0f, b.size.y * 0.5f, 0.0f));
}

void buildObstacles(sky::World& world, sky::Object& root, const AirportLayout& a, const Materials& mats) {
    sky::Object& buildings = place(world, root, "Buildings", {0.0f, 0.0f, 0.0f});
    for (std::size_t i = 0; i < a.hangars.size(); ++i)
        building(world, buildings, fmt::format("Hangar{}", i), a.hangars[i], &airport_meshes::hangar, mats);

    sky::Object& tower = place(world, buildings, "ControlTower", {a.towerAt.x, 0.0f, a.towerAt.y});
    show(tower, sharedMesh(&airport_meshes::tower, a.towerRadius, a.towerHeight, a.towerCab), {mats.solid, mats.glass});
    tower.addComponent<sky::BoxCollider>(glm::vec3(2.0f * a.towerRadius, a.towerHeight, 2.0f * a.towerRadius),
                                         glm::vec3(0.0f, a.towerHeight * 0.5f, 0.0f));
    // The cab's box is 2 m wider each way and 0.5 m taller than the cab size given to the mesh,
    // and it rests on the shaft's box. A cab of 8 x 3 x 8 on a 30 m shaft gets a box of 10 x 3.5 x
    // 10, from y = 30 to 33.5.
    const glm::vec3 cab = a.towerCab + glm::vec3(2.0f, 0.5f, 2.0f);
    tower.addComponent<sky::BoxCollider>(cab, glm::vec3(0.0f, a.towerHeight + cab.y * 0.5f, 0.0f));

    building(world, buildings, "Terminal", a.terminal, &airport_meshes::terminal, mats);
    for (std::size_t i = 0; i < a.fuelTanks.size(); ++i)
        building(world, buildings, fmt::format("FuelTank{}", i), a.fuelTanks[i], &airport_meshes::fuelTank, mats);
    for (std::size_t i = 0; i < a.houses.size(); ++i)
        building(world, buildings, fmt::format("House{}", i), a.houses[i], &airport_meshes::house, mats);

    sky::Object& sock = place(world, buildings, "Windsock", {a.windsockAt.x, 0.0f, a.windsockAt.y}, 35.0f);
    show(sock, sharedMesh(&airport_meshes::windsock, a.windsockHeight), {mats.solid});
    sock.addComponent<sky::BoxCollider>(glm::vec3(0.3f, a.windsockHeight, 0.3f), glm::vec3(0.0f, a.windsockHeight * 0.5f, 0.0f));

    // Trees in loose groups; the scatter is fixed so the airport looks the same on every run.
    sky::Object& trees = place(world, root, "Trees", {0.0f, 0.0f, 0.0f});
    const sky::MeshPtr treeMesh = sharedMesh(&airport_meshes::tree, a.treeHeight);
    // Counts trees across all groups, so each name is unique and each group carries on with the
    // next angles instead of repeating the pattern of the one before.
    int n = 0;
    for (std::size_t g = 0; g < a.treeGroups.size(); ++g)
        for (int i = 0; i < a.treesPerGroup; ++i, ++n) {
            const float angle = 2.399963f * static_cast<float>(n);  // the golden angle keeps them apart
            // The square root spreads the trees evenly over the disc's area; a plain fraction
            // would crowd them at the centre. With 8 trees and a spread of 20, the first stands 5
            // m out and the last about 19.4 m, so none goes beyond the spread.
            const float r = a.treeSpread * std::sqrt((i + 0.5f) / a.treesPerGroup);
            const glm::vec2 p = a.treeGroups[g] + r * glm::vec2(std::cos(angle), std::sin(angle));
            sky::Object& t = place(world, trees, fmt::format("Tree{}", n), {p.x, 0.0f, p.y}, glm::degrees(angle));
            show(t, treeMesh, {mats.solid});
            t.addComponent<sky::BoxCollider>(glm::vec3(a.treeHeight * 0.35f, a.treeHeight, a.treeHeight * 0.35f),
                                             glm::vec3(0.0f, a.treeHeight * 0.5f, 0.0f));
        }

    sky::Object& hills = place(world, root, "Hills", {0.0f, 0.0f, 0.0f});
    for (std::size_t i = 0; i < a.hills.size(); ++i) {
        const HillSpot& h = a.hills[i];
        sky::Object& hill = place(world, hills, fmt::format("Hill{}", i), {h.x, 0.0f, h.z});
        // The seed is the hill's place in the list plus one, so hills of equal size still get
        // their own cached shapes. Reordering the list or inserting a hill changes the seed of
        // those that follow.
        const HillShape& shape = sharedHill(h.radius, h.height, static_cast<std::uint32_t>(i + 1));
        show(hill, shape.mesh, {mats.grass});
        hill.addComponent<sky::MeshCollider>(shape.terrain);
    }
}

}  // namespace

// The world creates and holds the objects; the caller gets a reference to the root. Another call
// would add a second airport, with fresh materials but the same cached hill shapes.
sky::Object& buildAirport(sky::World& world) {
    const AirportLayout& a = kAirportLayout;
    const Materials mats = makeMaterials();
    sky::Object& root = world.createObject("Airport");
    buildLandAndSea(world, root, a, mats);
    buildPavement(world, root, a, mats);
    buildObstacles(world, root, a, mats);
    return root;
}

}  // namespace content
