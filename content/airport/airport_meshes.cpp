/*
 * Turns sizes and colours into finished meshes for the ground surfaces, hills, buildings, trees
 * and windsock. The buildings and props are put together the same way: ready-made boxes, cylinders
 * and cones are moved into place by at() and merged in one MeshBuilder, with y = 0 as the foot.
 * Flat ground goes through topQuad and skirts, with the top at y = 0 and the sides hanging below.
 * A hill is built corner by corner and also hands its corners and triangles back to the caller.
 * Nothing is kept between calls, so the same arguments give the same mesh.
 */
#include "content/airport/airport_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/math/math.h"
#include "engine/render/procedural_mesh.h"

namespace content::airport_meshes {

namespace {

using sky::MeshBuilder;
namespace meshes = sky::meshes;

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

glm::vec4 rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

glm::mat4 at(glm::vec3 p, glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
    return sky::math::trs(p, sky::math::fromEuler(eulerDegrees), glm::vec3(1.0f));
}

// A quad on the xz plane facing up, uv in metres.
void topQuad(MeshBuilder& b, float x0, float x1, float z0, float z1, glm::vec4 color) {
    // The corners run clockwise seen from above (x right, z up), the engine's front-face winding.
    // Taking uv straight from x and z lets a texture run on unbroken across neighbouring quads.
    const std::array<glm::vec3, 4> p{{{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}}};
    const std::array<glm::vec2, 4> uv{{{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}}};
    b.polygon(p, color, kUp, uv);
}

// The four sides of a slab whose top is the rectangle ±h (x, z) at y = 0, reaching `depth` down.
void skirts(MeshBuilder& b, glm::vec2 h, float depth, glm::vec4 color) {
    const float y0 = -depth;
    // a and c are the ends of a top edge, given left to right as seen from outside; swapping them
    // would reverse the winding against `out`. The block gets no bottom face.
    auto side = [&](glm::vec3 a, glm::vec3 c, glm::vec3 out) {
        const std::array<glm::vec3, 4> p{{{a.x, 0, a.z}, {c.x, 0, c.z}, {c.x, y0, c.z}, {a.x, y0, a.z}}};
        const float len = glm::length(c - a);
        const std::array<glm::vec2, 4> uv{{{0, 0}, {len, 0}, {len, depth}, {0, depth}}};
        b.polygon(p, color, out, uv);
    };
    side({-h.x, 0, -h.y}, {h.x, 0, -h.y}, {0, 0, -1});
    side({h.x, 0, -h.y}, {h.x, 0, h.y}, {1, 0, 0});
    side({h.x, 0, h.y}, {-h.x, 0, h.y}, {0, 0, 1});
    side({-h.x, 0, h.y}, {-h.x, 0, -h.y}, {-1, 0, 0});
}

// A small, fixed hash: content must look the same on every run, whatever the game's seed.
float hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Unsigned arithmetic wraps by definition, so the mixing gives the same bits on every
    // platform. The order of the arguments matters: each has its own offset or multiplier.
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly, so the result is in [0, 1) and never rounds up to 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

// A roof over a span of `width` (along x before turning) and `length`: a shallow arch when
// `arched`, a gable otherwise; its base at y = 0.
sky::MeshPtr roof(float width, float rise, float length, bool arched, glm::vec4 color) {
    // Both outlines run from -x over the top to +x, so the extruded faces wind alike. For the
    // arch, i = 4 gives t = 0.5, which is x = 0 at the full rise.
    std::vector<glm::vec2> outline;
    if (arched) {
        constexpr int kSteps = 8;
        for (int i = 0; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;  // 0..1 across
            const float x = (t - 0.5f) * width;
            outline.push_back({x, rise * std::sin(t * glm::pi<float>())});
        }
    } else {
        outline = {{-width * 0.5f, 0.0f}, {0.0f, rise}, {width * 0.5f, 0.0f}};
    }
    return meshes::flatShaded(*meshes::extrude(outline, length, color));
}

}  // namespace

// Cuts the slab's top into a grid along the mark edges, so paint is part of the one surface and no
// second layer can flicker against it. Both sizes must be above zero, because the first cell reads
// xs[0] and xs[1]. A skirt of zero or less leaves the sides off.
sky::MeshPtr paintedSlab(std::string name, glm::vec2 size, float skirt, glm::vec4 base,
                         std::span<const PaintMark> marks) {
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    std::vector<float> xs{-hx, hx}, zs{-hz, hz};
    for (const PaintMark& m : marks) {
        // Clamping trims a mark that hangs over the slab's edge; one wholly outside collapses onto
        // the edge and vanishes with the duplicates below.
        xs.push_back(std::clamp(m.x0, -hx, hx));
        xs.push_back(std::clamp(m.x1, -hx, hx));
        zs.push_back(std::clamp(m.z0, -hz, hz));
        zs.push_back(std::clamp(m.z1, -hz, hz));
    }
    for (auto* v : {&xs, &zs}) {
        // unique drops only neighbouring equals, so the sort must come first. Without this step,
        // marks that share an edge would make cells of zero width.
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }

    // Cut the top into bands along z at every mark edge; within a band, runs of one colour along x
    // become one quad each.
    MeshBuilder b;
    std::vector<const PaintMark*> inBand;
    for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
        const float z0 = zs[j], z1 = zs[j + 1];
        // Every mark edge is a cut, so a band lies wholly inside or wholly outside a mark, and
        // testing its middle settles the whole band. The same holds for the cell middles along x.
        const float zm = 0.5f * (z0 + z1);
        inBand.clear();
        for (const PaintMark& m : marks)
            if (m.z0 < zm && zm < m.z1) inBand.push_back(&m);
        auto colorAt = [&](float x) {
            glm::vec4 c = base;
            for (const PaintMark* m : inBand)
                if (m->x0 < x && x < m->x1) c = m->color;  // later marks paint over earlier ones
            return c;
        };
        float runStart = xs.front();
        glm::vec4 runColor = colorAt(0.5f * (xs[0] + xs[1]));
        // Example: a slab from x = -5 to 5 with a mark from -1 to 1 has cuts -5, -1, 1, 5. In a
        // band the mark crosses, this gives three quads; in other bands the colour never changes
        // and one quad spans -5 to 5.
        for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
            const glm::vec4 c = colorAt(0.5f * (xs[i] + xs[i + 1]));
            if (c == runColor) continue;
            topQuad(b, runStart, xs[i], z0, z1, runColor);
            runStart = xs[i];
            runColor = c;
        }
        // The loop emits a run only when the colour changes, so the last run is still open here.
        topQuad(b, runStart, xs.back(), z0, z1, runColor);
    }
    if (skirt > 0.0f) skirts(b, {hx, hz}, skirt, base * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
    return b.build(std::move(name));
}

// Needs no cuts, so one quad covers the top; its centre is the mesh's origin.
sky::MeshPtr landBlock(glm::vec2 size, float depth, glm::vec4 color) {
    MeshBuilder b;
    const glm::vec2 h = size * 0.5f;
    topQuad(b, -h.x, h.x, -h.y, h.y, color);
    skirts(b, h, depth, color * glm::vec4(0.75f, 0.7f, 0.6f, 1.0f));
    return b.build("Island");
}

// Makes a summit corner and 9 rings of 24 corners, 217 in all, joined by 408 triangles. Corners
// are placed first, then triangles, then normals, and colours last because they depend on the
// normals.
sky::MeshPtr hill(float radius, float height, std::uint32_t seed, TerrainShape& shape) {
    constexpr int kRings = 9;
    constexpr int kSegments = 24;
    const glm::vec4 low = rgb(0.27f, 0.43f, 0.18f), high = rgb(0.45f, 0.5f, 0.3f), rock = rgb(0.5f, 0.47f, 0.42f);
    std::vector<sky::Vertex> verts;
    auto add = [&](glm::vec3 p) { verts.push_back({p, kUp, {p.x, p.z}, low}); };
    add({0.0f, height, 0.0f});
    for (int k = 1; k <= kRings; ++k) {
        const float f = static_cast<float>(k) / kRings;
        for (int s = 0; s < kSegments; ++s) {
            // The jitter stays under 0.3 of a 15 degree segment, so corners keep their order round
            // the ring and triangles do not fold over.
            const float a = (s + 0.3f * hash01(seed, k, s)) / kSegments * glm::two_pi<float>();
            // Lobes round the foot (two waves of the seed's phase, only ever drawing it in: a hill
            // never reaches past its radius) and a little roughness.
            const float lobe = 0.9f + 0.06f * std::sin(2.0f * a + 6.0f * hash01(seed, 1, 1)) + 0.04f * std::sin(3.0f * a + 6.0f * hash01(seed, 2, 2));
            // The lobe lies between 0.8 and 1. Ring 8 reaches at most 8/9 * 1.06 = 0.94 of the
            // radius, and the outer ring takes no jitter, which keeps the whole hill within it.
            const float r = radius * f * lobe * (k == kRings ? 1.0f : 0.94f + 0.12f * hash01(seed, s, k + 17));
            // A rounded profile, roughened on the slopes; the outer ring sinks below the grass.
            const float y = k == kRings ? -1.0f
                                        : height * std::pow(1.0f - f * f, 1.2f) * (0.9f + 0.2f * hash01(seed, k + 5, s));
            // Before roughening, ring 6 (f = 0.67) stands at 0.556 to the power 1.2, about 0.49 of
            // the height.
            add({r * std::cos(a), y, r * std::sin(a)});
        }
    }
    std::vector<std::uint32_t> idx;
    // Corner 0 is the summit, so ring 1 starts at index 1. The modulo closes the ring: ring(1, 24)
    // is corner 1 again, which also leaves no seam in the shading.
    auto ring = [](int k, int s) { return static_cast<std::uint32_t>(1 + (k - 1) * kSegments + (s % kSegments)); };
    for (int s = 0; s < kSegments; ++s) {  // triangles face up: (centre, next, this)
        idx.insert(idx.end(), {0u, ring(1, s + 1), ring(1, s)});
    }
    for (int k = 1; k < kRings; ++k)
        for (int s = 0; s < kSegments; ++s) {
            const std::uint32_t a = ring(k, s), b = ring(k, s + 1), c = ring(k + 1, s), d = ring(k + 1, s + 1);
            idx.insert(idx.end(), {a, b, d, a, d, c});
        }
    // The shape gets the same corners and triangles as the drawn mesh, replacing what it held. It
    // must be filled before verts and idx are moved into the mesh at the end.
    shape.vertices.clear();
    for (const sky::Vertex& v : verts) shape.vertices.push_back(v.position);
    shape.indices = idx;
    // Normals shared by the corners (the slopes shade smoothly), and colour by height and slope:
    // grass at the foot, paler toward the top, bare rock where it is steep.
    std::vector<glm::vec3> normals(verts.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 p0 = verts[idx[i]].position, p1 = verts[idx[i + 1]].position, p2 = verts[idx[i + 2]].position;
        // Left unnormalised, its length is twice the triangle's area, so larger triangles weigh
        // more in a corner's normal.
        const glm::vec3 n = glm::cross(p2 - p0, p1 - p0);  // clockwise from the front, as the engine winds
        for (int c = 0; c < 3; ++c) normals[idx[i + c]] += n;
    }
    for (std::size_t i = 0; i < verts.size(); ++i) {
        sky::Vertex& v = verts[i];
        v.normal = glm::length(normals[i]) > 0.0f ? glm::normalize(normals[i]) : kUp;
        // With this winding the summed cross products point down into the hill; the flip turns
        // them outward. The steepness below relies on normal.y being positive.
        if (v.normal.y < 0.0f) v.normal = -v.normal;
        // The sunken outer ring has y = -1, which the clamp brings to 0; the max keeps a very low
        // hill from dividing by almost nothing.
        const float t = std::clamp(v.position.y / std::max(height, 1.0f), 0.0f, 1.0f);
        // Rock starts where normal.y falls below 0.93 (about 22 degrees of slope) and is full at
        // 0.68 (about 47 degrees). The next line holds it to 40 % at the foot.
        const float steep = std::clamp((0.93f - v.normal.y) * 4.0f, 0.0f, 1.0f);
        v.color = glm::mix(glm::mix(low, high, t), rock, steep * (0.4f + 0.6f * t));
    }
    return sky::Mesh::make("Hill", std::move(verts), std::move(idx));
}

sky::MeshPtr hangar(glm::vec3 size) {
    // Walls and arch share the height: 16 m gives walls of 10.4 m and a rise of 5.6 m.
    const float wallH = size.y * 0.65f;
    MeshBuilder b;
    b.add(*meshes::box({size.x, wallH, size.z}, rgb(0.72f, 0.74f, 0.78f)), at({0, wallH * 0.5f, 0}));
    // The arch spans the depth (z) and runs along x, so the door side shows its curve.
    b.add(*roof(size.z, size.y - wallH, size.x, true, rgb(0.55f, 0.22f, 0.18f)), at({0, wallH, 0}, {0, 90, 0}));
    // The door sits 0.05 m into the +x wall and stands 0.35 m out, so their faces never share a
    // plane.
    b.add(*meshes::box({0.4f, wallH * 0.85f, size.z * 0.8f}, rgb(0.36f, 0.39f, 0.44f)),
          at({size.x * 0.5f + 0.15f, wallH * 0.425f, 0}));
    // The windows go into a second submesh, apart from the walls, so this call must stay between
    // the two groups.
    b.nextSubmesh();
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 5; ++i) {
            const float x = (i - 2) * size.x * 0.18f;
            b.add(*meshes::box({size.x * 0.1f, 1.6f, 0.3f}, rgb(0.55f, 0.7f, 0.85f)),
                  at({x, wallH * 0.7f, side * (size.z * 0.5f + 0.05f)}));
        }
    return b.build("Hangar");
}

// Stacks the parts upward: shaft, 0.5 m floor slab, then the cab as 30 % parapet, 55 % glass and
// 15 % roof. Changing one share means moving the centres of the others. With a 28 m shaft and a 5
// m cab, the roof ends at 33.5 m and the mast at 37.5 m.
sky::MeshPtr tower(float radius, float height, glm::vec3 cab) {
    const glm::vec4 white = rgb(0.9f, 0.9f, 0.87f), dark = rgb(0.25f, 0.27f, 0.3f);
    MeshBuilder b;
    b.add(*meshes::cylinder(radius, height, 10, white), at({0, height * 0.5f, 0}));
    b.add(*meshes::cylinder(radius * 1.02f, 1.2f, 10, rgb(0.8f, 0.2f, 0.15f)), at({0, height * 0.75f, 0}));
    b.add(*meshes::box({cab.x + 2.0f, 0.5f, cab.z + 2.0f}, white), at({0, height + 0.25f, 0}));
    b.add(*meshes::box({cab.x, cab.y * 0.3f, cab.z}, white), at({0, height + 0.5f + cab.y * 0.15f, 0}));
    b.add(*meshes::box({cab.x + 1.0f, cab.y * 0.15f, cab.z + 1.0f}, dark), at({0, height + 0.5f + cab.y * 0.925f, 0}));
    b.add(*meshes::cylinder(0.1f, 4.0f, 6, dark), at({cab.x * 0.3f, height + 0.5f + cab.y + 2.0f, 0}));
    b.nextSubmesh();
    b.add(*meshes::box({cab.x * 0.97f, cab.y * 0.55f, cab.z * 0.97f}, rgb(0.35f, 0.55f, 0.7f)),
          at({0, height + 0.5f + cab.y * 0.575f, 0}));
    return b.build("ControlTower");
}

sky::MeshPtr terminal(glm::vec3 size) {
    MeshBuilder b;
    b.add(*meshes::box(size, rgb(0.86f, 0.84f, 0.78f)), at({0, size.y * 0.5f, 0}));
    b.add(*meshes::box({size.x + 1.0f, 0.6f, size.z + 1.0f}, rgb(0.4f, 0.42f, 0.45f)), at({0, size.y + 0.3f, 0}));
    b.nextSubmesh();
    // The glass is one box 0.1 m proud of the walls on every side, so it shows as a band round the
    // building, from 45 % to 75 % of its height.
    b.add(*meshes::box({size.x + 0.2f, size.y * 0.3f, size.z + 0.2f}, rgb(0.35f, 0.55f, 0.7f)),
          at({0, size.y * 0.6f, 0}));
    return b.build("Terminal");
}

// The front is +z, with the door and both windows. The gable overhangs the walls by 0.5 m all
// round. The windows clear the door only when size.x is above about 4.2 m.
sky::MeshPtr house(glm::vec3 size) {
    const float wallH = size.y * 0.6f;
    MeshBuilder b;
    b.add(*meshes::box({size.x, wallH, size.z}, rgb(0.92f, 0.87f, 0.74f)), at({0, wallH * 0.5f, 0}));
    b.add(*roof(size.x + 1.0f, size.y - wallH, size.z + 1.0f, false, rgb(0.62f, 0.27f, 0.2f)), at({0, wallH, 0}));
    b.add(*meshes::box({1.1f, 2.1f, 0.2f}, rgb(0.45f, 0.3f, 0.2f)), at({0, 1.05f, size.z * 0.5f + 0.05f}));
    b.nextSubmesh();
    for (float x : {-0.3f, 0.3f})
        b.add(*meshes::box({1.4f, 1.2f, 0.2f}, rgb(0.5f, 0.65f, 0.8f)), at({x * size.x, wallH * 0.6f, size.z * 0.5f + 0.05f}));
    return b.build("House");
}

// The tank is round: size.x is its diameter and size.z is not read. The cone sits on top of
// size.y, so a 10 m tank peaks at 11.5 m. The painted band is 2 % wider than the shell to stay
// visible.
sky::MeshPtr fuelTank(glm::vec3 size) {
    MeshBuilder b;
    b.add(*meshes::cylinder(size.x * 0.5f, size.y, 12, rgb(0.93f, 0.93f, 0.9f)), at({0, size.y * 0.5f, 0}));
    b.add(*meshes::cone(size.x * 0.5f, size.y * 0.15f, 12, rgb(0.8f, 0.8f, 0.78f)), at({0, size.y * 1.075f, 0}));
    b.add(*meshes::cylinder(size.x * 0.51f, 0.8f, 12, rgb(0.85f, 0.3f, 0.15f)), at({0, size.y * 0.7f, 0}));
    return b.build("FuelTank");
}

// The parts overlap so that no gap shows: at 11 m the trunk ends at 3.3 m, the lower cone spans
// 2.2 to 7.7 m and the upper one 5.8 to 10.7 m.
sky::MeshPtr tree(float height) {
    MeshBuilder b;
    b.add(*meshes::cylinder(0.35f, height * 0.3f, 6, rgb(0.42f, 0.3f, 0.2f)), at({0, height * 0.15f, 0}));
    b.add(*meshes::cone(height * 0.25f, height * 0.5f, 7, rgb(0.16f, 0.38f, 0.18f)), at({0, height * 0.45f, 0}));
    b.add(*meshes::cone(height * 0.18f, height * 0.45f, 7, rgb(0.2f, 0.45f, 0.2f)), at({0, height * 0.75f, 0}));
    return b.build("Tree");
}

// The sock's wide end is centred on the pole and its upper rim is level with the pole's top, hence
// the 0.45 m drop, equal to the cone's radius.
sky::MeshPtr windsock(float height) {
    MeshBuilder b;
    b.add(*meshes::cylinder(0.08f, height, 6, rgb(0.6f, 0.6f, 0.62f)), at({0, height * 0.5f, 0}));
    // The cone's tip (+y) turned to point along +z.
    b.add(*meshes::cone(0.45f, 2.4f, 8, rgb(0.95f, 0.45f, 0.1f)), at({0, height - 0.45f, 1.2f}, {90, 0, 0}));
    return b.build("Windsock");
}

}  // namespace content::airport_meshes
