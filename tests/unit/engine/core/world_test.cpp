// The engine contract: hook order, activation, templates, destroy, Refs, singletons, scenes.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace sky;

namespace {

using Trace = std::vector<std::string>;

// Records every hook it receives as "<label>.<hook>".
class Recorder : public Component {
    SKY_COMPONENT(Recorder)
public:
    // Holds a bare pointer to the trace, so the trace must outlive the component. The tests
    // declare Trace before World for this reason: tearing the world down still runs onDestroy,
    // which appends to it.
    Recorder(Trace& t, std::string label) : trace(&t), label(std::move(label)) {}
    Trace* trace;
    std::string label;
    int hits = 0;
    void onCreate() override { add("create"); }
    void onActivate() override { add("activate"); }
    void onDeactivate() override { add("deactivate"); }
    void onStart() override { add("start"); }
    void onPhysicsStep() override { add("step"); }
    void onFrame() override { add("frame"); }
    void onAfterFrame() override { add("after"); }
    void onDestroy() override { add("destroy"); }
    // Reached by name through the op registered in describe. It leaves two marks, the counter and
    // a trace entry, so a test can check either.
    void Hit() { ++hits; add("Hit"); }
    // The strings given here are the names that findField, fieldsJson and callOp look up; renaming
    // one breaks DescribedFieldsAndOperations even though the member still compiles.
    void describe(Describer& d) override {
        d.field("hits", hits);
        d.field("label", label);
        d.op("Hit", &Recorder::Hit);
    }

private:
    void add(const char* h) { trace->push_back(label + "." + h); }
};

// A component with no per-frame hooks at all.
class Quiet : public Component {
    SKY_COMPONENT(Quiet)
};

// Singleton whose newest instance wins: onCreate overwrites the pointer without looking at the old
// value.
class Manager : public Component {
    SKY_COMPONENT(Manager)
public:
    static inline Manager* instance = nullptr;
    void onCreate() override { instance = this; }
    void onDestroy() override {
        // An older instance may be destroyed after a newer one took over. Without this check its
        // onDestroy would wipe the pointer to the live one.
        if (instance == this) instance = nullptr;
    }
};

constexpr float kFrame = 1.0f / 50.0f;  // one physics step per frame

}  // namespace

TEST(World, HookOrderForObjectsOfAScene) {
    // A scene's objects all exist before any of them hears onCreate.
    Trace t;
    World w;
    w.registerScene(0, "s", [&](World& world) {
        auto& a = world.createObject("A");
        a.addComponent<Recorder>(t, "a");
        auto& b = world.createObject("B", &a);
        b.addComponent<Recorder>(t, "b");
        // Pushed as the last act of the builder, so "built" at the head of the trace proves that
        // no onCreate ran while the objects were being added.
        t.push_back("built");
    });
    w.loadSceneNow(0);
    w.frame(kFrame);
    w.frame(kFrame);
    // A physics step runs before the start phase, but components join the step list only once
    // started, so the first frame has no step.
    const Trace expected = {"built", "a.create", "a.activate", "b.create", "b.activate",
                            "a.start", "b.start", "a.frame", "b.frame", "a.after", "b.after",
                            "a.step", "b.step", "a.frame", "b.frame", "a.after", "b.after"};
    // Create and activate go object by object, parent A before child B. Start, frame and after
    // instead finish for both objects before the next phase begins.
    EXPECT_EQ(t, expected);
}

TEST(World, HookOrderForObjectsMadeDuringPlayAndActivatedLater) {
    struct Case {
        const char* name;
        bool startInactive;
        Trace want;
    };
    const Case cases[] = {
        {"instantiated active", false, {"x.create", "x.activate", "x.start", "x.frame", "x.after"}},
        {"activated later", true, {"activate-call", "x.create", "x.activate", "x.start", "x.frame", "x.after"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Trace t;
        World w;
        // The builder puts a Recorder on the template root as well, yet the expected traces hold a
        // single create: the hooks come from the instance, not from the template.
        auto tpl = makeTemplate("Thing", [&](Object& root) {
            root.addComponent<Recorder>(t, "x");
            if (c.startInactive) root.setActive(false);
        });
        Object& o = w.instantiate(tpl);
        EXPECT_EQ(o.name, "Thing(Clone)");
        if (c.startInactive) {
            w.frame(kFrame);
            EXPECT_TRUE(t.empty()) << "an inactive object hears nothing";
            // A marker between the silent frame and the activation. Finding x.create after it
            // shows that an inactive object's onCreate waits for its first activation, not just
            // its onActivate.
            t.push_back("activate-call");
            o.setActive(true);
        }
        w.frame(kFrame);
        EXPECT_EQ(t, c.want);
    }
}

TEST(World, DeactivatingAParentDeactivatesTheSubtree) {
    Trace t;
    World w;
    Object& a = w.createObject("A");
    Object& b = w.createObject("B", &a);
    Object& c = w.createObject("C", &b);
    c.addComponent<Recorder>(t, "c");
    auto& disabled = b.addComponent<Recorder>(t, "b");
    // Disabled before the trace is cleared, so whatever this call itself records does not count
    // against the expectation below.
    disabled.setEnabled(false);
    t.clear();
    a.setActive(false);
    EXPECT_EQ(t, Trace({"c.deactivate"})) << "a disabled component hears no deactivate";
    // activeInHierarchy takes the ancestors into account, while activeSelf is the object's own
    // flag, which switching off A leaves alone.
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_TRUE(c.activeSelf());
    t.clear();
    // C is already inactive through A, so clearing its own flag changes nothing it can hear. Once
    // A is back on, that flag alone keeps C inactive.
    c.setActive(false);
    a.setActive(true);
    EXPECT_TRUE(t.empty()) << "C stays inactive on its own";
    EXPECT_TRUE(b.activeInHierarchy());
    c.setActive(true);
    // No second c.create: the component was created when it was added, and reactivation repeats
    // only onActivate.
    EXPECT_EQ(t, Trace({"c.activate"}));
}

TEST(World, DestroyIsDeferredAndRefsReadEmpty) {
    Trace t;
    World w;
    Object& o = w.createObject("O");
    auto& r = o.addComponent<Recorder>(t, "o");
    Object& child = w.createObject("Child", &o);
    Ref<Object> ref(o), childRef(child);
    Ref<Recorder> compRef(r);
    // Lets the component start and join the step list; without this frame the final trace would
    // have no o.step.
    w.frame(kFrame);
    t.clear();
    w.destroy(o);
    EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
    EXPECT_EQ(w.find("/O"), nullptr) << "but lookups no longer see it";
    w.frame(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    // The doomed object still lives through one full frame of step, frame and after, and is then
    // deactivated before it is destroyed.
    EXPECT_EQ(t, Trace({"o.step", "o.frame", "o.after", "o.deactivate", "o.destroy"}));
}

TEST(World, DestroyWithDelayAndComponentDestroy) {
    Trace t;
    World w;
    Object& o = w.createObject("O");
    auto& keep = o.addComponent<Quiet>();
    auto& r = o.addComponent<Recorder>(t, "o");
    // Destroys one component; its object and the Quiet beside it stay.
    w.destroy(r);
    w.frame(kFrame);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(o.getComponent<Quiet>(), &keep);
    Ref<Object> ref(o);
    w.destroy(o, 0.5f);
    // 24 frames of 0.02 s make 0.48 s, short of the 0.5 s delay. The two frames that follow reach
    // 0.52 s, so the result does not hang on how the float sum rounds at frame 25.
    for (int i = 0; i < 24; ++i) w.frame(kFrame);
    EXPECT_TRUE(ref);
    w.frame(kFrame);
    w.frame(kFrame);
    EXPECT_FALSE(ref);
}

// A system that keeps pointers to Recorders only, and says so.
class RecorderWatch : public WorldSystem {
public:
    // Addresses for comparison only: the components are gone by the time the tests read them, so
    // they must not be dereferenced.
    std::vector<const Component*> told;
    void componentDestroyed(Component& c) override { told.push_back(&c); }
    // The answer depends on nothing but the class of the component, so it holds for all instances
    // of that class.
    bool watchesDestroyed(const Component& c) const override { return dynamic_cast<const Recorder*>(&c); }
};

TEST(World, SystemsHearOfTheDestroysTheyWatchAddedLateToo) {
    Trace t;
    World w;
    auto& early = w.addSystem(std::make_unique<RecorderWatch>());
    Object& a = w.createObject("A");
    auto& ra = a.addComponent<Recorder>(t, "a");
    a.addComponent<Quiet>();
    w.destroy(a);
    w.frame(kFrame);
    EXPECT_EQ(early.told, std::vector<const Component*>{&ra}) << "told of the Recorder, not of the Quiet";

    // The classes are known by now; a system added afterwards is still asked about them.
    auto& late = w.addSystem(std::make_unique<RecorderWatch>());
    Object& b = w.createObject("B");
    auto& rb = b.addComponent<Recorder>(t, "b");
    w.destroy(rb);
    w.frame(kFrame);
    EXPECT_EQ(late.told, std::vector<const Component*>{&rb});
    // The earlier system hears of the second destroy too: one Recorder from A and one from B.
    EXPECT_EQ(early.told.size(), 2u);
}

TEST(World, SingletonRuleNewestWinsClearedOnDestroy) {
    {
        World w;
        Object& a = w.createObject("A");
        auto& first = a.addComponent<Manager>();
        EXPECT_EQ(Manager::instance, &first);
        Object& b = w.createObject("B");
        auto& second = b.addComponent<Manager>();
        EXPECT_EQ(Manager::instance, &second);
        // Destroys the older Manager while the newer one holds the pointer, the case its onDestroy
        // guards against.
        w.destroy(a);
        w.frame(kFrame);
        EXPECT_EQ(Manager::instance, &second);
        w.destroy(b);
        w.frame(kFrame);
        EXPECT_EQ(Manager::instance, nullptr);
        // Left alive on purpose when the block ends, so that the world's destructor has to run its
        // onDestroy.
        w.createObject("C").addComponent<Manager>();
    }
    EXPECT_EQ(Manager::instance, nullptr) << "tearing a world down clears it too";
}

TEST(World, ReloadKeepsSurvivorsAndRebuildsTheRest) {
    Trace t;
    World w;
    int builds = 0;
    w.registerScene(1, "game", [&](World& world) {
        ++builds;
        world.createObject("Level").addComponent<Recorder>(t, "level");
        // The builder runs again on reload, when the kept Keeper is still in the world. Without
        // this lookup a second Keeper would be made.
        if (!world.find("/Keeper")) {
            Object& k = world.createObject("Keeper");
            k.addComponent<Recorder>(t, "keeper");
            world.keepOnLoad(k);
        }
    });
    w.loadSceneNow(1);
    w.frame(kFrame);
    // These Refs point at the objects of the first build. After the reload the level Ref reads
    // empty although a new object answers to the same path.
    Ref<Object> level(w.find("/Level")), keeper(w.find("/Keeper"));
    t.clear();
    w.loadScene(1);
    w.frame(kFrame);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(level);
    EXPECT_TRUE(keeper);
    EXPECT_NE(w.find("/Level"), nullptr);
    EXPECT_EQ(w.activeSceneIndex(), 1);
    EXPECT_NE(std::find(t.begin(), t.end(), "level.destroy"), t.end());
    EXPECT_EQ(std::find(t.begin(), t.end(), "keeper.destroy"), t.end());
}

TEST(World, AsyncLoadKeepsTheOldSceneUntilItActivates) {
    World w;
    int builds = 0;
    w.registerScene(1, "game", [&](World& world) { ++builds; world.createObject("Level"); });
    w.loadSceneNow(1);
    w.asyncLoadFrames = 3;
    auto load = w.loadSceneAsync(1);
    load->allowSceneActivation = false;
    // Five frames outlast the three the load needs, so what holds it at 0.9 is the activation flag
    // and not the frame count.
    for (int i = 0; i < 5; ++i) w.frame(kFrame);
    EXPECT_EQ(builds, 1);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    load->allowSceneActivation = true;
    w.frame(kFrame);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(builds, 2);
}

TEST(World, UnknownSceneIsALoggedNoOp) {
    LogCapture log;
    World w;
    w.loadScene(7);
    w.frame(kFrame);
    EXPECT_TRUE(log.contains("no scene with build index 7"));
    // With no scene loaded the index is -1, and the failed request leaves it there.
    EXPECT_EQ(w.activeSceneIndex(), -1);
}

TEST(World, TransformsAndHierarchy) {
    World w;
    Object& parent = w.createObject("P");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    Object& child = w.createObject("C", &parent);
    // The parent's 90 degree yaw turns local +z into world +x, so the child stands at 10 + 1 = 11.
    child.transform().setLocalPosition({0, 0, 1});  // one unit ahead of the parent: +x in world
    EXPECT_NEAR(child.transform().position().x, 11.0f, 1e-4f);
    // True keeps the world pose, so the local position is rewritten to about (11, 0, 0).
    child.setParent(nullptr, true);
    EXPECT_NEAR(child.transform().position().x, 11.0f, 1e-4f);
    EXPECT_NEAR(child.transform().eulerAngles().y, 90.0f, 1e-3f);
    // False keeps the local numbers and lets the world pose jump. Under the yawed parent world x
    // is 10 plus local z, and local z is now about 0, so the child lands near x = 10.
    child.setParent(&parent, false);
    EXPECT_NEAR(child.transform().position().x, 10.0f + child.transform().localPosition().z, 1e-3f);
    EXPECT_EQ(parent.find("C"), &child);
    EXPECT_EQ(w.find("/P/C"), &child);
    EXPECT_EQ(parent.child(0), &child);
    EXPECT_EQ(child.path(), "/P/C");
    Object& second = w.createObject("D", &parent);
    second.setSiblingIndex(0);
    EXPECT_EQ(parent.child(0), &second);
    EXPECT_EQ(child.siblingIndex(), 1);
    Object& pivot = w.createObject("Pivot");
    pivot.transform().setPosition({1, 0, 0});
    // A quarter turn about +y carries (1, 0, 0) to (0, 0, -1), the same sense of rotation as the
    // yaw above.
    pivot.transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90.0f);
    EXPECT_NEAR(pivot.transform().position().z, -1.0f, 1e-4f);
    pivot.transform().lookAt(pivot.transform().position() + glm::vec3(0, 0, 5));
    EXPECT_NEAR(glm::dot(pivot.transform().forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
}

TEST(World, DescribedFieldsAndOperations) {
    Trace t;
    World w;
    auto& r = w.createObject("O").addComponent<Recorder>(t, "o");
    EXPECT_TRUE(callOp(r, "Hit"));
    EXPECT_EQ(r.hits, 1);
    EXPECT_TRUE(setFieldFromText(findField(r, "hits"), "41"));
    EXPECT_EQ(r.hits, 41);
    // Text that is a number only in part is refused as a whole, not read as 4.
    EXPECT_FALSE(setFieldFromText(findField(r, "hits"), "4x1"));
    EXPECT_EQ(fieldsJson(r)["label"], "o");
    LogCapture log;
    EXPECT_FALSE(callOp(r, "Nope"));
    EXPECT_TRUE(log.contains("no operation Nope"));
}

TEST(World, RandomIsReproducible) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        // Both generators must make the same draws in the same order to stay in step. The integer
        // range leaves out its upper bound, while the float range may reach it.
        const int x = a.range(3, 9);
        EXPECT_EQ(x, b.range(3, 9));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 9);
        const float f = a.range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // An empty integer range gives its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
}

// A stale pose's subtree is not walked again, yet every pose below a move still reads a new
// version and every watcher below it is told, also after the subtree changes parents.
TEST(World, MovesReachVersionsAndWatchersBelowAStaleSubtree) {
    // Declared before the world, so it outlives the transform that holds a pointer to it.
    struct Count : TransformWatcher {
        int moves = 0;
        void transformMoved(Object&) override { ++moves; }
    } watched;
    World w;
    Object& a = w.createObject("A");
    Object& b = w.createObject("B", &a);
    Object& c = w.createObject("C", &b);
    c.transform().setWatcher(&watched);
    c.transform().setLocalScale({2, 2, 2});
    std::uint64_t seen = c.transform().version();
    for (int i = 1; i <= 3; ++i) {  // nobody reads C's pose in between: it stays stale
        a.transform().setPosition({float(i), 0, 0});
        EXPECT_GT(c.transform().version(), seen);
        seen = c.transform().version();
    }
    // One move from setLocalScale, made after the watcher was set, plus three from the loop.
    EXPECT_EQ(watched.moves, 4);
    EXPECT_NEAR(c.transform().position().x, 3.0f, 1e-6f);
    // Moved under a parent with a smaller count, the version still grows; the watcher goes along.
    Object& d = w.createObject("D");
    // D sits at the origin and the world pose is kept, so C stays at z = 0 and D's later move to z
    // = 7 carries it to exactly there.
    b.setParent(&d, true);
    EXPECT_GT(c.transform().version(), seen);
    seen = c.transform().version();
    a.transform().setPosition({0, 5, 0});
    EXPECT_EQ(c.transform().version(), seen);  // no longer below A
    // Counted afresh here, so the check does not depend on whether the change of parent itself was
    // reported.
    const int before = watched.moves;
    d.transform().setPosition({0, 0, 7});
    EXPECT_EQ(watched.moves, before + 1);
    EXPECT_NEAR(c.transform().position().z, 7.0f, 1e-5f);
    c.transform().setWatcher(nullptr);
    d.transform().setPosition({0, 0, 8});
    EXPECT_EQ(watched.moves, before + 1);
}
