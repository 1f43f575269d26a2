/*
 * Builds Bullet shapes from mesh data, either a convex hull or a triangle tree wrapped with the
 * collider's scale. Setting a mesh only stores it and raises revision_; geometryKey exposes that
 * change, and the physics world then calls makeShape again. Triangle trees are unscaled and are
 * kept until the revision changes, or come from a CollisionMesh that several colliders share.
 * Since a tree points into its triangle container, the order in which the two are released matters
 * throughout.
 */
#include "engine/physics/mesh_collider.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/bullet_util.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace sky {

namespace {
constexpr int kMaxHullPoints = 64;  // bigger hulls are reduced: they cost every contact test
constexpr float kHullMargin = 0.01f;
}  // namespace

MeshCollider::MeshCollider() = default;

MeshCollider::MeshCollider(bool isConvex) : convex(isConvex) {}

MeshCollider::MeshCollider(const Mesh& mesh, bool isConvex) : convex(isConvex) { setMesh(mesh); }

MeshCollider::MeshCollider(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices, bool isConvex)
    : convex(isConvex), vertices_(std::move(vertices)), indices_(std::move(indices)) {}

namespace {
// An empty index list passes, since a hull needs vertices alone; CollisionMesh::make rejects it
// separately.
bool validMesh(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices) {
    for (const glm::vec3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    if (indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < vertices.size(); });
}

// Bullet's triangle container and the tree over it, for a triangle collider.
std::pair<std::unique_ptr<btTriangleMesh>, detail::ShapePtr> buildTree(const std::vector<glm::vec3>& v,
                                                                       const std::vector<std::uint32_t>& idx) {
    // 32-bit indices and three-component vertices. The tree built below keeps a raw pointer to
    // this container, so the caller must hold both and let the tree go first.
    auto triangles = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
        triangles->addTriangle(detail::toBt(v[idx[i]]), detail::toBt(v[idx[i + 1]]), detail::toBt(v[idx[i + 2]]), false);
    auto tree = detail::makeShape<btBvhTriangleMeshShape>(triangles.get(), true);
    return {std::move(triangles), std::move(tree)};
}
}  // namespace

CollisionMeshPtr CollisionMesh::make(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    SKY_CHECK(!indices.empty() && validMesh(vertices, indices),
              "collision mesh: no triangles, bad indices or non-finite vertices", nullptr);
    std::shared_ptr<CollisionMesh> m(new CollisionMesh());
    m->vertices_ = std::move(vertices);
    m->indices_ = std::move(indices);
    std::tie(m->triangles_, m->tree_) = buildTree(m->vertices_, m->indices_);
    return m;
}

CollisionMesh::~CollisionMesh() { tree_.reset(); }  // the tree before the triangles it points into

MeshCollider::MeshCollider(CollisionMeshPtr shared) : shared_(std::move(shared)) {
    if (shared_) {
        vertices_ = shared_->vertices();
        indices_ = shared_->indices();
    }
    // Marks the shared tree as current. The first setMesh raises revision_ past this value, and
    // from then on the collider builds its own tree.
    sharedRevision_ = revision_;
}

MeshCollider::~MeshCollider() {
    leavePhysics();  // before the triangle data the shape points into goes
}

void MeshCollider::setMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ++revision_;
}

void MeshCollider::setMesh(const Mesh& mesh) {
    std::vector<glm::vec3> v;
    v.reserve(mesh.vertices().size());
    for (const Vertex& x : mesh.vertices()) v.push_back(x.position);
    setMesh(std::move(v), std::vector<std::uint32_t>(mesh.indices().begin(), mesh.indices().end()));
}

void MeshCollider::takeRendererMesh() {
    // A mesh that was set or taken earlier is kept, so a later change of the renderer's mesh is
    // not followed.
    if (!vertices_.empty()) return;
    if (const auto* r = object().getComponent<MeshRenderer>(); r && r->mesh) setMesh(*r->mesh);
}

void MeshCollider::describe(Describer& d) {
    Collider::describe(d);
    d.field("convex", convex);
}

bool MeshCollider::valid() const { return validMesh(vertices_, indices_); }

detail::ShapePtr MeshCollider::makeShape(glm::vec3 scale, bool onBody) {
    takeRendererMesh();
    SKY_CHECK(!vertices_.empty(), fmt::format("MeshCollider on {}: the mesh has no vertices", object().path()), nullptr);
    SKY_CHECK(valid(), fmt::format("MeshCollider on {}: the mesh has bad indices or non-finite vertices", object().path()),
              nullptr);
    // Bullet's triangle tree shape is for unmoving geometry, so a rider gets the hull, as does a
    // mesh without triangles.
    const bool hull = convex || onBody || indices_.empty();
    // Logged once per collider, because makeShape runs again on every change of scale or geometry.
    if (!convex && !fallbackLogged_) {
        if (onBody) logWarning("MeshCollider on {}: a triangle mesh cannot ride a rigid body; using its convex hull", object().path());
        else if (indices_.empty()) logWarning("MeshCollider on {}: no triangles given; using the convex hull", object().path());
        fallbackLogged_ = onBody || indices_.empty();
    }
    if (hull) {
        sweepable_ = true;
        // A scratch hull that holds the raw vertices. Its bounds are computed once at the end
        // instead of per point.
        btConvexHullShape points;
        for (const glm::vec3& v : vertices_) points.addPoint(detail::toBt(v), false);
        points.recalcLocalAabb();
        auto shape = detail::makeShape<btConvexHullShape>();
        auto* s = static_cast<btConvexHullShape*>(shape.get());
        // The limit counts input vertices, not corners of the hull: 64 are copied as they are, 65
        // go through the reduction, even if most lie inside.
        if (points.getNumPoints() > kMaxHullPoints) {
            btShapeHull reduced(&points);
            reduced.buildHull(points.getMargin());
            for (int i = 0; i < reduced.numVertices(); ++i) s->addPoint(reduced.getVertexPointer()[i], false);
        } else {
            for (int i = 0; i < points.getNumPoints(); ++i) s->addPoint(points.getUnscaledPoints()[i], false);
        }
        s->setLocalScaling(detail::toBt(scale));
        s->setMargin(kHullMargin);
        s->recalcLocalAabb();
        return shape;
    }
    // Tells the body sweep to leave this collider out, since only convex shapes can be swept.
    sweepable_ = false;
    // Valid while the mesh is still the shared one. The wrapper carries the scale, so colliders of
    // different sizes can use one tree.
    if (shared_ && sharedRevision_ == revision_)
        return detail::makeShape<btScaledBvhTriangleMeshShape>(static_cast<btBvhTriangleMeshShape*>(shared_->tree_.get()),
                                                               detail::toBt(scale));
    // A change of scale alone gets past this and only makes a new wrapper; the tree is rebuilt
    // when the mesh itself changed.
    if (!meshShape_ || builtRevision_ != revision_) {
        // The previous generation may still be referenced by the shape being replaced.
        retiredShape_ = std::move(meshShape_);
        retiredTriangles_ = std::move(triangles_);
        std::tie(triangles_, meshShape_) = buildTree(vertices_, indices_);
        builtRevision_ = revision_;
    }
    return detail::makeShape<btScaledBvhTriangleMeshShape>(static_cast<btBvhTriangleMeshShape*>(meshShape_.get()),
                                                           detail::toBt(scale));
}

detail::GeometryKey MeshCollider::geometryKey() const {
    // While it has no mesh, a renderer's mesh turning up counts as an edit.
    const auto* r = vertices_.empty() ? object().getComponent<MeshRenderer>() : nullptr;
    // Turns to 1 when a renderer's mesh appears, which triggers a rebuild. makeShape then fills
    // vertices_, so it falls back to 0 while the revision has moved on.
    const bool waiting = r && r->mesh && !r->mesh->vertices().empty();
    return {{convex ? 1.0f : 0.0f, static_cast<float>(revision_), waiting ? 1.0f : 0.0f}};
}

// Smallest side of the scaled bounding box: 4 x 0.2 x 4 at scale (1, 2, 1) gives 0.4. A flat mesh
// gives 0, which rebuildCompound leaves out of the sweep threshold. The scale must not be
// negative; buildShape passes absolute values.
float MeshCollider::thickness(glm::vec3 scale) const {
    if (vertices_.empty()) return 0.0f;
    glm::vec3 lo = vertices_.front(), hi = vertices_.front();
    for (const glm::vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    const glm::vec3 e = (hi - lo) * scale;
    return std::min({e.x, e.y, e.z});
}

}  // namespace sky
