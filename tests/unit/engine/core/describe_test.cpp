// describe(): operations with several parameters, computed fields and lists of references.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reference_check.h"
#include "engine/core/world.h"

using namespace sky;

namespace {

// Exercises the path from a component's describe() to the functions that use it: Store and Wired
// list fields, computed values and operations, and the tests reach them by name through findField,
// findOp and callOp. Arguments arrive as Values and are converted to the parameter types before
// the method runs. unsetReferences then follows must-be-set references through scene objects and
// into the templates they hold. Each test builds its own World, and the component references it
// takes are valid only while that World lives.
class Store : public Component {
    SKY_COMPONENT(Store)
public:
    std::vector<int> slots = std::vector<int>(4, 0);
    std::string note;
    std::vector<Ref<Object>> spots;
    int calls = 0;
    // The write comes before the comma, so at() throws on a bad index before calls moves; calls
    // therefore counts completed writes.
    void SaveData(int index, int val) { slots.at(static_cast<std::size_t>(index)) = val, ++calls; }
    void Note(const std::string& text, float delay, bool loud) { note = text + "@" + std::to_string(delay) + (loud ? "!" : ""); }
    void describe(Describer& d) override {
        d.field("slots", slots);
        d.field("spots", spots);
        // Counted from slots whenever the lambda runs, so no total has to be kept in step. It
        // captures this and must not be called after the component is gone.
        d.computed("used", [this] { return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](int s) { return s != 0; })); });
        d.op("SaveData", &Store::SaveData);
        d.op("Note", &Store::Note);
    }
};

}  // namespace

TEST(Describe, OperationsTakeEveryDeclaredArgument) {
    World w;
    Object& o = w.createObject("O");
    auto& s = o.addComponent<Store>();
    const OpInfo* op = findOp(s, "Note");
    ASSERT_TRUE(op);
    EXPECT_EQ(op->args, (std::vector<ArgKind>{ArgKind::String, ArgKind::Float, ArgKind::Bool}));

    // The index is already an int, but the value is text, so "7" has to be converted to 7 for the
    // call to work.
    const Value save[] = {Value{2}, Value{std::string("7")}};
    EXPECT_TRUE(callOp(s, "SaveData", save));
    EXPECT_EQ(s.slots[2], 7);
    const Value note[] = {Value{std::string("late")}, Value{1}, Value{true}};
    EXPECT_TRUE(callOp(s, "Note", note));
    EXPECT_EQ(s.note, "late@1.000000!");
    EXPECT_EQ(findField(s, "used").read(), 1);

    LogCapture log;
    // callOp still returns true when it refuses the arguments: the result says the operation
    // exists, and the refusal shows in the log and in calls staying at 1.
    const Value tooFew[] = {Value{1}};
    EXPECT_TRUE(callOp(s, "SaveData", tooFew));
    EXPECT_TRUE(log.contains("takes 2 arguments, given 1"));
    const Value unconvertible[] = {Value{1}, Value{std::string("lots")}};
    EXPECT_TRUE(callOp(s, "SaveData", unconvertible));
    EXPECT_TRUE(log.contains("cannot use argument 'lots'"));
    EXPECT_EQ(s.calls, 1);  // neither ran
}

TEST(Describe, ListsOfReferencesReachTheirObjects) {
    World w;
    Object& a = w.createObject("A");
    auto& s = w.createObject("O").addComponent<Store>();
    s.spots = {Ref<Object>(&a), {}};
    const FieldRef f = findField(s, "spots");
    ASSERT_TRUE(f.objectAt && f.count);
    // A list fills objectAt and count and leaves object empty, so code that walks references has
    // to handle both shapes.
    EXPECT_FALSE(f.object);
    EXPECT_EQ(f.count(), 2u);
    EXPECT_EQ(f.objectAt(0), &a);
    EXPECT_EQ(f.objectAt(1), nullptr);
    // An index past the end reads as null, the same as an empty entry.
    EXPECT_EQ(f.objectAt(9), nullptr);
    EXPECT_FALSE(findField(s, "slots").objectAt);  // a list of numbers is no list of references
}

namespace {

// Must-be-set references of every kind, next to an optional one and a plain field.
class Wired : public Component {
    SKY_COMPONENT(Wired)
public:
    Ref<Object> target;
    Ref<Object> optional;
    std::vector<Ref<Object>> spots;
    Template spawn;
    std::vector<Template> extras;
    float gain = 1.0f;
    // The listing order is also the order in which empty references are reported: target, spots,
    // spawn, extras.
    void describe(Describer& d) override {
        SKY_REF(d, target);
        SKY_FIELD(d, optional);
        SKY_REF(d, spots);
        SKY_REF(d, spawn);
        SKY_REF(d, extras);
        SKY_FIELD(d, gain);
    }
};

}  // namespace

TEST(Describe, UnsetReferencesNameEachEmptyMustBeSetOneInScenesAndTemplates) {
    World w;
    Object& a = w.createObject("A");
    Object& holder = w.createObject("Holder");
    holder.setActive(false);  // inactive objects are checked too
    auto& wired = w.createObject("Wired", &holder).addComponent<Wired>();
    EXPECT_EQ(findField(wired, "gain").read(), 1.0f);  // the macro lists under the member's name
    EXPECT_TRUE(findField(wired, "target").required);
    EXPECT_FALSE(findField(wired, "optional").required);

    // A template whose instance leaves its own must-be-set reference empty.
    const Template inner = makeTemplate("Inner", [](Object& root) { root.addComponent<Wired>().spawn = nullptr; });
    wired.target = a;
    wired.spots = {Ref<Object>(a)};
    // The instance sets its own target and spawn, so Spawn itself has nothing to report and merely
    // leads on to Inner.
    wired.spawn = makeTemplate("Spawn", [inner](Object& root) {
        auto& c = root.addComponent<Wired>();
        c.target = root;
        c.spawn = inner;
    });
    // Spawn is now reachable through both spawn and extras, yet the lines for Inner are expected
    // once.
    wired.extras = {wired.spawn};
    using Lines = std::vector<std::string>;
    EXPECT_EQ(unsetReferences(*w.find("/Holder")), Lines{});
    EXPECT_EQ(unsetReferences(w), (Lines{"template Inner: /ReferenceCheck/Inner(Clone) Wired.target",
                                         "template Inner: /ReferenceCheck/Inner(Clone) Wired.spawn"}));

    wired.target = nullptr;
    // Entry 0 stays set, so the report must name the empty entry by its index, spots[1].
    wired.spots.push_back({});
    wired.extras.push_back(nullptr);
    EXPECT_EQ(unsetReferences(*w.find("/Holder")),
              (Lines{"/Holder/Wired Wired.target", "/Holder/Wired Wired.spots[1]", "/Holder/Wired Wired.extras[1]"}));
    a.addComponent<Wired>();  // a bare one: every must-be-set reference empty, the optional one not reported
    // The empty lists spots and extras give no line; a list is reported for its empty entries, not
    // for having none.
    EXPECT_EQ(unsetReferences(a), (Lines{"/A Wired.target", "/A Wired.spawn"}));
}
