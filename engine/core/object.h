#pragma once
// Object: a scene object with a name, tag, active flag, parent, children, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace sky {

class World;

class Object {
public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The object's name (templates' instances are named "<template>(Clone)").
    std::string name;
    /// The tag the game's rules test ("Untagged" by default).
    std::string tag = "Untagged";
    /// Physics layer (0 default, 2 ignore-ray-casts).
    int layer = 0;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    bool compareTag(std::string_view t) const { return tag == t; }

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Sets the own flag; the subtree's components get onActivate / onDeactivate as it changes.
    void setActive(bool on);

    /// The parent object, or nullptr for a root.
    Object* parent() const { return parent_; }
    /// The topmost ancestor (itself for a root).
    Object* root();
    /// Re-parents (nullptr: make a root), keeping the world pose or the local values.
    void setParent(Object* newParent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    /// Child by index; nullptr (and a log line) when out of range.
    Object* child(std::size_t i) const;
    /// Direct child by name, or a "/"-separated path of names below this object; nullptr if absent.
    Object* find(std::string_view path) const;
    /// First descendant (depth first) with this name; nullptr if absent.
    Object* findDeep(std::string_view name) const;
    /// Index among the parent's children (or among the roots).
    int siblingIndex() const;
    void setSiblingIndex(int i);
    /// True when `other` is this object or above it.
    bool isChildOf(const Object& other) const;
    /// "/Root/Child/Grandchild".
    std::string path() const;

    /// Adds a component of type T, constructed with `args`; hooks follow the object's state.
    template <class T, class... A>
    T& addComponent(A&&... args);
    /// First component of type T (or derived), or nullptr.
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    /// First T on this object or below (active ones only unless `includeInactive`).
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    /// First T on this object or above.
    template <class T> T* getComponentInParent() const;
    /// Component by class name (as typeName()), or nullptr.
    Component* componentByName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }

    /// True once destroy() was called (the object goes at the end of the frame).
    bool destroyPending() const { return destroyPending_; }
    const Lifetime& lifetime() const { return lifetime_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    void attach(std::unique_ptr<Component> c, std::uint32_t hooks);
    template <class T> void collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    World* world_;
    Lifetime lifetime_;
    Transform transform_{*this};
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // false until the world brings it to life
    bool destroyPending_ = false;
    bool keepOnLoad_ = false;
    bool alive_ = false;  // brought to life: hooks flow (false while its scene or template is built)
};

template <class T, class... A>
T& Object::addComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from sky::Component");
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    attach(std::move(c), detail::hooksOf<T>());
    return ref;
}

template <class T>
T* Object::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
}

template <class T>
void Object::collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) {
            out.push_back(t);
            if (firstOnly) return;
        }
    for (const auto& ch : children_) {
        ch->collect(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collect(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collect(out, includeInactive, false);
    return out;
}

template <class T>
T* Object::getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T> T* Component::getComponent() const { return object_->getComponent<T>(); }
template <class T> T* Component::getComponentInChildren(bool inc) const { return object_->getComponentInChildren<T>(inc); }
template <class T> T* Component::getComponentInParent() const { return object_->getComponentInParent<T>(); }

}  // namespace sky
