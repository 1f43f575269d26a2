#pragma once
// Procedural low-poly meshes: the shapes content builds its planes, buildings and props from, and
// a builder that welds several shapes (each with its own pose and colour) into one mesh.
//
// Winding: a triangle (a, b, c) faces where cross(b - a, c - a) points. Every shape here faces
// outward; the builder keeps that under mirroring transforms.
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace sky {

/// Collects triangles, then makes an immutable Mesh.
class MeshBuilder {
public:
    /// Adds a vertex; returns its index.
    std::uint32_t vertex(const Vertex& v);
    /// Adds a triangle of existing vertices.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Adds a flat convex polygon (fan order) with its own vertices and face normal, turned to face
    /// `outward` (when non-zero). Fewer than 3 points or a zero area: nothing is added.
    void polygon(std::span<const glm::vec3> points, glm::vec4 color, glm::vec3 outward = glm::vec3(0.0f),
                 std::span<const glm::vec2> uvs = {});
    /// Appends every triangle of `mesh` moved by `transform` and tinted by `tint` (into the current submesh).
    void add(const Mesh& mesh, const glm::mat4& transform = glm::mat4(1.0f), glm::vec4 tint = glm::vec4(1.0f));
    /// Starts a new submesh (drawn with the renderer's next material).
    void nextSubmesh();
    /// The mesh so far, named `name`; the builder can be reused afterwards.
    MeshPtr build(std::string name);
    std::size_t vertexCount() const { return vertices_.size(); }

private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Submesh> submeshes_;
};

namespace meshes {

/// A box of `size` (world units) centred on the origin, flat faces.
MeshPtr box(glm::vec3 size = glm::vec3(1.0f), glm::vec4 color = glm::vec4(1.0f));
/// A cylinder along y, `height` tall and centred on the origin; segments clamped to >= 3.
MeshPtr cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12, glm::vec4 color = glm::vec4(1.0f),
                 bool smooth = false);
/// A cone along y: base of `radius` at -height/2, tip at +height/2; segments clamped to >= 3.
MeshPtr cone(float radius = 0.5f, float height = 1.0f, int segments = 12, glm::vec4 color = glm::vec4(1.0f));
/// A UV sphere centred on the origin; rings clamped to >= 2, segments to >= 3.
MeshPtr sphere(float radius = 0.5f, int rings = 8, int segments = 12, glm::vec4 color = glm::vec4(1.0f),
               bool smooth = true);
/// A capsule along y, `height` tall in all (at least 2 × radius), centred on the origin.
MeshPtr capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, glm::vec4 color = glm::vec4(1.0f));
/// A flat rectangle in the xz plane facing +y, `size` (x, z) world units, split into
/// `subdivisions`² quads (clamped to >= 1); uv runs 0..uvScale across it.
MeshPtr plane(glm::vec2 size = glm::vec2(10.0f), int subdivisions = 1, glm::vec4 color = glm::vec4(1.0f),
              glm::vec2 uvScale = glm::vec2(1.0f));
/// A prism: the simple polygon `outline` (xy plane, either winding, convex or not) extruded
/// `depth` along z, centred on z = 0. A degenerate outline gives an empty mesh and one log line.
MeshPtr extrude(std::span<const glm::vec2> outline, float depth, glm::vec4 color = glm::vec4(1.0f));
/// The same triangles with every vertex unshared and the face normal on each (the low-poly look).
MeshPtr flatShaded(const Mesh& mesh);

}  // namespace meshes

/// Triangulates a simple polygon (ear clipping); triples of indices into `outline`, CCW order.
/// Returns nothing for fewer than 3 points or a polygon that cannot be clipped.
std::vector<std::uint32_t> triangulatePolygon(std::span<const glm::vec2> outline);

}  // namespace sky
