#pragma once
// describe(): each component lists its fields and named operations once. The same table serves
// delayed calls, animation events, UI button bindings, dump and the automation script.
#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/template.h"

namespace sky {

class Component;
class Object;

/// An argument of a named operation: none, int, float, bool, string or a scene object.
using Value = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;

/// Reads a Value as T, converting between numbers and parsing strings; false when it cannot.
bool valueAs(const Value& v, int& out);
bool valueAs(const Value& v, float& out);
bool valueAs(const Value& v, bool& out);
bool valueAs(const Value& v, std::string& out);
bool valueAs(const Value& v, Ref<Object>& out);
/// The Value as text (for messages and comparisons).
std::string valueText(const Value& v);

/// A described field: a pointer to the live value, or read-only JSON for anything else.
struct FieldRef {
    using Ptr = std::variant<int*, float*, bool*, std::string*, glm::vec2*, glm::vec3*, glm::vec4*>;
    std::variant<std::monostate, Ptr> ptr;
    std::function<nlohmann::json()> read;  // always set: the value as JSON
    std::function<Object*()> object;       // set for references: the object they point at
    /// Set for arrays of references: how many there are and the object element `i` points at.
    std::function<std::size_t()> count;
    std::function<Object*(std::size_t)> objectAt;
    /// Set for templates and lists of them: each one (null when unset).
    std::function<std::vector<Template>()> templates;
    /// Listed with ref(): the scene must set it (every element, for a list).
    bool required = false;
};

/// Parses `text` into the field (int, float, bool, string, "x,y[,z[,w]]" vectors); false on bad text
/// or a read-only field.
bool setFieldFromText(const FieldRef& f, std::string_view text);

/// The kind of one parameter of an operation.
enum class ArgKind { Int, Float, Bool, String, Object };

/// A described operation: callable on any component of the class that described it.
struct OpInfo {
    std::vector<ArgKind> args;  // the declared parameters, in order
    /// Converts the values to the parameters and calls; logs and does nothing when there are too
    /// few or one does not convert. Values beyond the parameters are ignored (a button binding
    /// may pass its event's value to an operation that takes none).
    std::function<void(Component&, std::span<const Value>)> call;
};

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsReference : std::bool_constant<IsRef<T>::value || std::is_same_v<T, Template>> {};
template <class T> struct IsReference<std::vector<T>> : IsReference<T> {};
}  // namespace detail

/// The visitor describe() is called with. Subclasses collect fields or operations.
class Describer {
public:
    virtual ~Describer() = default;

    /// Lists a field by name; `v` must live as long as the component.
    template <class T>
    void field(std::string_view name, T& v) {
        if (!wantsFields()) return;
        onField(name, makeFieldRef(v));
    }

    /// Lists a reference (a Ref, a template, or a list of them) the scene must set; checked by
    /// unsetReferences(). Otherwise the same as field().
    template <class T>
    void ref(std::string_view name, T& v) {
        static_assert(detail::IsReference<T>::value, "ref() lists a Ref, a Template or a list of them");
        if (!wantsFields()) return;
        FieldRef f = makeFieldRef(v);
        f.required = true;
        onField(name, f);
    }

    /// Lists a read-only field computed on each read (a state the component does not store).
    template <class F>
    void computed(std::string_view name, F read);

    /// Lists a public operation taking any number of int, float, bool, string or object arguments.
    template <class C, class R, class... A>
    void op(std::string_view name, R (C::*fn)(A...)) {
        if (!wantsOps()) return;
        onOp(name, OpInfo{{kindOf<std::remove_cvref_t<A>>()...},
                          [fn, n = std::string(name)](Component& c, std::span<const Value> v) {
                              std::tuple<std::remove_cvref_t<A>...> args;
                              if (!convertAll(v, args, n, std::index_sequence_for<A...>{})) return;
                              std::apply([&](auto&... a) { (static_cast<C&>(c).*fn)(a...); }, args);
                          }});
    }

protected:
    virtual bool wantsFields() const { return true; }
    virtual bool wantsOps() const { return true; }
    virtual void onField(std::string_view, const FieldRef&) {}
    virtual void onOp(std::string_view, const OpInfo&) {}

private:
    template <class A>
    static constexpr ArgKind kindOf() {
        if constexpr (std::is_same_v<A, int>) return ArgKind::Int;
        else if constexpr (std::is_same_v<A, float>) return ArgKind::Float;
        else if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
        else if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
        else if constexpr (std::is_same_v<A, Ref<Object>>) return ArgKind::Object;
        else static_assert(sizeof(A) == 0, "operation argument must be int, float, bool, std::string or Ref<Object>");
    }
    template <class A>
    static bool convert(const Value& v, A& out, const std::string& op);
    template <class Tuple, std::size_t... I>
    static bool convertAll(std::span<const Value> v, Tuple& out, const std::string& op, std::index_sequence<I...>);

    template <class T>
    static FieldRef makeFieldRef(T& v);
};

namespace detail {
nlohmann::json objectJson(const Object* o);  // the object's path, or null
void logBadArgument(const std::string& op, const Value& v);
void logMissingArguments(const std::string& op, std::size_t wanted, std::size_t given);

template <class T>
nlohmann::json toJson(const T& v) {
    if constexpr (IsRef<T>::value) {
        if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<decltype(*v.get())>>) return objectJson(v.get());
        else return v ? objectJson(&v->object()) : nlohmann::json();
    } else if constexpr (IsVector<T>::value) {
        auto arr = nlohmann::json::array();
        for (const auto& e : v) arr.push_back(toJson(e));
        return arr;
    } else if constexpr (std::is_same_v<T, glm::vec2>) return {v.x, v.y};
    else if constexpr (std::is_same_v<T, glm::vec3>) return {v.x, v.y, v.z};
    else if constexpr (std::is_same_v<T, glm::vec4>) return {v.x, v.y, v.z, v.w};
    else if constexpr (std::is_enum_v<T>) return static_cast<int>(v);
    else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) return v;
    else return "<" + std::string(typeid(T).name()) + ">";
}
}  // namespace detail

template <class A>
bool Describer::convert(const Value& v, A& out, const std::string& op) {
    if (valueAs(v, out)) return true;
    detail::logBadArgument(op, v);
    return false;
}

template <class F>
void Describer::computed(std::string_view name, F read) {
    if (!wantsFields()) return;
    FieldRef f;
    f.read = [read] { return detail::toJson(read()); };
    onField(name, f);
}

template <class Tuple, std::size_t... I>
bool Describer::convertAll(std::span<const Value> v, Tuple& out, const std::string& op, std::index_sequence<I...>) {
    if (v.size() < sizeof...(I)) {
        detail::logMissingArguments(op, sizeof...(I), v.size());
        return false;
    }
    return (convert(v[I], std::get<I>(out), op) && ...);
}

template <class T>
FieldRef Describer::makeFieldRef(T& v) {
    FieldRef f;
    f.read = [&v] { return detail::toJson(v); };
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> ||
                  std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>) {
        f.ptr = FieldRef::Ptr(&v);
    } else if constexpr (detail::IsRef<T>::value) {
        f.object = [&v]() -> Object* {
            if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<decltype(*v.get())>>) return v.get();
            else return v ? &v->object() : nullptr;
        };
    } else if constexpr (std::is_same_v<T, Template>) {
        f.templates = [&v] { return std::vector<Template>{v}; };
    } else if constexpr (detail::IsVector<T>::value) {
        if constexpr (std::is_same_v<typename T::value_type, Template>) f.templates = [&v] { return v; };
        if constexpr (detail::IsRef<typename T::value_type>::value) {
            f.count = [&v] { return v.size(); };
            f.objectAt = [&v](std::size_t i) -> Object* {
                if (i >= v.size()) return nullptr;
                const auto& r = v[i];
                if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<decltype(*r.get())>>) return r.get();
                else return r ? &r->object() : nullptr;
            };
        }
    }
    return f;
}

/// Lists a field under its own name: SKY_FIELD(d, takeOffSpeed) is d.field("takeOffSpeed", takeOffSpeed).
#define SKY_FIELD(d, member) (d).field(#member, member)
/// Lists a reference the scene must set under its own name: SKY_REF(d, groundRayCaster).
#define SKY_REF(d, member) (d).ref(#member, member)

/// Finds one field of a component by name; empty FieldRef (no read) when absent.
FieldRef findField(Component& c, std::string_view name);
/// Finds an operation of a component's class by name (cached per class); nullptr when absent.
const OpInfo* findOp(Component& c, std::string_view name);
/// Calls a named operation; false and one log line when the component has no such operation.
bool callOp(Component& c, std::string_view name, const Value& arg = {});
bool callOp(Component& c, std::string_view name, std::span<const Value> args);
/// Every described field of a component as a JSON object.
nlohmann::json fieldsJson(Component& c);

}  // namespace sky
