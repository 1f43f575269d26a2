#pragma once
// Internal to engine/physics: turns the touching collider pairs of each step into enter / stay /
// exit hooks. Pairs are keyed by the colliders' registration ids, so the order of hooks is the same
// on every run. Handlers may deactivate or disable colliders while hooks are being sent.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/bullet_fwd.h"
#include "engine/physics/collider.h"

class btDispatcher;

namespace sky {

class ContactTracker {
public:
    ContactTracker() = default;

    /// Collects the touching pairs of the step just simulated from Bullet's contact manifolds.
    void gather(btDispatcher& dispatcher);
    /// Records a pair found touching by a fast body's sweep (trigger pairs only).
    void addCrossing(Collider& a, Collider& b);
    /// Compares with the previous step and sends the hooks.
    void dispatch();
    /// Ends every pair of `c` at once (exit hooks for pairs that had entered); `formerBody` is the
    /// body `c` belonged to, whose object hears the exit too.
    void colliderRemoved(Collider& c, RigidBody* formerBody);
    /// Drops every pair of `c` without hooks (it is being freed).
    void forget(Collider& c);
    /// The collider a Bullet object (and compound child index) stands for.
    static Collider* colliderAt(const detail::PhysicsHandle* h, int childIndex);
    /// Forgets every pair without hooks (the physics world is going away).
    void clear();
    /// Pairs touching after the last step.
    std::size_t pairCount() const { return current_.size(); }

private:
    enum class Kind { Enter, Stay, Exit };
    struct Pair {
        std::uint64_t ida = 0, idb = 0;  // ida < idb
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        bool entered = false;  // the enter hook has gone out
        bool ended = false;    // removed while hooks were being sent
        glm::vec3 relativeVelocity{0.0f};  // of b relative to a
        std::array<ContactPoint, Collision::kMaxPoints> points{};  // normals from b toward a
        int pointCount = 0;
    };

    // Velocity of a collider's surface at a world point, as it was before the step.
    static glm::vec3 velocityBefore(const Collider& c, glm::vec3 p);
    static Pair makePair(Collider& x, Collider& y, bool trigger);
    /// The body a collider counts as riding: its own, or `removedBody_` while it is being removed.
    RigidBody* bodyOf(const Collider& c) const;
    void send(Kind kind, const Pair& p, std::size_t liveIndex);
    void sendTo(Kind kind, Collider& self, Collider& other, const Collision* collision) const;
    /// The objects that hear `self`'s hooks: its own and its body's (when another).
    using Targets = std::array<Object*, 2>;
    Targets targetsOf(const Collider& self) const;
    /// True when a component of those objects overrides a contact hook and would hear it now.
    bool hasListener(const Collider& self) const;
    Collision collisionFor(const Pair& p, bool sideA) const;
    void settle();

    std::vector<Pair> current_;
    std::vector<Pair> next_;
    int busy_ = 0;  // > 0 while hooks are being sent: ended pairs are only marked
    const Collider* removed_ = nullptr;
    RigidBody* removedBody_ = nullptr;
};

}  // namespace sky
