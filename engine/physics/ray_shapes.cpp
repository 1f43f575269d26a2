/*
 * Finds where a ray first enters one collision shape and the surface normal there. rayShape moves
 * the ray into the shape's own frame, where boxes, spheres and capsules sit centred on the origin,
 * and solves those with algebra; the normal is then turned back to world axes. Distances need no
 * conversion, because a rotation and a shift keep lengths. Other shapes are tested by Bullet in
 * world space. Outputs are meaningful only when the result is true.
 */
#include "engine/physics/ray_shapes.h"

#include <algorithm>
#include <cmath>

namespace sky::detail {

namespace {

// Clips the ray against the three pairs of faces: it is inside the box from the latest entry to
// the earliest exit. With half extents of 1, an origin at (-5,0,0) and direction +x, the x pair
// gives enter 4 and exit 6, so t is 4 and the normal is -x.
bool rayBox(const btVector3& half, const btVector3& o, const btVector3& d, btScalar length, btScalar& t, btVector3& n) {
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    for (int a = 0; a < 3; ++a) {
        // A near-zero component would make the divisions below blow up, or give 0/0 on a face.
        if (std::abs(d[a]) < btScalar(1e-12)) {
            if (o[a] < -half[a] || o[a] > half[a]) return false;  // parallel and outside the slab
            continue;
        }
        btScalar t0 = (-half[a] - o[a]) / d[a];
        btScalar t1 = (half[a] - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        // The pair entered last holds the face that is hit, so its axis gives the normal.
        if (t0 > enter) {
            enter = t0;
            axis = a;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (axis < 0 || enter < 0 || enter > length) return false;  // inside, behind, or too far
    t = enter;
    n.setValue(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

// Solves the ray against the sphere as a quadratic whose leading factor is 1, which needs a unit
// `d`. For radius 1 and a centre 5 straight ahead, cc is 24, b is -5 and h is 1, so t is 4.
bool raySphere(const btVector3& c, btScalar r, const btVector3& o, const btVector3& d, btScalar length, btScalar& t,
               btVector3& n) {
    const btVector3 oc = o - c;
    const btScalar cc = oc.length2() - r * r;
    if (cc <= 0) return false;  // starts inside
    const btScalar b = oc.dot(d);
    const btScalar h = b * b - cc;
    // From outside, a ray heading away from the centre (b > 0) cannot hit, and h < 0 means its
    // line passes by.
    if (b > 0 || h < 0) return false;
    t = -b - std::sqrt(h);
    if (t > length) return false;
    n = (o + d * t - c) / r;
    return true;
}

bool rayCapsule(int axis, btScalar halfHeight, btScalar r, const btVector3& o, const btVector3& d, btScalar length,
                btScalar& t, btVector3& n) {
    btVector3 pa(0, 0, 0), pb(0, 0, 0);
    pa[axis] = -halfHeight;
    pb[axis] = halfHeight;
    // Nearest point on the capsule's core segment; the surface lies exactly r from it, which
    // serves both the inside test and the normal.
    const auto closestOnAxis = [&](const btVector3& p) {
        btVector3 q(0, 0, 0);
        q[axis] = std::clamp(p[axis], -halfHeight, halfHeight);
        return q;
    };
    if ((o - closestOnAxis(o)).length2() <= r * r) return false;  // starts inside
    btScalar best = BT_LARGE_FLOAT;
    // The side: a ray against the infinite cylinder, kept where it lies between the caps.
    btVector3 dp = d, op = o;
    // Dropping the axis component leaves a circle test in two dimensions; dp is then no longer
    // unit length, so `a` stays in the quadratic.
    dp[axis] = 0;
    op[axis] = 0;
    const btScalar a = dp.length2();
    // A ray parallel to the axis can only meet the caps.
    if (a > btScalar(1e-12)) {
        const btScalar b = op.dot(dp);
        const btScalar c = op.length2() - r * r;
        const btScalar h = b * b - a * c;
        if (h >= 0) {
            const btScalar tc = (-b - std::sqrt(h)) / a;
            const btScalar y = o[axis] + d[axis] * tc;
            if (tc >= 0 && y >= -halfHeight && y <= halfHeight) best = tc;
        }
    }
    // The caps.
    for (const btVector3& cap : {pa, pb}) {
        btScalar tc;
        btVector3 nc;
        // No length limit here, since the nearest of side and caps is checked against `length`
        // once below.
        if (raySphere(cap, r, o, d, BT_LARGE_FLOAT, tc, nc) && tc < best) best = tc;
    }
    if (best > length) return false;
    t = best;
    const btVector3 p = o + d * t;
    n = (p - closestOnAxis(p)).normalized();
    return true;
}

}  // namespace

bool rayShape(const btCollisionShape* shape, const btTransform& xf, const btCollisionObject* owner,
              const btVector3& from, const btVector3& dir, btScalar length, btScalar& distance, btVector3& normal) {
    const btTransform inv = xf.inverse();
    const btVector3 o = inv * from;
    // Only the rotation applies to a direction, so it stays unit length as the solvers need.
    const btVector3 d = inv.getBasis() * dir;
    btVector3 n;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto* box = static_cast<const btBoxShape*>(shape);
            if (!rayBox(box->getHalfExtentsWithMargin(), o, d, length, distance, n)) return false;
            normal = xf.getBasis() * n;
            return true;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const auto* s = static_cast<const btSphereShape*>(shape);
            if (!raySphere(btVector3(0, 0, 0), s->getRadius(), o, d, length, distance, n)) return false;
            normal = xf.getBasis() * n;
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* c = static_cast<const btCapsuleShape*>(shape);
            if (!rayCapsule(c->getUpAxis(), c->getHalfHeight(), c->getRadius(), o, d, length, distance, n)) return false;
            normal = xf.getBasis() * n;
            return true;
        }
        case EMPTY_SHAPE_PROXYTYPE: return false;
        default: break;
    }
    // Hulls and triangle meshes: Bullet's test (exact for triangles, fine for small hulls).
    const btVector3 to = from + dir * length;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(from);
    b.setOrigin(to);
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(owner), shape, xf, cb);
    if (!cb.hasHit()) return false;
    // The hit fraction runs from 0 to 1 along the segment: 0.25 of a length of 40 is a distance of
    // 10.
    distance = cb.m_closestHitFraction * length;
    normal = cb.m_hitNormalWorld;
    if (normal.length2() > 0) normal.normalize();
    return true;
}

}  // namespace sky::detail
