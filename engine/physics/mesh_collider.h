#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/collider.h"

class btTriangleMesh;

namespace sky {

class Mesh;
class CollisionMesh;
/// Terrain triangles shared by every collider made from them (and by every reload of a scene).
using CollisionMeshPtr = std::shared_ptr<const CollisionMesh>;

/// Triangles for static terrain with their bounding-volume tree, built once when made and never
/// changed after, so colliders share them instead of building the tree each.
class CollisionMesh {
public:
    /// Null, with a log line, for bad input (indices out of range, a count not divisible by three,
    /// no triangles, non-finite vertices).
    static CollisionMeshPtr make(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    ~CollisionMesh();
    CollisionMesh(const CollisionMesh&) = delete;
    CollisionMesh& operator=(const CollisionMesh&) = delete;

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

private:
    friend class MeshCollider;
    CollisionMesh() = default;
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    std::unique_ptr<btTriangleMesh> triangles_;
    detail::ShapePtr tree_;  // a btBvhTriangleMeshShape over triangles_
};

/// A collider built from a mesh. Convex: the hull of the vertices (works on rigid bodies, e.g. for
/// debris). Not convex: the exact triangles, for static terrain only (on a rigid body it falls back
/// to the hull, with a log line). Given no mesh, it takes the mesh of a MeshRenderer on its object.
class MeshCollider : public Collider {
    SKY_COMPONENT(MeshCollider)
public:
    /// A mesh collider that takes its object's MeshRenderer mesh (no shape while there is none).
    MeshCollider();
    /// The same, as a convex hull or not.
    explicit MeshCollider(bool convex);
    /// A mesh collider from a render mesh's positions and triangles.
    explicit MeshCollider(const Mesh& mesh, bool convex = false);
    /// A mesh collider from vertices (object-local, before scale) and triangle indices (three per
    /// triangle; may be empty for a convex hull).
    MeshCollider(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices, bool convex = false);
    /// A triangle collider over shared terrain triangles (null: no shape, like an empty mesh).
    explicit MeshCollider(CollisionMeshPtr shared);
    /// Leaves the physics world before its triangle data goes.
    ~MeshCollider() override;

    /// Use the convex hull of the vertices instead of the triangles.
    bool convex = false;

    /// Replaces the mesh; takes effect at the next step. Bad input (indices out of range, a count
    /// not divisible by three, non-finite vertices) leaves the collider without a shape, logged.
    void setMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    /// Replaces the mesh with a render mesh's positions and triangles.
    void setMesh(const Mesh& mesh);
    /// The mesh's vertices, object-local before scale.
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    /// The mesh's triangle indices, three per triangle.
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    void describe(Describer& d) override;

protected:
    detail::ShapePtr makeShape(glm::vec3 scale, bool onBody) override;
    detail::GeometryKey geometryKey() const override;
    float thickness(glm::vec3 scale) const override;
    bool sweepable() const override { return sweepable_; }

private:
    bool valid() const;
    void takeRendererMesh();
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    std::unique_ptr<btTriangleMesh> triangles_;   // kept alive for the triangle shape
    detail::ShapePtr meshShape_;                  // unscaled triangle shape shared by scaled wrappers
    std::unique_ptr<btTriangleMesh> retiredTriangles_;
    detail::ShapePtr retiredShape_;
    CollisionMeshPtr shared_;  // used while the mesh is the one it was made with
    std::uint32_t sharedRevision_ = 0;
    std::uint32_t revision_ = 0;
    std::uint32_t builtRevision_ = 0;
    bool sweepable_ = true;
    bool fallbackLogged_ = false;
};

}  // namespace sky
