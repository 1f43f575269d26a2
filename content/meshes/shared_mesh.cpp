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

sky::MeshPtr mesh_key::find(std::string key, const std::function<sky::MeshPtr()>& make) {
    Cache& c = cache();
    {
        const std::lock_guard lock(c.guard);
        if (auto it = c.meshes.find(key); it != c.meshes.end()) return it->second;
    }
    // Built outside the lock: a maker may ask for shared parts of its own.
    sky::MeshPtr mesh = make();
    const std::lock_guard lock(c.guard);
    return c.meshes.try_emplace(std::move(key), std::move(mesh)).first->second;
}

std::size_t sharedMeshCount() {
    Cache& c = cache();
    const std::lock_guard lock(c.guard);
    return c.meshes.size();
}

}  // namespace content
