/*
 * Generates triangle meshes from a few dimensions or an outline, with MeshBuilder as the
 * accumulator behind the shapes. Flat faces go through polygon(), which settles normal and winding
 * from a rough outward direction; smooth surfaces and the grid use vertex() and triangle() and
 * order their corners themselves. build() moves the collected data into a Mesh and empties the
 * builder, so an index from vertex() is good only until then. extrude() first cuts its outline
 * with triangulatePolygon(), because the fan in polygon() suits convex faces only. flatShaded()
 * rewrites a finished mesh without the builder.
 */
#include "engine/render/procedural_mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/log.h"

namespace sky {

namespace {
constexpr float kPi = 3.14159265358979f;

// Left unnormalised: the length is twice the triangle's area, so a sum over a fan weights each
// triangle by its size, and a zero length marks a degenerate one.
glm::vec3 faceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c) { return glm::cross(b - a, c - a); }
}  // namespace

std::uint32_t MeshBuilder::vertex(const Vertex& v) {
    vertices_.push_back(v);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

// The indices are not checked; they must come from this builder since its last build().
void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
}

void MeshBuilder::polygon(std::span<const glm::vec3> pts, glm::vec4 color, glm::vec3 outward,
                          std::span<const glm::vec2> uvs) {
    if (pts.size() < 3) return;
    glm::vec3 n(0.0f);
    // Summing the whole fan keeps the normal usable when some of its triangles are flat, for
    // instance when the first three points lie on one line. A 2 x 1 quad gives two vectors of
    // length 2, so len is 4, twice its area.
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) n += faceNormal(pts[0], pts[i], pts[i + 1]);
    const float len = glm::length(n);
    if (len < 1e-12f) return;
    n /= len;
    // A zero `outward` never flips, so the face then keeps the winding of the points as given.
    const bool flip = glm::dot(outward, outward) > 0.0f && glm::dot(n, outward) < 0.0f;
    if (flip) n = -n;
    const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // uvs may be shorter than pts or empty; the remaining vertices get (0, 0).
        glm::vec2 uv = i < uvs.size() ? uvs[i] : glm::vec2(0.0f);
        vertices_.push_back({pts[i], n, uv, color});
    }
    for (std::uint32_t i = 1; i + 1 < pts.size(); ++i) {
        // The winding must turn together with the normal, or the face would be lit from one side
        // and visible from the other. Swapping the last two corners reverses a triangle.
        if (flip) triangle(base, base + i + 1, base + i);
        else triangle(base, base + i, base + i + 1);
    }
}

void MeshBuilder::add(const Mesh& mesh, const glm::mat4& m, glm::vec4 tint) {
    // Indices in `mesh` count from its own first vertex, so they are shifted by what is already
    // collected. The source's submesh ranges are not carried over.
    const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: with a scale of (2, 1,
    // 1), the normal (1, 1, 0) becomes (0.5, 1, 0) before normalising, where the plain matrix
    // would tilt it to (2, 1, 0).
    const glm::mat3 normalMat = glm::inverseTranspose(glm::mat3(m));
    // A negative determinant means the transform reverses handedness, which would turn each
    // triangle inside out; the loop below swaps two corners to undo that.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    for (const Vertex& v : mesh.vertices()) {
        Vertex o = v;
        o.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
        const glm::vec3 nn = normalMat * v.normal;
        // A zero normal cannot be normalised without producing NaN, so the source normal is kept
        // in that case.
        o.normal = glm::dot(nn, nn) > 0.0f ? glm::normalize(nn) : v.normal;
        o.color = v.color * tint;
        vertices_.push_back(o);
    }
    const auto idx = mesh.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (mirrored) triangle(base + idx[i], base + idx[i + 2], base + idx[i + 1]);
        else triangle(base + idx[i], base + idx[i + 1], base + idx[i + 2]);
    }
}

// Closes the range collected so far rather than opening an entry. With 36 indices present, the
// first call records {0, 36}; 24 more indices then stay pending until the next call or build().
// Calling it twice in a row records an empty range, which still takes up a submesh number.
void MeshBuilder::nextSubmesh() {
    const std::uint32_t start = submeshes_.empty() ? 0 : submeshes_.back().firstIndex + submeshes_.back().indexCount;
    submeshes_.push_back({start, static_cast<std::uint32_t>(indices_.size()) - start});
}

MeshPtr MeshBuilder::build(std::string name) {
    std::vector<Submesh> subs;
    if (!submeshes_.empty()) {
        subs = submeshes_;
        const std::uint32_t start = subs.back().firstIndex + subs.back().indexCount;
        // Picks up the triangles added after the last nextSubmesh(). If there are none, no empty
        // range is appended.
        if (start < indices_.size()) subs.push_back({start, static_cast<std::uint32_t>(indices_.size()) - start});
    }
    MeshPtr m = Mesh::make(std::move(name), std::move(vertices_), std::move(indices_), std::move(subs));
    // A moved-from vector is valid but its contents are unspecified, so clearing is what makes the
    // builder reusable.
    vertices_.clear();
    indices_.clear();
    submeshes_.clear();
    return m;
}

std::vector<std::uint32_t> triangulatePolygon(std::span<const glm::vec2> pts) {
    const std::size_t n = pts.size();
    if (n < 3) return {};
    // Twice the signed area, positive for a counter-clockwise outline. Doubles limit the
    // cancellation between large products when the outline lies far from the origin.
    double area = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = pts[i], b = pts[(i + 1) % n];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    if (std::abs(area) < 1e-12) return {};
    // The ring holds the indices of the corners not yet clipped. A clockwise outline of 4 points
    // starts as 3, 2, 1, 0, so the tests below need only one orientation, while the output still
    // refers to the caller's points.
    std::vector<std::uint32_t> ring(n);
    for (std::size_t i = 0; i < n; ++i) ring[i] = static_cast<std::uint32_t>(area > 0 ? i : n - 1 - i);  // make it CCW
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<std::uint32_t> out;
    std::size_t guard = 0;
    // Each pass clips one corner or returns, so n points take n - 3 passes and give n - 2
    // triangles. A unit square listed counter-clockwise from (0, 0) yields (3, 0, 1) and then (1,
    // 2, 3).
    while (ring.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const std::size_t ip = (i + ring.size() - 1) % ring.size(), in = (i + 1) % ring.size();
            const glm::vec2 a = pts[ring[ip]], b = pts[ring[i]], c = pts[ring[in]];
            if (cross(a, b, c) <= 0.0f) continue;  // reflex or flat corner: not an ear
            bool inside = false;
            for (std::size_t j = 0; j < ring.size() && !inside; ++j) {
                if (j == ip || j == i || j == in) continue;
                const glm::vec2 p = pts[ring[j]];
                // Points on the triangle's border count as inside, so another ring entry at the
                // same position as a corner also blocks the ear.
                inside = cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f;
            }
            if (inside) continue;
            out.insert(out.end(), {ring[ip], ring[i], ring[in]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The erase shifted the positions after i, so the search starts again on the smaller
            // ring.
            break;
        }
        if (!clipped) return {};  // self-intersecting outline
    }
    if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

namespace meshes {

MeshPtr box(glm::vec3 size, glm::vec4 color) {
    MeshBuilder b;
    const glm::vec3 h = size * 0.5f;
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 n(0.0f);
            n[axis] = float(sign);
            // Taking the other two axes in cyclic order makes the corners below run
            // counter-clockwise seen from the positive side; polygon() reverses them for the
            // negative side. Each face has its own 4 vertices, 24 in all, which keeps the edges
            // hard.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 p[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                p[k][axis] = h[axis] * float(sign);
                p[k][u] = h[u] * su[k];
                p[k][v] = h[v] * sv[k];
            }
            b.polygon(p, color, n, uv);
        }
    return b.build("Box");
}

MeshPtr cylinder(float radius, float height, int segments, glm::vec4 color, bool smooth) {
    segments = std::max(3, segments);
    MeshBuilder b;
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    std::vector<glm::vec3> bottom, top;
    for (int i = 0; i < segments; ++i) {
        // The angle starts at +z and turns toward +x, which is counter-clockwise seen from above.
        const float a = 2.0f * kPi * float(i) / float(segments);
        bottom.push_back({radius * std::sin(a), y0, radius * std::cos(a)});
        top.push_back({radius * std::sin(a), y1, radius * std::cos(a)});
    }
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        const glm::vec3 mid = (bottom[i] + bottom[j]) * 0.5f;
        const glm::vec3 out(mid.x, 0.0f, mid.z);
        // j wraps to 0 on the last segment but u1 does not: with 12 segments it runs from 11/12 to
        // 1, so the texture does not run backwards across the seam.
        const float u0 = float(i) / float(segments), u1 = float(i + 1) / float(segments);
        if (smooth) {
            // Neighbouring quads do not share vertices, yet both compute the same radial normal at
            // a common corner, so the shading is continuous.
            auto nrm = [](glm::vec3 p) { return glm::normalize(glm::vec3(p.x, 0.0f, p.z)); };
            const std::uint32_t a = b.vertex({bottom[i], nrm(bottom[i]), {u0, 0}, color});
            const std::uint32_t c = b.vertex({bottom[j], nrm(bottom[j]), {u1, 0}, color});
            const std::uint32_t d = b.vertex({top[j], nrm(top[j]), {u1, 1}, color});
            const std::uint32_t e = b.vertex({top[i], nrm(top[i]), {u0, 1}, color});
            // Outward for (bottom i, top i, top j) by the winding rule: check once and order.
            if (glm::dot(faceNormal(bottom[i], top[i], top[j]), out) > 0) {
                b.triangle(a, e, d);
                b.triangle(a, d, c);
            } else {
                b.triangle(a, d, e);
                b.triangle(a, c, d);
            }
        } else {
            const glm::vec3 q[4] = {bottom[i], bottom[j], top[j], top[i]};
            const glm::vec2 uv[4] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
            b.polygon(q, color, out, uv);
        }
    }
    // Both rings run the same way round, so polygon() keeps the top's order and reverses the
    // bottom's. The caps get vertices of their own, which keeps the rim sharp even with smooth
    // sides.
    b.polygon(top, color, {0, 1, 0});
    b.polygon(bottom, color, {0, -1, 0});
    return b.build("Cylinder");
}

MeshPtr cone(float radius, float height, int segments, glm::vec4 color) {
    segments = std::max(3, segments);
    MeshBuilder b;
    const glm::vec3 tip(0.0f, height * 0.5f, 0.0f);
    std::vector<glm::vec3> base;
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * kPi * float(i) / float(segments);
        base.push_back({radius * std::sin(a), -height * 0.5f, radius * std::cos(a)});
    }
    for (int i = 0; i < segments; ++i) {
        // Each side has its own copy of the tip, since one shared vertex could not hold a
        // different normal for each face.
        const glm::vec3 t[3] = {base[i], base[(i + 1) % segments], tip};
        const glm::vec3 mid = (t[0] + t[1]) * 0.5f;
        b.polygon(t, color, glm::vec3(mid.x, 0.0f, mid.z));
    }
    b.polygon(base, color, {0, -1, 0});
    return b.build("Cone");
}

namespace {
// A sphere-like surface of revolution given by ring heights/radii; smooth normals from `centerOf`.
void revolve(MeshBuilder& b, const std::vector<glm::vec2>& profile, int segments, glm::vec4 color, bool smooth,
             const std::vector<float>& centerY) {
    // profile[k] = (radius, y) from bottom pole to top pole.
    const int rings = static_cast<int>(profile.size());
    auto point = [&](int k, int s) {
        // The modulo gives the closing column exactly the first column's position; the sine of a
        // rounded full turn could leave a hairline gap.
        const float a = 2.0f * kPi * float(s % segments) / float(segments);
        return glm::vec3(profile[k].x * std::sin(a), profile[k].y, profile[k].x * std::cos(a));
    };
    if (smooth) {
        // One extra column repeats the first with u = 1 for the seam: 12 segments make 13 columns,
        // and point (k, s) sits at k * 13 + s.
        std::vector<std::uint32_t> idx(static_cast<std::size_t>(rings) * (segments + 1));
        for (int k = 0; k < rings; ++k)
            for (int s = 0; s <= segments; ++s) {
                const glm::vec3 p = point(k, s);
                glm::vec3 n = p - glm::vec3(0.0f, centerY[k], 0.0f);
                // A point that coincides with its centre has no direction, so its normal points
                // straight up or down.
                n = glm::dot(n, n) > 0 ? glm::normalize(n) : glm::vec3(0, p.y > 0 ? 1 : -1, 0);
                idx[k * (segments + 1) + s] = b.vertex({p, n, {float(s) / segments, float(k) / (rings - 1)}, color});
            }
        for (int k = 0; k + 1 < rings; ++k)
            for (int s = 0; s < segments; ++s) {
                const std::uint32_t a = idx[k * (segments + 1) + s], c = idx[k * (segments + 1) + s + 1];
                const std::uint32_t d = idx[(k + 1) * (segments + 1) + s + 1], e = idx[(k + 1) * (segments + 1) + s];
                // (a, c, e) faces outward: rings go up and segments turn from +z toward +x.
                if (profile[k].x > 1e-6f) b.triangle(a, c, e);
                if (profile[k + 1].x > 1e-6f) b.triangle(c, d, e);
            }
    } else {
        for (int k = 0; k + 1 < rings; ++k)
            for (int s = 0; s < segments; ++s) {
                const glm::vec3 q[4] = {point(k, s), point(k, s + 1), point(k + 1, s + 1), point(k + 1, s)};
                const glm::vec3 c = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
                const glm::vec3 out = c - glm::vec3(0.0f, (centerY[k] + centerY[k + 1]) * 0.5f, 0.0f);
                // At the bottom pole q[0] and q[1] coincide, so the last three points form the
                // triangle; at the top q[2] and q[3] do, so the first three are used.
                if (profile[k].x < 1e-6f) b.polygon(std::span(q + 1, 3), color, out);
                else if (profile[k + 1].x < 1e-6f) b.polygon(std::span(q, 3), color, out);
                else b.polygon(q, color, out);
            }
    }
}
}  // namespace

MeshPtr sphere(float radius, int rings, int segments, glm::vec4 color, bool smooth) {
    rings = std::max(2, rings);
    segments = std::max(3, segments);
    std::vector<glm::vec2> profile;
    std::vector<float> centers;
    for (int k = 0; k <= rings; ++k) {
        // rings counts the bands, so the profile has rings + 1 entries: with 2 rings the radii are
        // 0, radius, 0, the two poles and the equator.
        const float t = kPi * float(k) / float(rings);  // 0 at the bottom pole
        profile.push_back({radius * std::sin(t), -radius * std::cos(t)});
        centers.push_back(0.0f);
    }
    MeshBuilder b;
    revolve(b, profile, segments, color, smooth, centers);
    return b.build("Sphere");
}

MeshPtr capsule(float radius, float height, int segments, glm::vec4 color) {
    segments = std::max(3, segments);
    height = std::max(height, 2.0f * radius);
    // Half the length of the straight wall; the clamp above keeps it from going negative. Radius
    // 0.5 and height 2 give 0.5, so the caps span y from -1 to -0.5 and from 0.5 to 1.
    const float half = height * 0.5f - radius;
    const int capRings = std::max(2, segments / 4);
    std::vector<glm::vec2> profile;
    std::vector<float> centers;
    for (int k = 0; k <= capRings; ++k) {
        const float t = 0.5f * kPi * float(k) / float(capRings);
        profile.push_back({radius * std::sin(t), -half - radius * std::cos(t)});
        centers.push_back(-half);
    }
    // Starting again at k = 0 repeats the full-radius ring, now at +half. The band between the two
    // copies is the wall, and since each lies level with its own centre, the normals along it are
    // horizontal.
    for (int k = 0; k <= capRings; ++k) {
        const float t = 0.5f * kPi + 0.5f * kPi * float(k) / float(capRings);
        profile.push_back({radius * std::sin(t), half - radius * std::cos(t)});
        centers.push_back(half);
    }
    MeshBuilder b;
    revolve(b, profile, segments, color, true, centers);
    return b.build("Capsule");
}

MeshPtr plane(glm::vec2 size, int subdivisions, glm::vec4 color, glm::vec2 uvScale) {
    subdivisions = std::max(1, subdivisions);
    MeshBuilder b;
    const int n = subdivisions;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            const float fx = float(x) / n, fz = float(z) / n;
            b.vertex({{(fx - 0.5f) * size.x, 0.0f, (fz - 0.5f) * size.y}, {0, 1, 0}, {fx * uvScale.x, fz * uvScale.y}, color});
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Vertices are stored row by row with n + 1 per row, so e is one row further along +z.
            // With n = 2, the cell x = 1, z = 1 gives a = 4, c = 5, e = 7, d = 8.
            const std::uint32_t a = z * (n + 1) + x, c = a + 1, e = a + (n + 1), d = e + 1;
            // cross((0,0,1), (1,0,1)) = +y: (a, e, d) faces up.
            b.triangle(a, e, d);
            b.triangle(a, d, c);
        }
    return b.build("Plane");
}

MeshPtr extrude(std::span<const glm::vec2> outline, float depth, glm::vec4 color) {
    const std::vector<std::uint32_t> tris = triangulatePolygon(outline);
    if (tris.empty()) {
        logError("extrude: the outline of {} points is not a simple polygon", outline.size());
        return Mesh::make("Extruded", {}, {});
    }
    MeshBuilder b;
    const float z0 = -depth * 0.5f, z1 = depth * 0.5f;
    // The caps are added triangle by triangle because the outline may be concave. Both use the
    // same corner order, and polygon() turns the back one to face -z.
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        glm::vec3 back[3], front[3];
        for (int k = 0; k < 3; ++k) {
            const glm::vec2 p = outline[tris[i + k]];
            back[k] = {p.x, p.y, z0};
            front[k] = {p.x, p.y, z1};
        }
        b.polygon(back, color, {0, 0, -1});
        b.polygon(front, color, {0, 0, 1});
    }
    // Sides: outward is the edge's right-hand side for a CCW outline.
    double area = 0.0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], c = outline[(i + 1) % outline.size()];
        area += double(a.x) * c.y - double(c.x) * a.y;
    }
    // The sides follow the caller's point order, which may be clockwise, and triangulatePolygon()
    // does not report the winding, so it is worked out again here.
    const float ccw = area > 0 ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], c = outline[(i + 1) % outline.size()];
        const glm::vec2 e = c - a;
        // For a counter-clockwise outline the edge (0, 0) to (1, 0) gives (0, -1), away from the
        // interior. A repeated point gives a zero-area quad, which polygon() drops.
        const glm::vec3 out = glm::vec3(e.y, -e.x, 0.0f) * ccw;
        const glm::vec3 q[4] = {{a.x, a.y, z0}, {c.x, c.y, z0}, {c.x, c.y, z1}, {a.x, a.y, z1}};
        b.polygon(q, color, out);
    }
    return b.build("Extruded");
}

MeshPtr flatShaded(const Mesh& mesh) {
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    const auto src = mesh.vertices();
    const auto in = mesh.indices();
    v.reserve(in.size());
    for (std::size_t i = 0; i + 2 < in.size(); i += 3) {
        Vertex a = src[in[i]], b = src[in[i + 1]], c = src[in[i + 2]];
        glm::vec3 n = faceNormal(a.position, b.position, c.position);
        // A triangle without area has no face normal, so it takes its first corner's.
        n = glm::dot(n, n) > 0 ? glm::normalize(n) : a.normal;
        a.normal = b.normal = c.normal = n;
        for (const Vertex& x : {a, b, c}) {
            idx.push_back(static_cast<std::uint32_t>(v.size()));
            v.push_back(x);
        }
    }
    // Triangles keep their order and count of indices, so the source's submesh ranges still select
    // the same ones.
    std::vector<Submesh> subs(mesh.submeshes().begin(), mesh.submeshes().end());
    return Mesh::make(mesh.name(), std::move(v), std::move(idx), std::move(subs));
}

}  // namespace meshes
}  // namespace sky
