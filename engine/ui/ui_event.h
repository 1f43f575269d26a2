#pragma once
// UiEvent: what a widget calls when something happens to it. Content wires bindings (a named
// operation of some component, with an optional fixed argument); code adds plain handlers.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"

namespace sky {

/// One content binding: calls the described operation `op` of `target`.
struct OpBinding {
    Ref<Component> target;
    std::string op;
    /// Fixed argument; when empty the event's own value (a slider's value...) is passed instead.
    Value arg;
};

namespace detail {
template <class A>
Value eventValue(const A& a) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                  std::is_same_v<T, std::string>)
        return Value(a);
    else
        return Value{};
}
/// Logs a binding whose target is gone or has no such operation (false then).
bool checkBinding(const OpBinding& b);
}  // namespace detail

/// An event with arguments `Args`: bindings run first, in the order added, then code handlers.
template <class... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a binding to `op` of `target`; logs an error (and still keeps it) when the component
    /// describes no such operation.
    void bind(Component& target, std::string op, Value arg = {}) {
        OpBinding b{Ref<Component>(target), std::move(op), std::move(arg)};
        detail::checkBinding(b);
        bindings_.push_back(std::move(b));
    }
    /// Adds a code handler; returns an id for unlisten().
    int listen(Handler h) {
        handlers_.emplace_back(++nextId_, std::move(h));
        return nextId_;
    }
    /// Removes one code handler (bindings stay).
    void unlisten(int id) { std::erase_if(handlers_, [id](const auto& p) { return p.first == id; }); }
    /// Removes every code handler (bindings stay, as content set them).
    void clearHandlers() { handlers_.clear(); }
    /// Removes every binding.
    void clearBindings() { bindings_.clear(); }

    /// Runs every binding and handler there was when it was called, once. Safe against handlers
    /// that change this event (what they add waits for the next call). Each entry is copied as it
    /// runs, not the lists, so a slider dragged every frame costs no allocation.
    void invoke(Args... args) const {
        const std::size_t bindingCount = bindings_.size(), handlerCount = handlers_.size();
        for (std::size_t i = 0; i < bindingCount && i < bindings_.size(); ++i) {
            const OpBinding b = bindings_[i];
            if (!detail::checkBinding(b)) continue;
            Value v = b.arg;
            if constexpr (sizeof...(Args) == 1)
                if (std::holds_alternative<std::monostate>(v)) v = detail::eventValue(args...);
            callOp(*b.target, b.op, v);
        }
        for (std::size_t i = 0; i < handlerCount && i < handlers_.size(); ++i) {
            const Handler h = handlers_[i].second;
            h(args...);
        }
    }

    const std::vector<OpBinding>& bindings() const { return bindings_; }
    /// True when nothing is bound or listening.
    bool empty() const { return bindings_.empty() && handlers_.empty(); }

private:
    std::vector<OpBinding> bindings_;
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 0;
};

}  // namespace sky
