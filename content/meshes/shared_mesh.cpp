/*
 * Holds one map from key to mesh behind a mutex. Each call locks only for itself, so a mesh is
 * built between find and keep with the lock free.
 */
#include "content/meshes/shared_mesh.h"

#include <mutex>
#include <unordered_map>

namespace content {

namespace {

struct Cache {
    std::mutex guard;
    std::unordered_map<std::string, sky::MeshPtr> meshes;
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

sky::MeshPtr mesh_key::find(const std::string& key) {
    Cache& c = cache();
    const std::lock_guard lock(c.guard);
    const auto it = c.meshes.find(key);
    return it == c.meshes.end() ? nullptr : it->second;
}

sky::MeshPtr mesh_key::keep(std::string key, sky::MeshPtr mesh) {
    Cache& c = cache();
    const std::lock_guard lock(c.guard);
    // try_emplace leaves an existing entry alone, so the first mesh kept for a key wins.
    return c.meshes.try_emplace(std::move(key), std::move(mesh)).first->second;
}

std::size_t sharedMeshCount() {
    Cache& c = cache();
    const std::lock_guard lock(c.guard);
    return c.meshes.size();
}

}  // namespace content
