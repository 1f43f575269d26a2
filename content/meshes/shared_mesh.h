#pragma once
// Procedural meshes built once a run and shared by every instance and every reload. A mesh is
// asked for by its maker and the arguments it gets; the key is the maker and those arguments byte
// for byte, so two calls share a mesh only when they would have built the same one. Makers must be
// pure: what they build depends on their arguments and constant tables only.
//
// Meshes are immutable, so sharing one is safe: what differs per instance (material, colour,
// burn) lives on the renderer, which copies its materials before changing them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace content {

namespace mesh_key {

/// The bytes of one maker's call: every value with its size, every list with its length first.
class Writer {
public:
    template <class T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    void put(T v) {
        bytes_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    template <glm::length_t L, class T, glm::qualifier Q>
    void put(const glm::vec<L, T, Q>& v) {
        for (glm::length_t i = 0; i < L; ++i) put(v[i]);
    }
    void put(std::string_view s) {
        put(s.size());
        bytes_.append(s);
    }
    void put(const std::string& s) { put(std::string_view(s)); }
    template <class T>
    void put(std::span<const T> items) {
        put(items.size());
        for (const T& t : items) put(t);
    }
    template <class T>
    void put(const std::vector<T>& items) {
        put(std::span<const T>(items));
    }
    /// A record is written member by member by its own `putKey(Writer&, const T&)`, declared
    /// beside it.
    template <class T>
        requires requires(Writer& w, const T& t) { putKey(w, t); }
    void put(const T& t) {
        putKey(*this, t);
    }

    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

/// The mesh kept for `key`, or null.
sky::MeshPtr find(const std::string& key);
/// Keeps `mesh` for `key` and returns it; when another caller kept one first, returns that one.
sky::MeshPtr keep(std::string key, sky::MeshPtr mesh);

// The argument as the maker will see it: converted to its parameter's type first, so 1 and 1.0f
// make the same key.
template <class P, class A>
decltype(auto) asParam(A&& a) {
    using V = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<std::remove_cvref_t<A>, V>) return static_cast<const V&>(a);
    else return V(std::forward<A>(a));
}

}  // namespace mesh_key

/// `make(args...)`, built once a run for these arguments and shared afterwards.
template <class... P, class... A>
    requires(sizeof...(P) == sizeof...(A))
sky::MeshPtr sharedMesh(sky::MeshPtr (*make)(P...), A&&... args) {
    mesh_key::Writer w;
    w.put(reinterpret_cast<std::uintptr_t>(make));
    (w.put(mesh_key::asParam<P>(args)), ...);
    std::string key = w.take();
    if (sky::MeshPtr m = mesh_key::find(key)) return m;
    // Built outside the cache's lock: a maker may ask for shared parts of its own.
    return mesh_key::keep(std::move(key), make(mesh_key::asParam<P>(args)...));
}

/// How many shared meshes this run has built (a reload that builds nothing new leaves it as is).
std::size_t sharedMeshCount();

}  // namespace content
