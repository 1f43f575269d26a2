#pragma once
// Mesh: triangles with per-vertex normal, uv and colour. Meshes are built once (procedurally, by
// content) and shared, immutable, between every renderer that shows them.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/gpu_copies.h"

namespace sky {

/// One mesh vertex: position and normal in the mesh's own space, texture coordinate, colour.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

/// An axis-aligned box (world units); empty while min > max.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};
    bool empty() const { return min.x > max.x; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return empty() ? glm::vec3(0.0f) : max - min; }
    /// Grows the box to hold `p`.
    void add(glm::vec3 p) { min = glm::min(min, p); max = glm::max(max, p); }
    /// The box around this one after `m` (empty stays empty).
    Bounds transformed(const glm::mat4& m) const;
};

/// A range of a mesh's index list drawn with one material.
struct Submesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class Mesh;
/// Meshes are shared and immutable.
using MeshPtr = std::shared_ptr<const Mesh>;

class Mesh {
public:
    /// Makes a mesh; indices must come in triples below the vertex count and submeshes must lie in
    /// the index list, otherwise one log line and an empty mesh. No submeshes: one covering all.
    static MeshPtr make(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
                        std::vector<Submesh> submeshes = {});

    const std::string& name() const { return name_; }
    std::span<const Vertex> vertices() const { return vertices_; }
    std::span<const std::uint32_t> indices() const { return indices_; }
    std::span<const Submesh> submeshes() const { return submeshes_; }
    /// Box around every vertex, in mesh space.
    const Bounds& bounds() const { return bounds_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    /// The backends' GPU copies, released with the mesh.
    const GpuCopies& gpu() const { return gpu_; }

    Mesh(std::string name, std::vector<Vertex> v, std::vector<std::uint32_t> i, std::vector<Submesh> s);

private:
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Submesh> submeshes_;
    Bounds bounds_;
    GpuCopies gpu_;
};

}  // namespace sky
