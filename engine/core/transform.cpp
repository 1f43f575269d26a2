/*
 * Stores each object's local pose and derives the world pose from it on demand. Setters write
 * local values and mark the subtree stale; getters call refresh, which brings stale ancestors up
 * to date before the pose itself. A clean pose therefore has only clean ancestors, and below a
 * stale one everything is stale, which lets both invalidation and version sums stop early.
 * World-space setters first convert their input through the parent's world pose.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace sky {

namespace {
// translate(p) * rotate(r) * scale(s), written out: the rotation's columns scaled, p beside them.
glm::mat4 compose(glm::vec3 p, glm::quat r, glm::vec3 s) {
    const glm::mat3 m = glm::mat3_cast(r);
    return {glm::vec4(m[0] * s.x, 0.0f), glm::vec4(m[1] * s.y, 0.0f), glm::vec4(m[2] * s.z, 0.0f), glm::vec4(p, 1.0f)};
}
}  // namespace

void Transform::markDirty() {
    ++version_;
    invalidate();
}

// A stale child already has a stale subtree, so the walk can skip it, unless a watcher sits there:
// watchers must hear of every move, even when nobody has read the pose since the last one.
void Transform::invalidate() {
    dirty_ = true;
    if (watcher_) watcher_->transformMoved(*owner_);
    for (const auto& c : owner_->children_) {
        Transform& t = c->transform_;
        if (!t.dirty_ || t.watchedBelow_ > 0) t.invalidate();
    }
}

// The version is the sum of the counters up to the root, so a change to any ancestor alters it.
// With stale counters 3 and 2 below a clean ancestor whose total is 5, the result is 10, and no
// matrix is computed.
std::uint64_t Transform::version() const {
    // A clean pose's chain is clean and any change above would have staled it: its total is current.
    std::uint64_t v = 0;
    const Transform* t = this;
    for (; t->dirty_; t = &t->owner_->parent_->transform_) {
        v += t->version_;
        if (!t->owner_->parent_) return v;
    }
    return v + t->worldVersion_;
}

// The count covers this transform as well as those below it. Swapping one watcher for another
// gives a change of 0 and leaves the counts alone.
void Transform::setWatcher(TransformWatcher* w) {
    const int change = int(w != nullptr) - int(watcher_ != nullptr);
    watcher_ = w;
    for (Object* o = owner_; change && o; o = o->parent_) o->transform_.watchedBelow_ += change;
}

// Starts at the parent because the subtree's own counts travel with it. A re-parenting calls this
// with -1 under the old parent and +1 under the new one.
void Transform::countWatchersAbove(int sign) {
    for (Object* o = owner_->parent_; watchedBelow_ && o; o = o->parent_) o->transform_.watchedBelow_ += sign * watchedBelow_;
}

// A new parent with a lower total could make the version repeat or fall, hiding the move from
// anyone comparing versions. With 10 before, 3 above and an own counter of 4, the counter becomes
// 8 and the total 11.
void Transform::keepVersionAbove(std::uint64_t before) {
    const std::uint64_t above = owner_->parent_ ? owner_->parent_->transform_.version() : 0;
    if (version_ + above <= before) version_ = before - above + 1;
}

void Transform::refresh() const {
    const Transform* p = owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
    if (p && p->dirty_) p->refresh();
    world_ = compose(localPos_, localRot_, localScale_);
    worldRot_ = localRot_;
    // Stays true only if this scale and those of all ancestors are exactly 1, which allows the
    // cheaper conversion in localPositionFor.
    unscaled_ = localScale_ == glm::vec3(1.0f);
    worldVersion_ = version_;
    if (p) {
        worldVersion_ += p->worldVersion_;
        world_ = p->world_ * world_;
        // Rotation is accumulated in quaternions rather than read back from the matrix, where
        // scale would be mixed in.
        worldRot_ = p->worldRot_ * localRot_;
        unscaled_ = unscaled_ && p->unscaled_;
    }
    dirty_ = false;
}

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) refresh();
    return world_;
}

glm::vec3 Transform::localPositionFor(glm::vec3 p) const {
    const Object* parent = owner_->parent_;
    if (!parent) return p;
    const Transform& t = parent->transform_;
    if (t.dirty_) t.refresh();
    // Without scale the parent's pose is just a rotation and an offset, so undoing it needs no
    // matrix inverse: a parent at x = 10, unrotated, turns 12 into 2.
    if (t.unscaled_) return glm::inverse(t.worldRot_) * (p - glm::vec3(t.world_[3]));
    return glm::vec3(glm::inverse(t.world_) * glm::vec4(p, 1.0f));
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

void Transform::setLocalPosition(glm::vec3 p) { localPos_ = p; markDirty(); }
void Transform::setLocalRotation(glm::quat q) { localRot_ = glm::normalize(q); markDirty(); }
void Transform::setLocalScale(glm::vec3 s) { localScale_ = s; markDirty(); }
glm::vec3 Transform::localEulerAngles() const { return math::toEuler(localRot_); }
void Transform::setLocalEulerAngles(glm::vec3 d) { setLocalRotation(math::fromEuler(d)); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

void Transform::setPosition(glm::vec3 p) {
    localPos_ = localPositionFor(p);
    markDirty();
}

glm::quat Transform::rotation() const {
    if (dirty_) refresh();
    return worldRot_;
}

void Transform::setRotation(glm::quat q) {
    const glm::quat parentRot = owner_->parent_ ? owner_->parent_->transform_.rotation() : glm::quat(1, 0, 0, 0);
    // World rotation is parent times local, so the parent's part is undone from the left: 120
    // degrees under a parent turned 90 about the same axis leaves 30.
    localRot_ = glm::normalize(glm::inverse(parentRot) * q);
    markDirty();
}

glm::vec3 Transform::eulerAngles() const { return math::toEuler(rotation()); }
void Transform::setEulerAngles(glm::vec3 d) { setRotation(math::fromEuler(d)); }

// Both values are solved against the parent's pose and share one markDirty, so a watcher is told
// once, with the complete new pose in place.
void Transform::setPositionAndRotation(glm::vec3 p, glm::quat q) {
    localPos_ = localPositionFor(p);
    const glm::quat parentRot = owner_->parent_ ? owner_->parent_->transform_.rotation() : glm::quat(1, 0, 0, 0);
    localRot_ = glm::normalize(glm::inverse(parentRot) * q);
    markDirty();
}

// Multiplies scales axis by axis and ignores rotations between levels, so it is only approximate
// for a turned child under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Object* o = owner_->parent_; o; o = o->parent_) s *= o->transform_.localScale_;
    return s;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::setForward(glm::vec3 dir) {
    // A direction shorter than about 1e-6 has no usable heading, so the rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(math::lookRotation(dir, {0, 1, 0}));
}

glm::vec3 Transform::transformPoint(glm::vec3 l) const { return glm::vec3(localToWorld() * glm::vec4(l, 1.0f)); }
glm::vec3 Transform::inverseTransformPoint(glm::vec3 w) const { return glm::vec3(worldToLocal() * glm::vec4(w, 1.0f)); }
glm::vec3 Transform::transformDirection(glm::vec3 l) const { return rotation() * l; }
glm::vec3 Transform::inverseTransformDirection(glm::vec3 w) const { return glm::inverse(rotation()) * w; }
// A w of 0 drops the translation but keeps scale, unlike transformDirection, which only rotates
// and so preserves length.
glm::vec3 Transform::transformVector(glm::vec3 l) const { return glm::vec3(localToWorld() * glm::vec4(l, 0.0f)); }

void Transform::translate(glm::vec3 d, Space space) {
    // A Self offset is turned but not scaled, so its length is in world units.
    setPosition(position() + (space == Space::Self ? transformDirection(d) : d));
}

void Transform::rotate(glm::vec3 euler, Space space) {
    const glm::quat r = math::fromEuler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) setLocalRotation(localRot_ * r);
    else setRotation(r * rotation());
}

void Transform::rotate(glm::vec3 axis, float degrees, Space space) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    const glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) setLocalRotation(localRot_ * r);
    else setRotation(r * rotation());
}

void Transform::rotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    const glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the point and the orientation turn together: at (1,0,0), 90 degrees about y
    // around the origin leads to (0,0,-1).
    setPositionAndRotation(point + r * (position() - point), r * rotation());
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 d = target - position();
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(math::lookRotation(d, worldUp));
}

}  // namespace sky
