/*
 * Keeps two lists of collider pairs, the last step's in current_ and the one being collected in
 * next_, and derives the hooks from how they differ. A step calls gather, then addCrossing for
 * swept triggers, then dispatch, which sorts, merges, compares, swaps the lists and sends.
 * Handlers can remove colliders in the middle of this, so while busy_ is above zero pairs are only
 * marked as ended, and settle erases them once the outermost sender is done.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/bullet_util.h"
#include "engine/physics/rigid_body.h"

namespace sky {

namespace {

// Bullet keeps manifold points up to a shape-dependent distance apart; only points closer than
// this count as touching. Resting contacts jitter around zero, so solid pairs get some slack.
constexpr float kTouchSlop = 0.02f;
// No slack for triggers: at a distance of 0.01 a solid pair counts as touching, while a pair with
// a trigger in it does not.
constexpr float kTriggerSlop = 0.0f;

// Sorting, merging and comparing in dispatch share this order. It identifies a pair because
// makePair puts the lower id first.
bool keyLess(const auto& x, const auto& y) { return x.ida != y.ida ? x.ida < y.ida : x.idb < y.idb; }
bool keyEqual(const auto& x, const auto& y) { return x.ida == y.ida && x.idb == y.idb; }

}  // namespace

// A static collider or a trigger is named by its handle directly. Solid colliders riding a body
// share the body's handle, so the child index picks one from shapes_, which must keep the order of
// the compound's children. A negative or too large index gives null.
Collider* ContactTracker::colliderAt(const detail::PhysicsHandle* h, int childIndex) {
    if (!h) return nullptr;
    if (h->collider) return h->collider;
    if (!h->body) return nullptr;
    const auto& shapes = h->body->shapes_;
    if (childIndex < 0 || childIndex >= static_cast<int>(shapes.size())) return nullptr;
    return shapes[static_cast<std::size_t>(childIndex)];
}

// Linear velocity plus spin crossed with the lever arm: at a spin of (0, 0, 2), a point 1 unit
// along x from the centre of mass adds (0, 2, 0). It reads the values saved before the step
// because the solver has changed the current ones by the time contacts are gathered.
glm::vec3 ContactTracker::velocityBefore(const Collider& c, glm::vec3 p) {
    const RigidBody* b = c.body_;
    if (!b || !b->simulated()) return glm::vec3(0.0f);
    return b->prevVelocity_ + glm::cross(b->prevAngular_, p - b->prevFramePos_);
}

ContactTracker::Pair ContactTracker::makePair(Collider& x, Collider& y, bool trigger) {
    Pair p;
    const bool xFirst = x.id_ < y.id_;
    p.a = xFirst ? &x : &y;
    p.b = xFirst ? &y : &x;
    p.ida = p.a->id_;
    p.idb = p.b->id_;
    p.trigger = trigger;
    return p;
}

// Starts by emptying next_, so crossings have to be added after it.
void ContactTracker::gather(btDispatcher& dispatcher) {
    next_.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const auto* h0 = detail::handleOf(m->getBody0());
        const auto* h1 = detail::handleOf(m->getBody1());
        // Points of one manifold may belong to different compound children; group them by pair.
        const std::size_t firstOfManifold = next_.size();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = colliderAt(h0, pt.m_index0);
            Collider* c1 = colliderAt(h1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->appliedTrigger_ || c1->appliedTrigger_;
            if (pt.getDistance() > (trigger ? kTriggerSlop : kTouchSlop)) continue;
            Pair* pair = nullptr;
            // Looks through this manifold's pairs only, which keeps the scan short; repeats from
            // other manifolds are merged in dispatch.
            for (std::size_t j = firstOfManifold; j < next_.size(); ++j)
                if ((next_[j].a == c0 && next_[j].b == c1) || (next_[j].a == c1 && next_[j].b == c0)) pair = &next_[j];
            if (!pair) {
                next_.push_back(makePair(*c0, *c1, trigger));
                pair = &next_.back();
            }
            if (pair->trigger || pair->pointCount >= Collision::kMaxPoints) continue;
            // Bullet's normal points from body1 toward body0; ours from b toward a.
            const bool zeroIsA = pair->a == c0;
            const glm::vec3 onA = detail::toGlm(zeroIsA ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
            const glm::vec3 onB = detail::toGlm(zeroIsA ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            const glm::vec3 normal = detail::toGlm(pt.m_normalWorldOnB) * (zeroIsA ? 1.0f : -1.0f);
            ContactPoint& cp = pair->points[static_cast<std::size_t>(pair->pointCount++)];
            cp.point = (onA + onB) * 0.5f;
            cp.normal = normal;
            cp.separation = pt.getDistance();
            // The first kept point gives the velocity for the whole pair.
            if (pair->pointCount == 1)
                pair->relativeVelocity = velocityBefore(*pair->b, cp.point) - velocityBefore(*pair->a, cp.point);
        }
    }
}

void ContactTracker::addCrossing(Collider& a, Collider& b) {
    if (&a == &b) return;
    next_.push_back(makePair(a, b, true));
}

void ContactTracker::dispatch() {
    std::sort(next_.begin(), next_.end(), [](const Pair& x, const Pair& y) { return keyLess(x, y); });
    // The same pair can come from several manifolds (or a sweep and a manifold): merge.
    std::size_t w = 0;
    for (std::size_t r = 0; r < next_.size(); ++r) {
        if (w > 0 && keyEqual(next_[w - 1], next_[r])) {
            Pair& into = next_[w - 1];
            const Pair& from = next_[r];
            // An entry without points has no measured velocity, so it takes the duplicate's.
            // Points are then appended until kMaxPoints is reached.
            if (into.pointCount == 0) into.relativeVelocity = from.relativeVelocity;
            for (int k = 0; k < from.pointCount && into.pointCount < Collision::kMaxPoints; ++k)
                into.points[static_cast<std::size_t>(into.pointCount++)] = from.points[static_cast<std::size_t>(k)];
            continue;
        }
        if (w != r) next_[w] = next_[r];
        ++w;
    }
    next_.resize(w);

    // Diff against the previous step.
    std::vector<Pair> exits;
    // Holds indices into next_, which stay right after the swap below because they then refer to
    // current_. Exits are copied instead, since their list is emptied.
    std::vector<std::pair<Kind, std::size_t>> events;
    std::size_t i = 0, j = 0;
    // Walks both sorted lists together. With (1,2), (1,5) before and (1,5), (2,3) now, it yields
    // an exit for (1,2), a stay for (1,5) and an enter for (2,3).
    while (i < current_.size() || j < next_.size()) {
        if (j == next_.size() || (i < current_.size() && keyLess(current_[i], next_[j]))) {
            if (current_[i].entered) exits.push_back(current_[i]);
            ++i;
        } else if (i == current_.size() || keyLess(next_[j], current_[i])) {
            events.emplace_back(Kind::Enter, j);
            ++j;
        } else {
            next_[j].entered = current_[i].entered;
            events.emplace_back(current_[i].entered ? Kind::Stay : Kind::Enter, j);
            ++i;
            ++j;
        }
    }
    // Swapped before any hook goes out, so a collider removed by a handler finds its pairs in the
    // new list.
    current_.swap(next_);
    next_.clear();

    ++busy_;
    for (const Pair& p : exits) send(Kind::Exit, p, SIZE_MAX);
    for (const auto& [kind, index] : events) {
        if (current_[index].ended) continue;
        // Set before sending, so that a removal inside the enter hook still produces an exit. It
        // is set without a listener too: one that appears later hears stay, not enter.
        if (kind == Kind::Enter) current_[index].entered = true;
        if (!hasListener(*current_[index].a) && !hasListener(*current_[index].b)) continue;
        const Pair copy = current_[index];
        send(kind, copy, index);
    }
    --busy_;
    settle();
}

void ContactTracker::colliderRemoved(Collider& c, RigidBody* formerBody) {
    // Saved and restored because an exit handler may remove another collider, which re-enters this
    // method.
    const Collider* outerRemoved = removed_;
    RigidBody* outerBody = removedBody_;
    removed_ = &c;
    removedBody_ = formerBody;
    ++busy_;
    for (std::size_t i = 0; i < current_.size(); ++i) {
        Pair& p = current_[i];
        if (p.ended || (p.a != &c && p.b != &c)) continue;
        // Marked before the hook is sent, so a nested removal of the other collider cannot send
        // this exit again.
        p.ended = true;
        if (p.entered) {
            const Pair copy = p;
            send(Kind::Exit, copy, SIZE_MAX);
        }
    }
    --busy_;
    removed_ = outerRemoved;
    removedBody_ = outerBody;
    settle();
}

void ContactTracker::forget(Collider& c) {
    for (Pair& p : current_)
        if (p.a == &c || p.b == &c) p.ended = true;
    settle();
}

RigidBody* ContactTracker::bodyOf(const Collider& c) const { return &c == removed_ ? removedBody_ : c.body_; }

void ContactTracker::clear() {
    current_.clear();
    next_.clear();
}

void ContactTracker::settle() {
    if (busy_ == 0) std::erase_if(current_, [](const Pair& p) { return p.ended; });
}

Collision ContactTracker::collisionFor(const Pair& p, bool sideA) const {
    Collider& self = sideA ? *p.a : *p.b;
    Collider& other = sideA ? *p.b : *p.a;
    Collision c;
    c.collider = Ref<Collider>(other);
    c.object = Ref<Object>(other.object());
    c.rigidBody = Ref<RigidBody>(bodyOf(other));
    c.thisCollider = Ref<Collider>(self);
    // Pairs are stored from a's side. A normal of (0, 1, 0) reaches a unchanged and b as (0, -1,
    // 0), and the relative velocity flips likewise.
    const float sign = sideA ? 1.0f : -1.0f;
    c.relativeVelocity = p.relativeVelocity * sign;
    c.pointCount = p.pointCount;
    for (int k = 0; k < p.pointCount; ++k) {
        c.points[static_cast<std::size_t>(k)] = p.points[static_cast<std::size_t>(k)];
        c.points[static_cast<std::size_t>(k)].normal *= sign;
    }
    return c;
}

void ContactTracker::send(Kind kind, const Pair& p, std::size_t liveIndex) {
    // The first side's handler may have ended the pair, in which case the exit has already gone to
    // both sides and the second must not hear a late enter or stay. SIZE_MAX is tested first
    // because it is no valid index.
    const auto stillLive = [&] { return liveIndex == SIZE_MAX || !current_[liveIndex].ended || kind == Kind::Exit; };
    if (p.trigger) {
        sendTo(kind, *p.a, *p.b, nullptr);
        if (stillLive()) sendTo(kind, *p.b, *p.a, nullptr);
    } else {
        // Most pairs (a crate on the ground) have no listener: build their reports only when heard.
        if (hasListener(*p.a)) {
            const Collision ca = collisionFor(p, true);
            sendTo(kind, *p.a, *p.b, &ca);
        }
        if (stillLive() && hasListener(*p.b)) {
            const Collision cb = collisionFor(p, false);
            sendTo(kind, *p.b, *p.a, &cb);
        }
    }
}

ContactTracker::Targets ContactTracker::targetsOf(const Collider& self) const {
    Targets t{&self.object(), nullptr};
    // The body's object is left out when it is the collider's own, or its components would hear
    // each hook twice.
    if (RigidBody* b = bodyOf(self); b && &b->object() != &self.object()) t[1] = &b->object();
    return t;
}

// Uses the same tests as sendTo, so a report is skipped just when nobody would receive it.
bool ContactTracker::hasListener(const Collider& self) const {
    for (const Object* o : targetsOf(self)) {
        if (!o || o->destroyPending()) continue;
        for (const auto& c : o->components())
            if (c->hearsContacts() && c->lifetime().alive() && c->isActiveAndEnabled()) return true;
    }
    return false;
}

void ContactTracker::sendTo(Kind kind, Collider& self, Collider& other, const Collision* collision) const {
    for (Object* o : targetsOf(self)) {
        if (!o || o->destroyPending()) continue;
        // Index loop: a handler may add components to its object.
        for (std::size_t i = 0; i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (!c->hearsContacts() || !c->lifetime().alive() || !c->isActiveAndEnabled()) continue;
            if (collision) {
                switch (kind) {
                    case Kind::Enter: c->onCollisionEnter(*collision); break;
                    case Kind::Stay: c->onCollisionStay(*collision); break;
                    case Kind::Exit: c->onCollisionExit(*collision); break;
                }
            } else {
                switch (kind) {
                    case Kind::Enter: c->onTriggerEnter(other); break;
                    case Kind::Stay: c->onTriggerStay(other); break;
                    case Kind::Exit: c->onTriggerExit(other); break;
                }
            }
        }
    }
}

}  // namespace sky
