#pragma once
// Ref<T>: a non-owning handle to a scene object or component that reads as empty once the target
// is destroyed, so nothing in the game ever dangles.
#include <memory>
#include <type_traits>

namespace sky {

/// Lifetime marker owned by every object and component; Refs watch it.
class Lifetime {
public:
    Lifetime() : alive_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    /// The token Refs keep; expires when end() is called or the owner dies.
    std::weak_ptr<char> token() const { return alive_; }
    /// Marks the owner destroyed: every Ref to it reads empty from now on.
    void end() { alive_.reset(); }
    bool alive() const { return alive_ != nullptr; }

private:
    std::shared_ptr<char> alive_;
};

/// A handle to T (an Object or a Component) that reads as nullptr after the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Watches `p` (which must be an Object or Component, or null).
    Ref(T* p) : ptr_(p) {
        if (p) token_ = p->lifetime().token();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), token_(o.token_) {}

    /// The target, or nullptr when unset or destroyed.
    T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U> friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace sky
