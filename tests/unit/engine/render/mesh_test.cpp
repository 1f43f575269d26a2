// Procedural meshes: every shape must face outward (culling hides the rest) and have the size asked for.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/procedural_mesh.h"

using namespace sky;

namespace {

// Fraction of triangles whose face normal points away from `center` (1 = all outward).
float outwardFraction(const Mesh& m, glm::vec3 center = glm::vec3(0.0f)) {
    const auto v = m.vertices();
    const auto idx = m.indices();
    int out = 0, total = 0;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        // The normal comes from the winding order, which is what culling goes by, and not from the
        // stored vertex normals.
        const glm::vec3 n = glm::cross(b - a, c - a);
        // Triangles without area have no usable direction, so they are left out of the total too.
        if (glm::length(n) < 1e-9f) continue;
        ++total;
        // Comparing with the direction from the centre is only reliable for convex shapes; a
        // concave one can have correct faces that point back towards it.
        if (glm::dot(n, (a + b + c) / 3.0f - center) > 0.0f) ++out;
    }
    // A mesh with no usable triangles scores 0, so it cannot pass as fully outward.
    return total ? float(out) / float(total) : 0.0f;
}

// Vertex normals agree with the faces they belong to.
bool normalsAgree(const Mesh& m) {
    const auto v = m.vertices();
    const auto idx = m.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 n = glm::cross(v[idx[i + 1]].position - v[idx[i]].position, v[idx[i + 2]].position - v[idx[i]].position);
        if (glm::length(n) < 1e-9f) continue;
        for (int k = 0; k < 3; ++k)
            if (glm::dot(v[idx[i + k]].normal, n) <= 0.0f) return false;
    }
    // Also reached for an empty mesh, so callers check the triangle count separately.
    return true;
}

}  // namespace

TEST(ProceduralMesh, EveryShapeFacesOutwardWithTheRequestedSize) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        glm::vec3 size;
    };
    const glm::vec2 lShape[] = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};  // concave, CCW
    // The same outline in reverse order. Both must give the same outward-facing solid, so
    // extrude() has to cope with either winding.
    const glm::vec2 lShapeCw[] = {{0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}, {0, 0}};
    // The two extruded shapes are fetched below as cases[7] and cases[8], so keep their places
    // when adding entries.
    const Case cases[] = {
        {"box", meshes::box({2, 4, 6}), {2, 4, 6}},
        {"flat cylinder", meshes::cylinder(1, 3, 8), {2, 3, 2}},
        {"smooth cylinder", meshes::cylinder(1, 3, 16, glm::vec4(1), true), {2, 3, 2}},
        {"cone", meshes::cone(1, 2, 8), {2, 2, 2}},
        {"smooth sphere", meshes::sphere(1.5f, 8, 12), {3, 3, 3}},
        {"flat sphere", meshes::sphere(1, 6, 8, glm::vec4(1), false), {2, 2, 2}},
        {"capsule", meshes::capsule(0.5f, 3, 12), {1, 3, 1}},
        {"extruded L", meshes::extrude(lShape, 2), {3, 3, 2}},
        {"extruded L clockwise", meshes::extrude(lShapeCw, 2), {3, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.mesh->triangleCount(), 0u);
        const glm::vec3 s = c.mesh->bounds().size();
        EXPECT_NEAR(s.x, c.size.x, 0.05f);
        EXPECT_NEAR(s.y, c.size.y, 0.05f);
        EXPECT_NEAR(s.z, c.size.z, 0.05f);
        EXPECT_TRUE(normalsAgree(*c.mesh));
        if (std::string(c.name).find("extruded") == std::string::npos) {
            EXPECT_FLOAT_EQ(outwardFraction(*c.mesh, c.mesh->bounds().center()), 1.0f);
        }
    }
    // The L is concave: a step along each face's normal must leave the solid, a step back enter it.
    auto insideL = [&](glm::vec3 p) {
        // The extrusion is 2 deep and centred on z = 0.
        if (std::abs(p.z) > 1.0f) return false;
        bool in = false;
        // j trails i by one and starts at the last corner, so the closing edge is included.
        for (std::size_t i = 0, j = 5; i < 6; j = i++) {
            const glm::vec2 a = lShape[i], b = lShape[j];
            // The first condition holds only when a.y and b.y differ, which keeps the division
            // from hitting zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    for (const MeshPtr& m : {cases[7].mesh, cases[8].mesh}) {
        const auto v = m->vertices();
        const auto idx = m->indices();
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
            const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
            const glm::vec3 mid = (a + b + c) / 3.0f;
            // The step of 0.01 is small beside the L's 1-wide arms, so it cannot pass through to
            // another side.
            EXPECT_FALSE(insideL(mid + n * 0.01f));
            EXPECT_TRUE(insideL(mid - n * 0.01f));
        }
    }
}

TEST(ProceduralMesh, PlaneFacesUpAndExtrudeRejectsBadOutlines) {
    const MeshPtr p = meshes::plane({10, 20}, 4);
    // 4 x 4 cells of two triangles each.
    EXPECT_EQ(p->triangleCount(), 32u);
    EXPECT_TRUE(normalsAgree(*p));
    const auto v = p->vertices();
    const auto i = p->indices();
    // normalsAgree() would accept a plane facing down as well, so the direction itself is checked
    // here.
    EXPECT_GT(glm::cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position).y, 0.0f);

    LogCapture log;
    // Points on one line enclose no area; the bowtie's edges cross at (1, 1). Each is refused with
    // one error and an empty mesh.
    const glm::vec2 line[] = {{0, 0}, {1, 1}, {2, 2}};
    const glm::vec2 bowtie[] = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    EXPECT_EQ(meshes::extrude(line, 1)->triangleCount(), 0u);
    EXPECT_EQ(meshes::extrude(bowtie, 1)->triangleCount(), 0u);
    EXPECT_EQ(log.count(LogLevel::Error), 2);
}

TEST(ProceduralMesh, CombiningKeepsFacesOutwardUnderMirrorsAndKeepsSubmeshes) {
    MeshBuilder b;
    const MeshPtr box = meshes::box();
    b.add(*box, glm::translate(glm::mat4(1), {5, 0, 0}), glm::vec4(1, 0, 0, 1));
    b.nextSubmesh();
    // The negative x scale mirrors the box and reverses its winding, so add() has to turn the
    // triangles round again to keep them facing out.
    b.add(*box, glm::scale(glm::translate(glm::mat4(1), {-5, 0, 0}), {-1, 2, 1}));
    const MeshPtr m = b.build("Pair");
    ASSERT_EQ(m->submeshes().size(), 2u);
    EXPECT_EQ(m->submeshes()[0].indexCount, 36u);
    EXPECT_EQ(m->submeshes()[1].firstIndex, 36u);
    EXPECT_TRUE(normalsAgree(*m));
    // Unit boxes centred at -5 and 5 reach from -5.5 to 5.5.
    EXPECT_NEAR(m->bounds().size().x, 11.0f, 1e-4f);
    EXPECT_EQ(m->vertices()[0].color, glm::vec4(1, 0, 0, 1));  // tinted
    // Each half faces outward from its own box's centre.
    const auto v = m->vertices();
    const auto idx = m->indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const glm::vec3 a = v[idx[i]].position, bb = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        const glm::vec3 center(a.x > 0 ? 5.0f : -5.0f, 0, 0);
        EXPECT_GT(glm::dot(glm::cross(bb - a, c - a), (a + bb + c) / 3.0f - center), 0.0f);
    }
}

TEST(ProceduralMesh, BadIndicesGiveAnEmptyMeshAndALogLine) {
    LogCapture log;
    std::vector<Vertex> v(3);
    // Three kinds of bad input: an index past the last of three vertices, a count that is not a
    // multiple of three, and a submesh of 6 indices where only 3 exist.
    EXPECT_EQ(Mesh::make("bad", v, {0, 1, 3})->triangleCount(), 0u);
    EXPECT_EQ(Mesh::make("partial", v, {0, 1})->triangleCount(), 0u);
    EXPECT_EQ(Mesh::make("sub", v, {0, 1, 2}, {{0, 6}})->triangleCount(), 0u);
    EXPECT_EQ(log.count(LogLevel::Error), 3);
    // The three vertices are identical, so this passes on its indices alone; zero area is no
    // reason to refuse.
    EXPECT_EQ(Mesh::make("ok", v, {0, 1, 2})->triangleCount(), 1u);
}

TEST(ProceduralMesh, WorldBoundsFollowRotationAndScale) {
    const Bounds b = meshes::box({2, 2, 2})->bounds();
    // Applied to a point, the rotation comes first, then the scale, then the move. Turning the
    // 2-wide square by 45 degrees widens it to 2 * sqrt(2), about 2.83, and y grows to 2 * 3 = 6.
    const glm::mat4 m = glm::rotate(glm::scale(glm::translate(glm::mat4(1), {10, 0, 0}), {1, 3, 1}),
                                    glm::radians(45.0f), {0, 1, 0});
    const Bounds w = b.transformed(m);
    EXPECT_NEAR(w.center().x, 10.0f, 1e-4f);
    EXPECT_NEAR(w.size().x, 2.0f * std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(w.size().y, 6.0f, 1e-4f);
    // Empty bounds must stay empty and not become a box at the translated origin.
    EXPECT_TRUE(Bounds{}.transformed(m).empty());
}
