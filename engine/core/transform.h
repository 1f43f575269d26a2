#pragma once
// Transform: an object's pose. Local values are stored; world values are derived through the
// parent chain and cached until something above changes.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky {

class Object;

enum class Space { Self, World };

/// Told when a watched transform's pose, or one above it, changes (physics watches its static
/// colliders this way instead of looking at every one of them every step).
class TransformWatcher {
public:
    virtual void transformMoved(Object& o) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

    /// Position relative to the parent (world units).
    glm::vec3 localPosition() const { return localPos_; }
    void setLocalPosition(glm::vec3 p);
    /// Rotation relative to the parent.
    glm::quat localRotation() const { return localRot_; }
    void setLocalRotation(glm::quat q);
    /// Scale relative to the parent.
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 s);
    /// Local Euler angles in degrees, each read back in [0, 360).
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(glm::vec3 degrees);

    /// World position (world units).
    glm::vec3 position() const;
    void setPosition(glm::vec3 p);
    /// World rotation.
    glm::quat rotation() const;
    void setRotation(glm::quat q);
    /// World Euler angles in degrees, each in [0, 360).
    glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);
    /// Sets world position and rotation at once.
    void setPositionAndRotation(glm::vec3 p, glm::quat q);
    /// Approximate world scale (product of the chain's scales).
    glm::vec3 lossyScale() const;

    /// The body's world axes.
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    /// Turns the object so its forward axis points along `dir` (ignored when zero).
    void setForward(glm::vec3 dir);

    /// Local-to-world matrix (cached).
    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    /// Rotates a direction (no scale).
    glm::vec3 transformDirection(glm::vec3 local) const;
    glm::vec3 inverseTransformDirection(glm::vec3 world) const;
    /// Rotates and scales a vector.
    glm::vec3 transformVector(glm::vec3 local) const;

    /// Moves by `delta`, in the object's own axes or in world axes.
    void translate(glm::vec3 delta, Space space = Space::Self);
    /// Rotates by Euler angles (degrees), about the object's own axes or the world axes.
    void rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    /// Rotates by `degrees` about `axis`.
    void rotate(glm::vec3 axis, float degrees, Space space = Space::Self);
    /// Rotates about a world point and world axis by `degrees`, moving the position too.
    void rotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    /// Turns forward toward a world point (no-op when it is the object's own position).
    void lookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

    /// Grows whenever this pose or one above it changes, never repeating a value (physics uses it
    /// to see code moves): this pose's own count plus its parent's version.
    std::uint64_t version() const;
    /// The one watcher of this transform (null for none); told of moves of this pose or one above.
    void setWatcher(TransformWatcher* w);
    TransformWatcher* watcher() const { return watcher_; }

private:
    friend class Object;
    void markDirty();
    // Stales the cached poses from here down and tells the watchers; stops where a subtree is
    // stale already and watched nowhere (a stale pose's children are all stale).
    void invalidate();
    // Re-parenting: the ancestors stop (-1) or start (+1) counting this subtree's watchers.
    void countWatchersAbove(int sign);
    // Re-parenting: the version after the move stays above `before`.
    void keepVersionAbove(std::uint64_t before);
    // Brings the cached world matrix and rotation up to date with the chain above.
    void refresh() const;
    // The local position that puts this object at world point `p` under its parent.
    glm::vec3 localPositionFor(glm::vec3 p) const;
    Object* owner_;
    glm::vec3 localPos_{0.0f};
    glm::quat localRot_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRot_{1, 0, 0, 0};
    // No scale anywhere from here up: world = rotation and translation, inverted without a matrix.
    mutable bool unscaled_ = true;
    mutable bool dirty_ = true;
    std::uint64_t version_ = 0;  // this pose's own changes
    mutable std::uint64_t worldVersion_ = 0;  // version() as of the last refresh
    TransformWatcher* watcher_ = nullptr;
    int watchedBelow_ = 0;  // watched transforms here and below
};

}  // namespace sky
