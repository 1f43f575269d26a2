// Timed sequences and delayed calls: game vs real time, pause, and what ends them.
#include <gtest/gtest.h>

#include "engine/core/world.h"

using namespace sky;

namespace {

// Checks what moves a sequence or a delayed call forward and what ends it. Seq's coroutines append
// a tag at each stage; the tests start one with startSequence, advance the world with w.frame(kDt)
// and read the tags to see how far it got. Game-time waits follow timeScale and real-time waits do
// not. Deactivating or destroying the owner, or reloading the scene, drops a waiting sequence,
// while a delayed call outlives deactivation.
class Seq : public Component {
    SKY_COMPONENT(Seq)
public:
    std::vector<std::string> own;
    std::vector<std::string>* sink = &own;  // tests that destroy the component point it elsewhere
    // Bound to own for good: pointing sink elsewhere redirects waitThen but not the sequences that
    // write to log.
    std::vector<std::string>& log = own;
    int fired = 0;
    void Fire() { ++fired; }
    void describe(Describer& d) override { d.op("Fire", &Seq::Fire); }

    // The tag is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary would dangle by the time ":end" is written.
    Sequence waitThen(std::string tag, float s, bool real) {
        sink->push_back(tag + ":begin");
        if (real) co_await waitRealSeconds(s);
        else co_await waitSeconds(s);
        sink->push_back(tag + ":end");
    }
    Sequence frames() {
        co_await nextFrame();
        log.push_back("frame1");
        co_await nextPhysicsStep();
        log.push_back("step");
        // The child runs at once to its own first wait, and this sequence goes on only after the
        // child has finished.
        co_await child();
        log.push_back("after-child");
    }
    Sequence child() {
        log.push_back("child");
        co_await nextFrame();
        log.push_back("child-done");
    }
    Sequence selfStop() {
        log.push_back("stopping");
        object().setActive(false);  // ends this very sequence
        // setActive returns normally, so the body still gets as far as this wait; it is just not
        // resumed from it.
        co_await nextFrame();
        log.push_back("never");
    }
};

constexpr float kDt = 0.1f;

bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

TEST(Sequence, GameTimeStopsWhenPausedRealTimeDoesNot) {
    World w;
    auto& s = w.createObject("O").addComponent<Seq>();
    s.startSequence(s.waitThen("game", 0.5f, false));
    s.startSequence(s.waitThen("real", 0.5f, true));
    EXPECT_EQ(s.log, (std::vector<std::string>{"game:begin", "real:begin"})) << "runs at once to its first wait";
    w.time().timeScale = 0.0f;
    for (int i = 0; i < 10; ++i) w.frame(kDt);
    EXPECT_TRUE(has(s.log, "real:end"));
    EXPECT_FALSE(has(s.log, "game:end"));
    w.time().timeScale = 1.0f;
    // Four frames make 0.4 s of game time, short of the 0.5 s wait; the fifth completes it.
    for (int i = 0; i < 4; ++i) w.frame(kDt);
    EXPECT_FALSE(has(s.log, "game:end"));
    w.frame(kDt);
    EXPECT_TRUE(has(s.log, "game:end"));
}

TEST(Sequence, FramesStepsAndChildren) {
    World w;
    // Matches kDt, so a frame holds one physics step and the step wait ends in a predictable
    // frame.
    w.time().fixedDeltaTime = 0.1f;
    auto& s = w.createObject("O").addComponent<Seq>();
    s.startSequence(s.frames());
    EXPECT_TRUE(s.log.empty());
    w.frame(kDt);
    EXPECT_EQ(s.log, (std::vector<std::string>{"frame1"}));
    w.frame(kDt);
    EXPECT_EQ(s.log, (std::vector<std::string>{"frame1", "step", "child"}));
    w.frame(kDt);
    w.frame(kDt);
    EXPECT_TRUE(has(s.log, "child-done"));
    EXPECT_TRUE(has(s.log, "after-child"));
}

TEST(Sequence, EndedByDeactivationStopAndReload) {
    struct Case {
        const char* name;
        std::function<void(World&, Seq&)> end;
    };
    const Case cases[] = {
        {"deactivate", [](World&, Seq& s) { s.object().setActive(false); }},
        {"stopAllSequences", [](World&, Seq& s) { s.stopAllSequences(); }},
        {"destroy", [](World& w, Seq& s) { w.destroy(s.object()); }},
        {"reload", [](World& w, Seq&) { w.loadScene(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the World so that it outlives it, and kept outside the component because
        // some cases destroy that component before the log is read.
        std::vector<std::string> log;
        World w;
        Seq* s = nullptr;
        w.registerScene(0, "s", [&](World& world) { s = &world.createObject("O").addComponent<Seq>(); });
        w.loadSceneNow(0);
        // Holds on to the original component, since a reload runs the builder again and points s
        // at a new one.
        Seq& first = *s;
        first.sink = &log;
        first.startSequence(first.waitThen("t", 0.3f, false));
        Ref<Object> obj(first.object());
        c.end(w, first);
        // Six frames are 0.6 s, twice the wait, so a sequence still alive would have logged its
        // end.
        for (int i = 0; i < 6; ++i) w.frame(kDt);
        EXPECT_FALSE(has(log, "t:end"));
        // obj reads empty once its object is destroyed, so this part is for the cases that leave
        // the original object in the world.
        if (obj && w.find("/O") == obj.get()) {
            obj->setActive(true);
            for (int i = 0; i < 6; ++i) w.frame(kDt);
            EXPECT_FALSE(has(log, "t:end")) << "re-activation does not revive it";
        }
    }
}

TEST(Sequence, ASequenceMayDeactivateItsOwnObject) {
    World w;
    auto& s = w.createObject("O").addComponent<Seq>();
    s.startSequence(s.selfStop());
    for (int i = 0; i < 3; ++i) w.frame(kDt);
    EXPECT_EQ(s.log, (std::vector<std::string>{"stopping"}));
}

TEST(DelayedCall, FiresOnceSurvivesDeactivationCancelledByDestroyAndReload) {
    World w;
    Seq* s = nullptr;
    w.registerScene(0, "s", [&](World& world) { s = &world.createObject("O").addComponent<Seq>(); });
    w.loadSceneNow(0);
    s->invoke("Fire", 0.25f);
    EXPECT_TRUE(s->isInvoking("Fire"));
    s->object().setActive(false);
    // One second is four times the delay, so a call that wrongly repeated would push fired above
    // 1.
    for (int i = 0; i < 10; ++i) w.frame(kDt);
    EXPECT_EQ(s->fired, 1);
    EXPECT_FALSE(s->isInvoking());

    // The third argument makes the call repeat: due at 0.1 s and each 0.1 s after, it adds three
    // in three frames, taking fired from 1 to 4.
    s->invoke("Fire", 0.1f, 0.1f);
    for (int i = 0; i < 3; ++i) w.frame(kDt);
    EXPECT_EQ(s->fired, 4);
    s->cancelInvoke("Fire");
    w.frame(kDt);
    EXPECT_EQ(s->fired, 4);

    s->invoke("Fire", 0.2f);
    w.loadScene(0);
    // The builder points s at the new component during these frames, and 0.5 s is long enough for
    // a carried-over 0.2 s call to have fired on it.
    for (int i = 0; i < 5; ++i) w.frame(kDt);
    EXPECT_EQ(s->fired, 0) << "the new scene's component never got the old call";
}
