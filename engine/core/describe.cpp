/*
 * Turns loosely typed values and text into C++ types, and reaches a component's fields and
 * operations by name. The valueAs overloads and setFieldFromText share the strict parsers at the
 * top, which accept a text only if all of it is used. Field lookups run the component's describe()
 * with a small Describer that collects what it needs, while operations come from the table the
 * component's world returns. callOp passes its values to the stored call, which converts them
 * through valueAs before invoking the method.
 */
#include "engine/core/describe.h"

#include "engine/core/from_chars.h"

#include "engine/core/saturate.h"

#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sky {

namespace {
// Spaces around the number are dropped, so "1, 2" works as a vector. Trailing text fails because
// parsing must end at the last character, and the finite test refuses "inf" and "nan", which
// from_chars accepts.
bool parseFloat(std::string_view s, float& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (s.empty()) return false;
    auto [p, ec] = fromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}
// Unlike parseFloat this trims nothing: " 5" fails, and so does "2.5", where parsing stops at the
// point.
bool parseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [p, ec] = fromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
bool parseBool(std::string_view s, bool& out) {
    if (s == "true" || s == "1") return out = true, true;
    if (s == "false" || s == "0") return out = false, true;
    return false;
}
template <int N>
bool parseVec(std::string_view s, float (&out)[N]) {
    for (int i = 0; i < N; ++i) {
        const auto comma = s.find(',');
        // A comma must be missing at the last component and only there. With N = 2, "1" fails at i
        // = 0 and "1,2,3" fails at i = 1.
        if ((comma == std::string_view::npos) != (i == N - 1)) return false;
        if (!parseFloat(s.substr(0, comma), out[i])) return false;
        s = comma == std::string_view::npos ? std::string_view() : s.substr(comma + 1);
    }
    return true;
}
}  // namespace

bool valueAs(const Value& v, int& out) {
    if (auto* i = std::get_if<int>(&v)) return out = *i, true;
    // std::round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    if (auto* f = std::get_if<float>(&v)) return out = saturateCast<int>(std::round(*f)), true;
    if (auto* b = std::get_if<bool>(&v)) return out = *b ? 1 : 0, true;
    if (auto* s = std::get_if<std::string>(&v)) return parseInt(*s, out);
    return false;
}

bool valueAs(const Value& v, float& out) {
    if (auto* f = std::get_if<float>(&v)) return out = *f, true;
    if (auto* i = std::get_if<int>(&v)) return out = static_cast<float>(*i), true;
    if (auto* s = std::get_if<std::string>(&v)) return parseFloat(*s, out);
    return false;
}

// A float has no conversion here and returns false, as do an empty value and an object.
bool valueAs(const Value& v, bool& out) {
    if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
    if (auto* i = std::get_if<int>(&v)) return out = *i != 0, true;
    if (auto* s = std::get_if<std::string>(&v)) return parseBool(*s, out);
    return false;
}

bool valueAs(const Value& v, std::string& out) {
    // valueText could print both of these, but a string parameter refuses them rather than receive
    // "" or an object's path.
    if (std::holds_alternative<std::monostate>(v) || std::holds_alternative<Ref<Object>>(v)) return false;
    out = valueText(v);
    return true;
}

bool valueAs(const Value& v, Ref<Object>& out) {
    if (auto* o = std::get_if<Ref<Object>>(&v)) return out = *o, true;
    return false;
}

std::string valueText(const Value& v) {
    struct {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Ref<Object>& o) const { return o ? o->path() : "null"; }
    } visit;
    return std::visit(visit, v);
}

bool setFieldFromText(const FieldRef& f, std::string_view text) {
    const auto* ptr = std::get_if<FieldRef::Ptr>(&f.ptr);
    if (!ptr) return false;
    struct {
        std::string_view t;
        bool operator()(int* p) const { return parseInt(t, *p); }
        bool operator()(float* p) const { return parseFloat(t, *p); }
        bool operator()(bool* p) const { return parseBool(t, *p); }
        bool operator()(std::string* p) const { *p = std::string(t); return true; }
        // Vectors are parsed into a local array first, so a bad component leaves the field
        // untouched.
        bool operator()(glm::vec2* p) const { float v[2]; return parseVec(t, v) && (*p = {v[0], v[1]}, true); }
        bool operator()(glm::vec3* p) const { float v[3]; return parseVec(t, v) && (*p = {v[0], v[1], v[2]}, true); }
        bool operator()(glm::vec4* p) const {
            float v[4];
            return parseVec(t, v) && (*p = {v[0], v[1], v[2], v[3]}, true);
        }
    } set{text};
    return std::visit(set, *ptr);
}

namespace detail {
nlohmann::json objectJson(const Object* o) { return o ? nlohmann::json(o->path()) : nlohmann::json(); }
void logBadArgument(const std::string& op, const Value& v) {
    logError("operation {}: cannot use argument '{}'", op, valueText(v));
}
void logMissingArguments(const std::string& op, std::size_t wanted, std::size_t given) {
    logError("operation {}: takes {} arguments, given {}", op, wanted, given);
}
}  // namespace detail

FieldRef findField(Component& c, std::string_view name) {
    struct Find : Describer {
        std::string_view want;
        FieldRef found;
        bool wantsOps() const override { return false; }
        void onField(std::string_view n, const FieldRef& f) override {
            // The first field of that name wins. A set read marks a match as found, since ptr
            // stays empty for read-only fields.
            if (n == want && !found.read) found = f;
        }
    } find;
    find.want = name;
    c.describe(find);
    return find.found;
}

// The result points into the world's table, so it is usable only while that entry exists.
const OpInfo* findOp(Component& c, std::string_view name) {
    const auto& table = c.world().opsOf(c);
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

// Even the default empty value counts as one argument: an operation without parameters ignores it,
// while one with a single parameter logs it as unusable.
bool callOp(Component& c, std::string_view name, const Value& arg) { return callOp(c, name, std::span(&arg, 1)); }

// True means the operation was found, not that it ran: call returns nothing and only logs when
// arguments do not convert.
bool callOp(Component& c, std::string_view name, std::span<const Value> args) {
    const OpInfo* op = findOp(c, name);
    SKY_CHECK(op, fmt::format("{} on {} has no operation {}", c.typeName(), c.object().path(), name), false);
    op->call(c, args);
    return true;
}

nlohmann::json fieldsJson(Component& c) {
    struct Dump : Describer {
        nlohmann::json out = nlohmann::json::object();
        bool wantsOps() const override { return false; }
        // A repeated name overwrites the earlier entry, so the last one wins here, unlike in
        // findField.
        void onField(std::string_view n, const FieldRef& f) override { out[std::string(n)] = f.read(); }
    } dump;
    c.describe(dump);
    return dump.out;
}

}  // namespace sky
