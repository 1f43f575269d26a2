/*
 * Runs parsed script commands against a world, one after another. run calls the method held in
 * each command's table entry; it returns an empty string on success or the reason for a failure,
 * and the first failure is printed and ends the script. Commands find objects through resolvePath
 * and reach component fields and operations by name, while UI, key, pad and autopilot commands go
 * through drivers that may be unset. runWait and runFrames pass time through oneFrame, which a
 * caller can replace with its own frame function.
 */
#include "app/script/runner.h"
#include "engine/core/json_text.h"

#include "engine/core/from_chars.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/dump.h"
#include "app/quit_signal.h"
#include "engine/core/log.h"
#include "engine/core/saturate.h"
#include "engine/physics/rigid_body.h"
#include "engine/storage/preference_store.h"

namespace app {

namespace {

// The whole text must be used up, so "12x" is refused rather than read as 12.
bool toDouble(const std::string& s, double& out) {
    auto [p, ec] = sky::fromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

template <class T>
bool applyOp(const T& a, const std::string& op, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    // Any operator not matched above is treated as >=, so the operator must have been checked
    // before it gets here.
    return a >= b;
}

// The tolerance is 0.0001 for expected values up to 1 in size and grows with them beyond that:
// against 200 it is 0.02.
bool numbersEqual(double a, double b) { return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b)); }

// Strings come out without quotes and arrays as a comma list, so [1,2,3] reads "1,2,3", the form
// in which a script writes a vector.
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
    return sky::jsonText(j);
}

// Turns a script word into the argument an operation expects; on failure `why` says what is wrong.
std::optional<sky::Value> argumentFor(sky::ArgKind kind, const std::string& word, const std::string& op,
                                      sky::World& world, std::string& why) {
    if (kind == sky::ArgKind::Object) {
        PathResult r = resolvePath(world, word);
        if (!r.object) return why = r.why, std::nullopt;
        return sky::Value{sky::Ref<sky::Object>(r.object)};
    }
    const sky::Value v{word};  // ints, floats, bools and strings parse from text
    int i;
    float f;
    bool b;
    // The parsed i, f and b are thrown away. They only prove that the word fits the kind; the text
    // value itself is passed on.
    const bool ok = kind == sky::ArgKind::Int ? sky::valueAs(v, i)
                  : kind == sky::ArgKind::Float ? sky::valueAs(v, f)
                  : kind == sky::ArgKind::Bool ? sky::valueAs(v, b) : true;
    if (!ok) return why = "'" + word + "' is not a valid argument for " + op, std::nullopt;
    return v;
}

// Parses script text as a value of type T the way a described field of that type would.
template <class T>
bool fromText(std::string_view text, T& out) {
    // The field reference points at a plain variable here, not a component's member, so T must be
    // one of the types its pointer can hold.
    sky::FieldRef f;
    f.ptr = sky::FieldRef::Ptr(&out);
    return sky::setFieldFromText(f, text);
}

std::string plural(std::size_t n) {
    return n == 0 ? "no argument" : n == 1 ? "one argument" : std::to_string(n) + " arguments";
}

nlohmann::json vecJson(glm::vec3 v) { return {v.x, v.y, v.z}; }

// The transform's fields as scripts name them: world and local as named, angles in degrees.
struct TransformField {
    const char* name;
    glm::vec3 (*get)(const sky::Transform&);
    void (*set)(sky::Object&, glm::vec3);
};
// runSet, readMember and the error text all work from this table, so a new row is enough to make a
// field readable, settable and listed. The lambdas capture nothing, which lets them convert to the
// plain function pointers of the struct.
constexpr TransformField kTransformFields[] = {
    {"position", [](const sky::Transform& t) { return t.position(); },
     [](sky::Object& o, glm::vec3 v) {
         // A body moves with its transform at once (a teleport), so physics sees the new place.
         if (auto* rb = o.getComponent<sky::RigidBody>()) rb->setPosition(v);
         else o.transform().setPosition(v);
     }},
    {"localPosition", [](const sky::Transform& t) { return t.localPosition(); },
     [](sky::Object& o, glm::vec3 v) { o.transform().setLocalPosition(v); }},
    {"eulerAngles", [](const sky::Transform& t) { return t.eulerAngles(); },
     [](sky::Object& o, glm::vec3 v) { o.transform().setEulerAngles(v); }},
    {"localEulerAngles", [](const sky::Transform& t) { return t.localEulerAngles(); },
     [](sky::Object& o, glm::vec3 v) { o.transform().setLocalEulerAngles(v); }},
    {"localScale", [](const sky::Transform& t) { return t.localScale(); },
     [](sky::Object& o, glm::vec3 v) { o.transform().setLocalScale(v); }},
};

const TransformField* transformField(const std::string& name) {
    for (const auto& f : kTransformFields)
        if (name == f.name) return &f;
    return nullptr;
}

std::string noTransformField(const std::string& name) {
    std::string names;
    for (const auto& f : kTransformFields) names += (names.empty() ? "" : ", ") + std::string(f.name);
    return "Transform has no field " + name + " (" + names + ")";
}

// Splits "Comp.field" at its first dot.
std::pair<std::string, std::string> splitMember(const std::string& member) {
    // "A.b.c" gives "A" and "b.c". A name without a dot gets an empty second part, which
    // resolvePath refuses outright.
    const auto dot = member.find('.');
    if (dot == std::string::npos) return {member, ""};
    return {member.substr(0, dot), member.substr(dot + 1)};
}

}  // namespace

// Follows references from object to object. In "Hud>Panel.buttons[1]/Label" it finds Hud, takes
// element 1 of the field buttons on its Panel component, then that object's child Label. On
// failure `missing` tells two cases apart: true when nothing is there at the moment, false when
// the path names something wrong, such as an unknown component. runExpect depends on that
// difference.
PathResult resolvePath(sky::World& world, const std::string& path) {
    PathResult r;
    // A name that holds '>' itself still resolves as written.
    if ((r.object = world.find(path))) return r;
    std::size_t pos = path.find('>');
    // With no '>' in the path, the head is the whole path, so the lookup fails once more and gives
    // the plain "no object" answer.
    const std::string head = path.substr(0, pos);
    if (head.empty() || !(r.object = world.find(head))) {
        r.why = "no object at " + head;
        r.missing = true;
        return r;
    }
    // Clears the object reached so far, so a path that fails halfway never hands back the object
    // before the break.
    auto nothing = [&](std::string why, bool missing) {
        r.object = nullptr;
        r.why = std::move(why);
        r.missing = missing;
        return r;
    };
    while (pos != std::string::npos) {
        // ">Comp.field" or ">Comp.field[i]", then optionally "/Child/..." up to the next '>'.
        const std::size_t start = pos + 1;
        // Despite its name this may be the position of a '>' as well; either character ends the
        // member, and the code below checks which it was.
        const std::size_t slash = path.find_first_of("/>", start);
        std::string member = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        long long index = -1;
        if (const auto bracket = member.find('['); bracket != std::string::npos) {
            // The closing bracket is tested first, so the length below cannot go under zero. For
            // "rows[12]" it is 8 - 4 - 2 = 2, which leaves "12".
            if (member.back() != ']' || !parseWhole(std::string_view(member).substr(bracket + 1, member.size() - bracket - 2), index) ||
                index < 0)
                return nothing("'" + member + "' needs a whole index, as in Comp.field[2]", false);
            member.resize(bracket);
        }
        const auto [type, field] = splitMember(member);
        if (type.empty() || field.empty()) return nothing("'>" + member + "' should name COMPONENT.FIELD", false);
        sky::Component* comp = r.object->componentByName(type);
        if (!comp) return nothing(r.object->path() + " has no " + type, false);
        const sky::FieldRef f = sky::findField(*comp, field);
        // An empty read function is the sign that no such field was found; readMember and runSet
        // use the same test.
        if (!f.read) return nothing(type + " has no field " + field, false);
        const std::string named = r.object->path() + ">" + member;
        if (index >= 0) {
            // objectAt is set for a list of references and object for a single one, so these two
            // tests also catch an index on a single reference and a list without an index.
            if (!f.objectAt) return nothing(named + " is not a list of references", false);
            const std::size_t count = f.count();
            // The index is known not to be negative, so the cast keeps its value. An index equal
            // to the count is already past the end: a list of 3 takes 0 to 2.
            if (static_cast<unsigned long long>(index) >= count)
                return nothing(named + "[" + std::to_string(index) + "] is past the end (it has " + std::to_string(count) + ")", true);
            r.object = f.objectAt(static_cast<std::size_t>(index));
            if (!r.object) return nothing(named + "[" + std::to_string(index) + "] is empty", true);
        } else {
            if (!f.object) return nothing(named + (f.objectAt ? " is a list: give an index, as in " + member + "[0]" : " is not a reference"), false);
            r.object = f.object();
            if (!r.object) return nothing(named + " is empty", true);
        }
        // Moves to the next '>' if there is one. After a '/', everything up to that '>' is a
        // single child path, so "/Wing/Flap>Comp.field" looks up "Wing/Flap" in one call. With no
        // further '>' pos becomes npos and the loop ends.
        pos = slash == std::string::npos || path[slash] == '>' ? slash : path.find('>', slash);
        if (slash != std::string::npos && path[slash] == '/') {
            const std::string child = path.substr(slash + 1, pos == std::string::npos ? std::string::npos : pos - slash - 1);
            sky::Object* below = child.empty() ? nullptr : r.object->find(child);
            if (!below) return nothing("no object at " + r.object->path() + "/" + child, true);
            r.object = below;
        }
    }
    return r;
}

// The type of the actual value decides how the expected text is read. For booleans and numbers,
// expected text that does not parse gives false whatever the operator, so a mistyped number fails
// a != check instead of passing it. `got` is filled in before any test, ready for the caller's
// message.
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
        // Only == and != allow the tolerance; the ordering operators are exact. An actual 5.00001
        // therefore passes both "== 5" and "> 5".
        if (op == "==") return numbersEqual(a, e);
        if (op == "!=") return !numbersEqual(a, e);
        return applyOp<double>(a, op, e);
    }
    if (actual.is_array()) {
        // Arrays have no order here, so < and its relatives fail.
        if (op != "==" && op != "!=") return false;
        std::vector<std::string> parts;
        std::string rest = expected;
        // Cuts the text at each comma. When none is left, substr takes the whole rest, and the
        // break comes after that last part has been stored.
        for (auto c = rest.find(','); ; c = rest.find(',')) {
            parts.push_back(rest.substr(0, c));
            if (c == std::string::npos) break;
            rest = rest.substr(c + 1);
        }
        // The element counts must agree before any element is compared, so "1,2" never equals a
        // three-part vector. The loop stops at the first difference.
        bool equal = parts.size() == actual.size();
        for (std::size_t i = 0; equal && i < parts.size(); ++i) {
            double e = 0;
            equal = actual[i].is_number() && toDouble(parts[i], e) && numbersEqual(actual[i].get<double>(), e);
        }
        return op == "==" ? equal : !equal;
    }
    if (actual.is_null()) return applyOp<std::string>("null", op, expected);
    // Text is compared character by character, so "10" < "9" holds for strings though not for
    // numbers.
    return applyOp<std::string>(actual.is_string() ? actual.get<std::string>() : sky::jsonText(actual), op, expected);
}

ScriptRunner::ScriptRunner(sky::World& world, float frameTime, std::ostream& out, ScriptDrivers drivers)
    : world_(world), frameTime_(frameTime), out_(out), drivers_(std::move(drivers)) {}

void ScriptRunner::advance(double seconds) {
    // Rounds up to whole frames: 0.25 s at 0.1 s a frame runs 3. The small subtraction stops a
    // quotient that rounding left less than a millionth above a whole number from costing one more
    // frame.
    const auto frames = sky::saturateCast<long long>(std::ceil(seconds / frameTime_ - 1e-6));
    for (long long i = 0; i < frames && !quitRequested(); ++i) oneFrame();
}

// A caller's frame function takes the place of the world's frame altogether; the replay command
// uses this to play recorded frames while a script waits.
void ScriptRunner::oneFrame() {
    if (frame) frame();
    else world_.frame(frameTime_);
}

sky::Object* ScriptRunner::object(const std::string& path, std::string& why) const {
    PathResult r = resolvePath(world_, path);
    if (!r.object) why = r.why;
    return r.object;
}

sky::Component* ScriptRunner::component(sky::Object& o, const std::string& type, std::string& why) const {
    sky::Component* c = o.componentByName(type);
    if (!c) why = o.path() + " has no " + type;
    return c;
}

std::string ScriptRunner::unavailable(const ScriptCommand& c) const { return c.verb + " is not available in this build"; }

// Returns 1 at the first command that fails, leaving the later ones unrun, and 0 otherwise, which
// includes a script cut short by quit or a signal.
int ScriptRunner::run(const std::vector<ScriptCommand>& commands, const std::string& scriptName) {
    quit_ = false;
    for (const auto& c : commands) {
        if (quitRequested()) break;  // SIGTERM/SIGINT: end as a quit command would
        std::string why = (this->*c.entry->run)(c);
        if (!why.empty()) {
            // One line, whatever the texts compared held.
            for (std::size_t i = 0; (i = why.find('\n', i)) != std::string::npos; i += 2) why.replace(i, 1, "\\n");
            out_ << scriptName << ":" << c.line << ": " << c.text << ": " << why << "\n";
            return 1;
        }
        if (quit_) break;
    }
    return 0;
}

std::string ScriptRunner::runWait(const ScriptCommand& c) {
    // The same formula as in advance; the two must stay alike so that the limit is checked against
    // the count that will run. The saturating cast turns a huge wait into a huge count, which is
    // then refused.
    const auto frames = sky::saturateCast<long long>(std::ceil(c.number[0] / frameTime_ - 1e-6));
    if (frames > kMaxFrames)
        return fmt::format("at a frame time of {} s that is {} frames; a wait runs at most {}", frameTime_, frames, kMaxFrames);
    advance(c.number[0]);
    return "";
}

std::string ScriptRunner::runFrames(const ScriptCommand& c) {
    for (long long i = 0, n = sky::saturateCast<long long>(c.number[0]); i < n && !quitRequested(); ++i) oneFrame();
    return "";
}

std::string ScriptRunner::runQuit(const ScriptCommand&) {
    // Only sets a flag; run looks at it after this command returns and then leaves its loop.
    quit_ = true;
    return "";
}

std::string ScriptRunner::runDump(const ScriptCommand& c) {
    if (c.args.empty()) {
        out_ << sky::jsonText(dumpWorld(world_), 2) << "\n";
        return "";
    }
    std::string why;
    sky::Object* o = object(c.args[0], why);
    if (!o) return why;
    out_ << sky::jsonText(dumpObject(*o), 2) << "\n";
    return "";
}

std::string ScriptRunner::runPress(const ScriptCommand& c) {
    // Any verb other than click and down is taken as up. The driver's own return value becomes the
    // command's result, so an empty string from it means success.
    const auto& drive = c.verb == "click" ? drivers_.click : c.verb == "down" ? drivers_.down : drivers_.up;
    if (!drive) return unavailable(c);
    std::string why;
    sky::Object* o = object(c.args[0], why);
    return o ? drive(*o) : why;
}

std::string ScriptRunner::runSlider(const ScriptCommand& c) {
    if (!drivers_.slider) return unavailable(c);
    std::string why;
    sky::Object* o = object(c.args[0], why);
    return o ? drivers_.slider(*o, static_cast<float>(c.number[0])) : why;
}

std::string ScriptRunner::runStick(const ScriptCommand& c) {
    if (!drivers_.stick) return unavailable(c);
    return drivers_.stick(static_cast<float>(c.number[0]), static_cast<float>(c.number[1]));
}

std::string ScriptRunner::runKey(const ScriptCommand& c) {
    return drivers_.key ? drivers_.key(c.args[0], c.flag) : unavailable(c);
}

// Script fingers are touch pointers of the input layer, as a touch screen's are: the UI routes
// them like any finger (and their drags on free screen swing the camera).
std::string ScriptRunner::runTouch(const ScriptCommand& c) {
    const int id = sky::saturateCast<int>(c.number[0]);
    auto& pointers = world_.input().pointers();
    // Looks only for a finger that is held. One lifted earlier may still be in the list with down
    // cleared, and must not be moved or lifted again.
    auto it = std::find_if(pointers.begin(), pointers.end(), [id](const sky::Pointer& p) { return p.id == id && p.down; });
    const glm::vec2 at(static_cast<float>(c.number[1]), static_cast<float>(c.number[2]));
    if (c.args[1] == "down") {
        if (it != pointers.end()) return "finger " + c.args[0] + " is already down";
        // A held finger was refused above, so a match here is a lifted one. Adding a second
        // pointer with its id would make the two impossible to tell apart by id.
        if (std::any_of(pointers.begin(), pointers.end(), [id](const sky::Pointer& p) { return p.id == id; }))
            return "finger " + c.args[0] + " went up this frame: wait a frame before it goes down again";
        pointers.push_back(sky::Pointer{id, at, true, true, false, true});
        return "";
    }
    if (it == pointers.end()) return "finger " + c.args[0] + " is not down";
    if (c.args[1] == "move") {
        it->position = at;
    } else {
        // The pointer is marked, not removed, so the release can still be seen by whatever reads
        // the list.
        it->down = false;
        it->released = true;
    }
    return "";
}

std::string ScriptRunner::runType(const ScriptCommand& c) {
    if (!drivers_.type) return unavailable(c);
    std::string why;
    sky::Object* o = object(c.args[0], why);
    return o ? drivers_.type(*o, c.args[1]) : why;
}

std::string ScriptRunner::runAutopilot(const ScriptCommand& c) {
    if (!drivers_.autopilot) return unavailable(c);
    std::string why;
    sky::Object* target = nullptr;
    // The lookup runs only when a second word is given; without one the driver receives a null
    // target.
    if (c.args.size() == 2 && !(target = object(c.args[1], why))) return why;
    return drivers_.autopilot(c.args[0], target);
}

// The words choose among three forms: "axis" with a name and a value, a single word that plugs or
// unplugs the pad, and a button with its flag. The axis test must come first, since its first word
// would otherwise pass for a button name.
std::string ScriptRunner::runPad(const ScriptCommand& c) {
    const auto& a = c.args;
    if (a[0] == "axis") return drivers_.padAxis ? drivers_.padAxis(a[1], static_cast<float>(c.number[0])) : unavailable(c);
    if (a.size() == 1) return drivers_.padPlug ? drivers_.padPlug(a[0] == "plug") : unavailable(c);
    return drivers_.padButton ? drivers_.padButton(a[0], c.flag) : unavailable(c);
}

std::string ScriptRunner::runCall(const ScriptCommand& c) {
    const auto& a = c.args;
    std::string why;
    sky::Object* o = object(a[0], why);
    if (!o) return why;
    const auto [type, name] = splitMember(a[1]);
    sky::Component* comp = component(*o, type, why);
    if (!comp) return why;
    const sky::OpInfo* op = sky::findOp(*comp, name);
    if (!op) return type + " has no operation " + name;
    // The first two words name the object and COMPONENT.OPERATION, so a command with four words
    // gives two arguments. The count must match exactly.
    const std::size_t given = a.size() - 2;
    if (given != op->args.size()) return name + " takes " + plural(op->args.size()) + ", given " + std::to_string(given);
    std::vector<sky::Value> values;
    for (std::size_t i = 0; i < given; ++i) {
        auto v = argumentFor(op->args[i], a[2 + i], name, world_, why);
        // Every argument is converted before the operation is called, so a bad word leaves the
        // component untouched.
        if (!v) return why;
        values.push_back(std::move(*v));
    }
    // An operation that reports an error did not do what the script asked: the run fails.
    const unsigned long long errorsBefore = sky::errorsLogged();
    op->call(*comp, values);
    // The counter does not tell who logged, so an error from another object reached during the
    // call fails the command as well.
    if (sky::errorsLogged() != errorsBefore) return type + "." + name + " reported an error (the line above)";
    return "";
}

// Tries the Transform table, then the component's described fields, then its enabled switch. A
// described field that is itself called enabled therefore wins over the switch; runSet keeps the
// same order, so a script reads back what it set. An empty optional means failure with `why`
// filled in, unlike a JSON null, which is a value.
std::optional<nlohmann::json> ScriptRunner::readMember(sky::Object& o, const std::string& member, std::string& why) const {
    const auto [type, field] = splitMember(member);
    if (type == "Transform") {
        if (const TransformField* t = transformField(field)) return vecJson(t->get(o.transform()));
        why = noTransformField(field);
        return std::nullopt;
    }
    sky::Component* comp = component(o, type, why);
    if (!comp) return std::nullopt;
    const sky::FieldRef f = sky::findField(*comp, field);
    if (f.read) return f.read();
    if (field == "enabled") return nlohmann::json(comp->enabled());
    why = type + " has no field " + field;
    return std::nullopt;
}

std::string ScriptRunner::runSet(const ScriptCommand& c) {
    const auto& a = c.args;
    std::string why;
    sky::Object* o = object(a[0], why);
    if (!o) return why;
    const auto [type, field] = splitMember(a[1]);
    const std::string cannot = "cannot set " + field + " to '" + a[2] + "'";
    if (type == "Transform") {
        const TransformField* t = transformField(field);
        if (!t) return noTransformField(field);
        glm::vec3 v{0.0f};
        // Parsed into a local first, so text that is not a vector leaves the transform as it was.
        if (!fromText(a[2], v)) return cannot + " (x,y,z)";
        t->set(*o, v);
        return "";
    }
    sky::Component* comp = component(*o, type, why);
    if (!comp) return why;
    const sky::FieldRef f = sky::findField(*comp, field);
    if (!f.read && field == "enabled") {
        bool on = false;
        if (!fromText(a[2], on)) return cannot;
        comp->setEnabled(on);
        return "";
    }
    if (!f.read) return type + " has no field " + field;
    if (!sky::setFieldFromText(f, a[2])) return cannot;
    return "";
}

std::string ScriptRunner::runExpect(const ScriptCommand& c) {
    const auto& a = c.args;
    std::string why, got;
    // The expected value stands after the operator, whose place varies: distance names two objects
    // first, scene has no name before it, and a field check has an object and a member.
    const std::string& want = c.subject == Subject::Distance ? a[4] : c.subject == Subject::Scene ? a[2] : a[3];
    nlohmann::json actual;
    switch (c.subject) {
        case Subject::Pref: {
            auto& prefs = world_.prefs();
            const auto& values = prefs.values();
            if (values.strings.contains(a[1])) actual = prefs.getString(a[1]);
            else if (values.ints.contains(a[1])) actual = prefs.getInt(a[1]);
            else {
                // With no stored type to go by, the wanted text chooses one: a check against 5
                // compares with the number 0, a check against abc with an empty string.
                double d;
                actual = toDouble(want, d) ? nlohmann::json(0) : nlohmann::json("");  // absent: 0 or ""
            }
            break;
        }
        case Subject::Scene: actual = world_.activeSceneIndex(); break;
        case Subject::Exists: {
            PathResult r = resolvePath(world_, a[0]);
            // Only a missing object counts as absent. A path with, say, a misspelt component is
            // reported even when the script expects no object, so the mistake cannot pass for
            // absence.
            if (!r.object && !r.missing) return r.why;
            if ((r.object != nullptr) == c.flag) return "";
            return r.object ? "expected no object, found " + r.object->path() : "expected an object, but " + r.why;
        }
        case Subject::Distance: {
            sky::Object* from = object(a[1], why);
            if (!from) return why;
            sky::Object* to = object(a[2], why);
            if (!to) return why;
            actual = glm::distance(from->transform().position(), to->transform().position());
            break;
        }
        case Subject::Active:
        case Subject::Text:
        case Subject::Field: {
            sky::Object* o = object(a[0], why);
            if (!o) return why;
            if (c.subject == Subject::Active) {
                actual = o->activeInHierarchy();
            } else if (c.subject == Subject::Text) {
                // An unset driver and an object without text end in the same message.
                std::optional<std::string> text = drivers_.textOf ? drivers_.textOf(*o) : std::nullopt;
                if (!text) return o->path() + " shows no text";
                actual = *text;
            } else {
                auto value = readMember(*o, a[1], why);
                if (!value) return why;
                actual = std::move(*value);
            }
            break;
        }
    }
    if (compareValue(actual, c.op, want, got)) return "";
    // An empty value is printed as a pair of quotes, so the line does not just stop after "got".
    return "expected " + c.op + " " + want + ", got " + (got.empty() ? "\"\"" : got);
}

}  // namespace app
