#pragma once
// Component: the unit of behaviour attached to a scene object. All hooks are optional; the world
// only calls the per-frame and per-step hooks a class actually overrides.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/describe.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"

namespace sky {

class Object;
class Transform;
class World;
class Collider;
struct Collision;

/// Which optional hooks a component class overrides (found at compile time by addComponent).
enum HookBits : std::uint32_t {
    kHookPhysicsStep = 1u << 0,
    kHookFrame = 1u << 1,
    kHookAfterFrame = 1u << 2,
    kHookContacts = 1u << 3,  ///< any trigger or collision hook
};

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The class name as the game spells it (set by SKY_COMPONENT).
    virtual std::string_view typeName() const = 0;
    /// Lists described fields and operations (see describe.h).
    virtual void describe(Describer&) {}

    virtual void onCreate() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onStart() {}
    virtual void onPhysicsStep() {}
    virtual void onFrame() {}
    virtual void onAfterFrame() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}

    /// The object this component is attached to.
    Object& object() const { return *object_; }
    /// The object's transform.
    Transform& transform() const;
    /// The world the object lives in.
    World& world() const;

    /// Enabled flag; a disabled component gets no per-frame hooks. Changing it sends onActivate /
    /// onDeactivate when the object is active in the hierarchy.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Starts a timed sequence owned by this component; it runs at once up to its first wait.
    /// Ignored with a log line when the object is inactive.
    void startSequence(Sequence seq);
    /// Ends every timed sequence of this component.
    void stopAllSequences();
    /// Calls the named operation after `delaySeconds` of game time (then every `repeatSeconds` if > 0).
    void invoke(std::string_view op, float delaySeconds, float repeatSeconds = 0.0f);
    /// Cancels pending delayed calls of this component (all, or only `op`).
    void cancelInvoke();
    void cancelInvoke(std::string_view op);
    /// True when a delayed call of `op` (any op when empty) is pending.
    bool isInvoking(std::string_view op = {}) const;

    /// Shorthands for the object's component lookups.
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

    const Lifetime& lifetime() const { return lifetime_; }
    /// True when the class overrides a trigger or collision hook (physics skips the others).
    bool hearsContacts() const { return (hooks_ & kHookContacts) != 0; }

private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    Lifetime lifetime_;
    bool enabled_ = true;
    bool created_ = false;    // onCreate sent
    bool started_ = false;    // onStart sent
    bool activeSent_ = false; // onActivate sent without a matching onDeactivate
    bool startQueued_ = false;
    bool destroying_ = false;
    std::uint32_t hooks_ = 0;
    int sequences_ = 0;       // live timed sequences (lets deactivation skip the scheduler)
    int hookSlot_[3] = {-1, -1, -1};  // index in the world's hook lists (-2: joining)
};

/// Declares the game-facing class name; use once in each component class body.
#define SKY_COMPONENT(Name)                                                       \
public:                                                                           \
    static constexpr std::string_view kTypeName = #Name;                          \
    std::string_view typeName() const override { return kTypeName; }             \
                                                                                  \
private:

namespace detail {
template <class T>
constexpr std::uint32_t hooksOf() {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>) m |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>) m |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::onAfterFrame), void (Component::*)()>) m |= kHookAfterFrame;
    using TriggerHook = void (Component::*)(Collider&);
    using CollisionHook = void (Component::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), TriggerHook> || !std::is_same_v<decltype(&T::onTriggerStay), TriggerHook> ||
                  !std::is_same_v<decltype(&T::onTriggerExit), TriggerHook> || !std::is_same_v<decltype(&T::onCollisionEnter), CollisionHook> ||
                  !std::is_same_v<decltype(&T::onCollisionStay), CollisionHook> || !std::is_same_v<decltype(&T::onCollisionExit), CollisionHook>)
        m |= kHookContacts;
    return m;
}
}  // namespace detail

}  // namespace sky
