/*
 * Turns triangle data into an immutable shared mesh and carries bounding boxes through matrices.
 * All checking happens in make, before the constructor derives the bounds and the default submesh
 * without checks of its own. Rejected data yields a named mesh with no triangles, not a null
 * pointer.
 */
#include "engine/render/mesh.h"

#include "engine/core/log.h"

namespace sky {

Bounds Bounds::transformed(const glm::mat4& m) const {
    // Without this exit the swapped limits of an empty box would be sorted into a huge, non-empty
    // one.
    if (empty()) return *this;
    // Arvo's method: the new box from the matrix columns, without transforming eight corners.
    Bounds out;
    const glm::vec3 t(m[3]);
    out.min = out.max = t;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const float a = m[c][r] * min[c];
            const float b = m[c][r] * max[c];
            // Sorting a and b handles negative factors: x from 1 to 3, scaled by -2 and moved by
            // 10, becomes 4 to 8.
            out.min[r] += std::min(a, b);
            out.max[r] += std::max(a, b);
        }
    return out;
}

Mesh::Mesh(std::string name, std::vector<Vertex> v, std::vector<std::uint32_t> i, std::vector<Submesh> s)
    : name_(std::move(name)), vertices_(std::move(v)), indices_(std::move(i)), submeshes_(std::move(s)) {
    for (const auto& vx : vertices_) bounds_.add(vx.position);
    if (submeshes_.empty()) submeshes_.push_back({0, static_cast<std::uint32_t>(indices_.size())});
}

MeshPtr Mesh::make(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
                   std::vector<Submesh> submeshes) {
    auto empty = [&] { return std::make_shared<const Mesh>(name, std::vector<Vertex>{}, std::vector<std::uint32_t>{}, std::vector<Submesh>{}); };
    if (indices.size() % 3 != 0) {
        logError("mesh '{}': {} indices is not a whole number of triangles", name, indices.size());
        return empty();
    }
    for (std::uint32_t i : indices)
        if (i >= vertices.size()) {
            logError("mesh '{}': index {} is past its {} vertices", name, i, vertices.size());
            return empty();
        }
    // The sum is taken in 64 bits; in 32 bits, firstIndex 4294967295 plus 3 would wrap to 2 and
    // pass.
    for (const auto& s : submeshes)
        if (s.indexCount % 3 != 0 || std::uint64_t(s.firstIndex) + s.indexCount > indices.size()) {
            logError("mesh '{}': a submesh lies outside its {} indices", name, indices.size());
            return empty();
        }
    return std::make_shared<const Mesh>(std::move(name), std::move(vertices), std::move(indices), std::move(submeshes));
}

}  // namespace sky
