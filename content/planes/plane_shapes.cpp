/*
 * Generates the meshes that planes are assembled from. The ring functions produce cross-sections,
 * which loft joins into a closed skin; the other shapes place ready-made primitives through a
 * MeshBuilder, and weld merges finished meshes. Only propellerDisc writes its vertices and indices
 * by hand, because its colour and alpha change from ring to ring.
 */
#include "content/planes/plane_shapes.h"

#include <cmath>

#include "engine/math/math.h"
#include "engine/render/procedural_mesh.h"

namespace content::shapes {

namespace {
// The average of the points; an empty ring gives the origin instead of dividing by zero.
glm::vec3 centroid(const Ring& r) {
    glm::vec3 c(0.0f);
    for (const auto& p : r) c += p;
    return r.empty() ? c : c / static_cast<float>(r.size());
}
}  // namespace

// Eight points, starting at the top on the +x side and running down that side first. With hw 1 and
// hh 0.5 the first two are (0.6, 0.5) and (1, 0.3) from the centre. loft pairs points by position,
// so the order must be the same in every section.
Ring bodyRing(float z, float cx, float cy, float hw, float hh) {
    // Chamfered rectangle: flat sides, cut corners.
    const float cw = hw * 0.6f, ch = hh * 0.6f;
    return {{cx + cw, cy + hh, z}, {cx + hw, cy + ch, z}, {cx + hw, cy - ch, z}, {cx + cw, cy - hh, z},
            {cx - cw, cy - hh, z}, {cx - hw, cy - ch, z}, {cx - hw, cy + ch, z}, {cx - cw, cy + hh, z}};
}

// Nose point first, then over the top to the tail and back underneath. The underside is flatter:
// with chord 2 and t 0.2 the front pair sits 0.55 ahead of the centre, 0.1 above and 0.07 below,
// so the real depth is 0.17, not 0.2.
Ring wingRing(float x, float zc, float y, float chord, float t) {
    const float c = chord * 0.5f;
    return {{x, y, zc + c},           {x, y + t * 0.5f, zc + c * 0.55f}, {x, y + t * 0.35f, zc - c * 0.45f},
            {x, y, zc - c},           {x, y - t * 0.25f, zc - c * 0.45f}, {x, y - t * 0.35f, zc + c * 0.55f}};
}

// Unlike the wing section this one is symmetric, so its greatest width is exactly t.
Ring finRing(float y, float zc, float x, float chord, float t) {
    const float c = chord * 0.5f;
    return {{x, y, zc + c},           {x + t * 0.5f, y, zc + c * 0.55f}, {x + t * 0.35f, y, zc - c * 0.45f},
            {x, y, zc - c},           {x - t * 0.35f, y, zc - c * 0.45f}, {x - t * 0.5f, y, zc + c * 0.55f}};
}

sky::MeshPtr loft(const std::string& name, const std::vector<Ring>& rings, glm::vec4 color) {
    sky::MeshBuilder b;
    if (rings.size() >= 2) {
        // Points from the first ring to the last and tells the caps which way to face. The two end
        // rings need different centres, or this becomes zero and gives the caps no direction.
        const glm::vec3 axis = centroid(rings.back()) - centroid(rings.front());
        for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
            const Ring& a = rings[i];
            const Ring& c = rings[i + 1];
            const glm::vec3 mid = 0.5f * (centroid(a) + centroid(c));
            for (std::size_t j = 0; j < a.size() && j < c.size(); ++j) {
                // Wraps to point 0 to close the loop. The wrap uses the size of `a`, so `c` needs
                // at least as many points.
                const std::size_t k = (j + 1) % a.size();
                const glm::vec3 quad[4] = {a[j], a[k], c[k], c[j]};
                // From the middle of this section to the middle of the quad, which is outwards for
                // these convex rings whichever way their points run.
                const glm::vec3 out = 0.25f * (quad[0] + quad[1] + quad[2] + quad[3]) - mid;
                b.polygon(quad, color, out);
            }
        }
        b.polygon(rings.front(), color, -axis);
        b.polygon(rings.back(), color, axis);
    }
    return b.build(name);
}

sky::MeshPtr box(const std::string& name, glm::vec3 size, glm::vec3 center, glm::vec4 color, glm::vec3 euler) {
    sky::MeshBuilder b;
    // The rotation applies before the move, so the box turns about its own centre.
    b.add(*sky::meshes::box(size, color), sky::math::trs(center, sky::math::fromEuler(euler), glm::vec3(1.0f)));
    return b.build(name);
}

sky::MeshPtr wheel(const std::string& name, float radius, float width, glm::vec3 center, glm::vec4 color) {
    sky::MeshBuilder b;
    // Tips the cylinder's axis from y to x, the axle direction.
    const glm::mat4 m = sky::math::trs(center, sky::math::fromEuler({0.0f, 0.0f, 90.0f}), glm::vec3(1.0f));
    b.add(*sky::meshes::cylinder(radius, width, 10, color), m);
    // The hub is 10% wider than the tyre, so its ends stand proud instead of coinciding with the
    // tyre's: a width of 0.2 leaves 0.01 on either side.
    b.add(*sky::meshes::cylinder(radius * 0.45f, width * 1.1f, 8, glm::vec4(0.75f, 0.75f, 0.78f, 1.0f)), m);
    return b.build(name);
}

sky::MeshPtr propeller(const std::string& name, float radius, int blades, glm::vec4 color) {
    sky::MeshBuilder b;
    for (int i = 0; i < blades; ++i) {
        // Spaces the blades evenly, at 0, 120 and 240 degrees for three.
        const float yaw = 360.0f * static_cast<float>(i) / static_cast<float>(blades);
        const glm::mat4 m = sky::math::trs({0, 0, 0}, sky::math::fromEuler({0.0f, yaw, 0.0f}), glm::vec3(1.0f));
        // Each blade is first pitched 12 degrees about its length and pushed out by half that
        // length, so it reaches from the hub to the full radius, and only then swung to its yaw.
        b.add(*sky::meshes::box({radius, 0.05f, radius * 0.16f}, color),
              m * sky::math::trs({radius * 0.5f, 0, 0}, sky::math::fromEuler({12.0f, 0, 0}), glm::vec3(1.0f)));
    }
    b.add(*sky::meshes::cone(radius * 0.14f, radius * 0.3f, 8, glm::vec4(0.85f, 0.85f, 0.88f, 1.0f)),
          sky::math::trs({0, radius * 0.1f, 0}, glm::quat(1, 0, 0, 0), glm::vec3(1.0f)));
    return b.build(name);
}

sky::MeshPtr propellerDisc(const std::string& name, float radius) {
    // Rings of a flat disc in the propeller's plane (y up its axis), their alpha the share of a
    // turn the blades cover there: the hub shows through, the outer blade reads as a blur and its
    // tips as a faint bright rim.
    constexpr int kSegments = 28;
    // Inside this function the name hides the outer Ring, the list of points.
    struct Ring {
        float r, alpha, shade;
    };
    // `r` is a fraction of the propeller's radius. Alpha returns to 0 at the very edge, so the
    // disc has no hard outline.
    constexpr Ring kRings[] = {{0.0f, 0.0f, 0.8f}, {0.16f, 0.1f, 0.75f}, {0.55f, 0.26f, 0.7f}, {0.9f, 0.3f, 0.8f},
                               {0.96f, 0.42f, 0.95f}, {1.0f, 0.0f, 0.95f}};
    constexpr int kRingCount = int(std::size(kRings));
    std::vector<sky::Vertex> v;
    for (const Ring& ring : kRings)
        for (int s = 0; s < kSegments; ++s) {
            const float a = glm::two_pi<float>() * float(s) / float(kSegments);
            const glm::vec3 p(std::cos(a) * ring.r * radius, 0.0f, std::sin(a) * ring.r * radius);
            v.push_back({p, glm::vec3(0, 1, 0), glm::vec2(0.5f + p.x, 0.5f + p.z), glm::vec4(glm::vec3(ring.shade), ring.alpha)});
        }
    std::vector<std::uint32_t> idx;
    for (int k = 0; k + 1 < kRingCount; ++k)
        for (int s = 0; s < kSegments; ++s) {
            // Wrapping the segment makes 28 the same as 0, which closes the circle without a
            // duplicate column of vertices. On the innermost band all the inner vertices coincide,
            // so one triangle of each pair has no area.
            const auto at = [&](int ring, int seg) { return std::uint32_t(ring * kSegments + (seg % kSegments)); };
            idx.insert(idx.end(), {at(k, s), at(k, s + 1), at(k + 1, s + 1), at(k, s), at(k + 1, s + 1), at(k + 1, s)});
        }
    return sky::Mesh::make(name, std::move(v), std::move(idx));
}

sky::MeshPtr blob(const std::string& name, glm::vec3 radii, glm::vec3 center, glm::vec4 color) {
    sky::MeshBuilder b;
    // A unit sphere scaled by `radii`, so these are half-extents: 0.13 on each axis gives a ball
    // 0.26 across.
    b.add(*sky::meshes::sphere(1.0f, 5, 8, color, false), sky::math::trs(center, glm::quat(1, 0, 0, 0), radii));
    return b.build(name);
}

// Parts are added untransformed and must already be in their common axes. Null entries are
// skipped.
sky::MeshPtr weld(const std::string& name, const std::vector<sky::MeshPtr>& parts) {
    sky::MeshBuilder b;
    for (const auto& p : parts)
        if (p) b.add(*p);
    return b.build(name);
}

}  // namespace content::shapes
