#include "app/script/runner.h"

#include <charconv>
#include <cmath>

#include "app/dump.h"
#include "app/quit_signal.h"
#include "engine/core/log.h"
#include "engine/core/saturate.h"
#include "engine/storage/preference_store.h"

namespace app {

namespace {

bool toDouble(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

template <class T>
bool applyOp(const T& a, const std::string& op, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
}

bool numbersEqual(double a, double b) { return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b)); }

std::string jsonText(const nlohmann::json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_array()) {
        std::string s;
        for (const auto& e : j) {
            if (!s.empty()) s += ',';
            s += jsonText(e);
        }
        return s;
    }
    return j.dump();
}

// Turns a script word into the argument an operation expects; on failure `why` says what is wrong.
std::optional<sky::Value> argumentFor(sky::ArgKind kind, const std::string& word, const std::string& op,
                                      sky::World& world, std::string& why) {
    if (kind == sky::ArgKind::Object) {
        sky::Object* o = world.find(word);
        if (!o) return why = "no object at " + word, std::nullopt;
        return sky::Value{sky::Ref<sky::Object>(o)};
    }
    const sky::Value v{word};  // ints, floats, bools and strings parse from text
    int i;
    float f;
    bool b;
    const bool ok = kind == sky::ArgKind::Int ? sky::valueAs(v, i)
                  : kind == sky::ArgKind::Float ? sky::valueAs(v, f)
                  : kind == sky::ArgKind::Bool ? sky::valueAs(v, b) : true;
    if (!ok) return why = "'" + word + "' is not a valid argument for " + op, std::nullopt;
    return v;
}

}  // namespace

bool compareValue(const nlohmann::json& actual, const std::string& op, const std::string& expected, std::string& got) {
    got = jsonText(actual);
    if (actual.is_boolean()) {
        if (expected != "true" && expected != "false") return false;
        return applyOp<bool>(actual.get<bool>(), op, expected == "true");
    }
    if (actual.is_number()) {
        double e = 0;
        if (!toDouble(expected, e)) return false;
        const double a = actual.get<double>();
        if (op == "==") return numbersEqual(a, e);
        if (op == "!=") return !numbersEqual(a, e);
        return applyOp<double>(a, op, e);
    }
    if (actual.is_array()) {
        if (op != "==" && op != "!=") return false;
        std::vector<std::string> parts;
        std::string rest = expected;
        for (auto c = rest.find(','); ; c = rest.find(',')) {
            parts.push_back(rest.substr(0, c));
            if (c == std::string::npos) break;
            rest = rest.substr(c + 1);
        }
        bool equal = parts.size() == actual.size();
        for (std::size_t i = 0; equal && i < parts.size(); ++i) {
            double e = 0;
            equal = actual[i].is_number() && toDouble(parts[i], e) && numbersEqual(actual[i].get<double>(), e);
        }
        return op == "==" ? equal : !equal;
    }
    if (actual.is_null()) return applyOp<std::string>("null", op, expected);
    return applyOp<std::string>(actual.is_string() ? actual.get<std::string>() : actual.dump(), op, expected);
}

ScriptRunner::ScriptRunner(sky::World& world, float frameTime, std::ostream& out, ScriptDrivers drivers)
    : world_(world), frameTime_(frameTime), out_(out), drivers_(std::move(drivers)) {}

void ScriptRunner::advance(double seconds) {
    const auto frames = sky::saturateCast<long long>(std::ceil(seconds / frameTime_ - 1e-6));
    for (long long i = 0; i < frames && !quitRequested(); ++i) world_.frame(frameTime_);
}

sky::Object* ScriptRunner::object(const std::string& path, std::string& why) const {
    sky::Object* o = world_.find(path);
    if (!o) why = "no object at " + path;
    return o;
}

sky::Component* ScriptRunner::component(sky::Object& o, const std::string& type, std::string& why) const {
    sky::Component* c = o.componentByName(type);
    if (!c) why = o.path() + " has no " + type;
    return c;
}

int ScriptRunner::run(const std::vector<ScriptCommand>& commands, const std::string& scriptName) {
    for (const auto& c : commands) {
        if (quitRequested()) break;  // SIGTERM/SIGINT: end as a quit command would
        bool quit = false;
        const std::string why = execute(c, quit);
        if (!why.empty()) {
            out_ << scriptName << ":" << c.line << ": " << c.text << ": " << why << "\n";
            return 1;
        }
        if (quit) break;
    }
    return 0;
}

std::string ScriptRunner::execute(const ScriptCommand& c, bool& quit) {
    const auto& a = c.args;
    std::string why;
    auto unavailable = [&] { return c.verb + " is not available in this build"; };

    if (c.verb == "wait") {
        advance(std::stod(a[0]));
        return "";
    }
    if (c.verb == "frames") {
        for (int i = 0, n = std::stoi(a[0]); i < n && !quitRequested(); ++i) world_.frame(frameTime_);
        return "";
    }
    if (c.verb == "quit") {
        quit = true;
        return "";
    }
    if (c.verb == "dump") {
        if (a.empty()) {
            out_ << dumpWorld(world_).dump(2) << "\n";
            return "";
        }
        sky::Object* o = object(a[0], why);
        if (!o) return why;
        out_ << dumpObject(*o).dump(2) << "\n";
        return "";
    }
    if (c.verb == "expect") return expect(c);
    if (c.verb == "stick") return drivers_.stick ? drivers_.stick(std::stof(a[0]), std::stof(a[1])) : unavailable();
    if (c.verb == "key") return drivers_.key ? drivers_.key(a[0], a[1] == "down") : unavailable();
    if (c.verb == "autopilot") {
        if (!drivers_.autopilot) return unavailable();
        sky::Object* target = nullptr;
        if (a.size() == 2 && !(target = object(a[1], why))) return why;
        return drivers_.autopilot(a[0], target);
    }

    // Every other command starts with a path.
    sky::Object* o = object(a[0], why);
    if (!o) return why;
    if (c.verb == "click") return drivers_.click ? drivers_.click(*o) : unavailable();
    if (c.verb == "down") return drivers_.down ? drivers_.down(*o) : unavailable();
    if (c.verb == "up") return drivers_.up ? drivers_.up(*o) : unavailable();
    if (c.verb == "slider") return drivers_.slider ? drivers_.slider(*o, std::stof(a[1])) : unavailable();
    if (c.verb == "type") return drivers_.type ? drivers_.type(*o, a[1]) : unavailable();

    const auto dot = a[1].find('.');
    sky::Component* comp = component(*o, a[1].substr(0, dot), why);
    if (!comp) return why;
    const std::string member = a[1].substr(dot + 1);
    if (c.verb == "call") {
        const sky::OpInfo* op = sky::findOp(*comp, member);
        if (!op) return a[1].substr(0, dot) + " has no operation " + member;
        const bool wantsArg = op->arg != sky::ArgKind::None;
        if (wantsArg != (a.size() == 3) || a.size() > 3)
            return member + (wantsArg ? " takes one argument" : " takes no argument");
        sky::Value arg;
        if (wantsArg) {
            auto v = argumentFor(op->arg, a[2], member, world_, why);
            if (!v) return why;
            arg = *v;
        }
        op->call(*comp, arg);
        return "";
    }
    // set
    const sky::FieldRef f = sky::findField(*comp, member);
    if (!f.read) return a[1].substr(0, dot) + " has no field " + member;
    if (!sky::setFieldFromText(f, a[2])) return "cannot set " + member + " to '" + a[2] + "'";
    return "";
}

std::string ScriptRunner::expect(const ScriptCommand& c) {
    const auto& a = c.args;
    const std::string& op = a[2];
    const std::string& want = a[3];
    std::string why, got;
    nlohmann::json actual;
    if (a[0] == "pref") {
        auto& prefs = world_.prefs();
        const auto& values = prefs.values();
        if (values.strings.contains(a[1])) actual = prefs.getString(a[1]);
        else if (values.ints.contains(a[1])) actual = prefs.getInt(a[1]);
        else {
            double d;
            actual = toDouble(want, d) ? nlohmann::json(0) : nlohmann::json("");  // absent: 0 or ""
        }
    } else {
        sky::Object* o = object(a[0], why);
        if (!o) return why;
        if (a[1] == "active") {
            actual = o->activeInHierarchy();
        } else if (a[1] == "text") {
            std::optional<std::string> text = drivers_.textOf ? drivers_.textOf(*o) : std::nullopt;
            if (!text) return o->path() + " shows no text";
            actual = *text;
        } else {
            const auto dot = a[1].find('.');
            sky::Component* comp = component(*o, a[1].substr(0, dot), why);
            if (!comp) return why;
            const sky::FieldRef f = sky::findField(*comp, a[1].substr(dot + 1));
            if (!f.read) return a[1].substr(0, dot) + " has no field " + a[1].substr(dot + 1);
            actual = f.read();
        }
    }
    if (compareValue(actual, op, want, got)) return "";
    return "expected " + op + " " + want + ", got " + (got.empty() ? "\"\"" : got);
}

}  // namespace app
