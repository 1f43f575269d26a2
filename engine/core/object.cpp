/*
 * Keeps the scene tree, in which an object is owned by a unique_ptr in its parent's child list, or
 * by the world when it is a root, while parent_ is a plain back pointer. Moving an object takes
 * that unique_ptr out of one list and puts it into another, in step with parent_. Name lookups
 * walk the same lists and pass over entries already being destroyed. Changes of activity and new
 * components are reported to the world.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace sky {

Object::Object(World& world, std::string n) : name(std::move(n)), world_(&world) {}

// This body runs before the member destructors, so children and components being torn down already
// see Refs to this object as empty.
Object::~Object() {
    // Children and components go with their owner; their Refs read empty from here on.
    lifetime_.end();
}

void Object::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    world_->objectActiveChanged(*this);
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void Object::setParent(Object* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Object* p = newParent; p; p = p->parent_)
        SKY_CHECK(p != this, "setParent: an object cannot become its own descendant");
    // World values are read while the old parent is still linked, since afterwards the same calls
    // would answer through the new one. The watcher counts must leave the old ancestors before
    // parent_ changes, too.
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    const glm::vec3 scale = transform_.lossyScale();
    const std::uint64_t version = transform_.version();
    transform_.countWatchersAbove(-1);

    std::unique_ptr<Object> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& c) { return c.get() == this; });
        // Ownership is moved out first, so the erase drops an empty pointer instead of deleting
        // this object.
        self = std::move(*it);
        sib.erase(it);
    } else {
        self = world_->releaseRoot(*this);
    }
    parent_ = newParent;
    ++world_->reparentings_;
    if (newParent) newParent->children_.push_back(std::move(self));
    else world_->adoptRoot(std::move(self));
    transform_.countWatchersAbove(+1);
    transform_.keepVersionAbove(version);

    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        // The local scale is the old world scale over the new parent's: 2 under a parent of 4
        // becomes 0.5. The 1e-6 floor avoids dividing by a zero parent scale.
        const glm::vec3 parentScale = newParent ? newParent->transform_.lossyScale() : glm::vec3(1.0f);
        transform_.setLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
    } else {
        transform_.markDirty();
    }
    world_->objectActiveChanged(*this);
}

Object* Object::child(std::size_t i) const {
    SKY_CHECK(i < children_.size(), "child index out of range on " + path(), nullptr);
    return children_[i].get();
}

// Takes the first match at each level and never backtracks: if two children are named "A" and only
// the second holds "B", "A/B" gives nullptr. An empty path also gives nullptr, not this object.
Object* Object::find(std::string_view p) const {
    const Object* cur = this;
    while (!p.empty() && cur) {
        const auto slash = p.find('/');
        const std::string_view part = p.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name == part && !c->destroyPending_) { next = c.get(); break; }
        cur = next;
        p = slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
    }
    return const_cast<Object*>(cur == this ? nullptr : cur);
}

Object* Object::findDeep(std::string_view n) const {
    for (const auto& c : children_) {
        if (c->name == n && !c->destroyPending_) return c.get();
        if (auto* f = c->findDeep(n)) return f;
    }
    return nullptr;
}

int Object::siblingIndex() const {
    if (!parent_) return world_->rootIndex(*this);
    const auto& sib = parent_->children_;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Object::setSiblingIndex(int i) {
    if (!parent_) {
        auto self = world_->releaseRoot(*this);
        world_->adoptRoot(std::move(self), i);
        return;
    }
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& c) { return c.get() == this; });
    auto self = std::move(*it);
    sib.erase(it);
    // The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C. Anything
    // past the end is clamped to last place.
    const auto at = static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(sib.size())));
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

bool Object::isChildOf(const Object& other) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name : "/" + name;
}

Component* Object::componentByName(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->typeName() == typeName && !c->destroying_) return c.get();
    return nullptr;
}

void Object::attach(std::unique_ptr<Component> c, std::uint32_t hooks) {
    c->object_ = this;
    c->hooks_ = hooks;
    // Taken before the move empties c; it stays valid because the vector holds pointers, not
    // components.
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->componentAttached(ref);
}

}  // namespace sky
