// The automation script: parsing, error lines and exit codes, and each command against a world.
#include <gtest/gtest.h>

#include <sstream>

#include "app/script/runner.h"
#include "app/script/script.h"
#include "engine/storage/preference_store.h"

using namespace app;

namespace {

class Counter : public sky::Component {
    SKY_COMPONENT(Counter)
public:
    int count = 0;
    float speed = 1.5f;
    std::string label = "hi";
    bool armed = false;
    glm::vec3 where{1, 2, 3};
    sky::Ref<sky::Object> target;
    void Add(int n) { count += n; }
    void Arm() { armed = true; }
    void Aim(sky::Ref<sky::Object> o) { target = o; }
    void describe(sky::Describer& d) override {
        d.field("count", count);
        d.field("speed", speed);
        d.field("label", label);
        d.field("armed", armed);
        d.field("where", where);
        d.field("target", target);
        d.op("Add", &Counter::Add);
        d.op("Arm", &Counter::Arm);
        d.op("Aim", &Counter::Aim);
    }
};

struct Fixture {
    sky::World world;
    std::ostringstream out;
    Fixture() {
        auto& o = world.createObject("Thing");
        o.addComponent<Counter>();
        world.createObject("Box", &o).setActive(false);
        world.prefs().setInt("TotalCoins", 4500);
        world.prefs().setString("PlayerName", "Ada");
    }
    int run(const std::string& src) {
        std::string error;
        auto cmds = parseScript(src, error);
        if (!cmds) {
            out << error;
            return 2;
        }
        ScriptRunner runner(world, 0.02f, out);
        return runner.run(*cmds, "t.sky");
    }
};

}  // namespace

TEST(Script, MalformedLinesAreRejectedWithTheirLineNumber) {
    struct Case {
        const char* src;
        const char* why;
    };
    const Case cases[] = {
        {"wait\n", "line 1: wait takes SECONDS"},
        {"\n# ok\nwait -1\n", "line 3: wait takes SECONDS"},
        {"frames 2.5\n", "line 1: frames takes"},
        {"expect /A B.c ~ 3\n", "line 1: expect takes"},
        {"expect /A nonsense == 3\n", "line 1: expect needs"},
        {"call /A NoDot\n", "line 1: call takes"},
        {"type /A \"unterminated\n", "line 1: unterminated quote"},
        {"autopilot loop\n", "line 1: autopilot takes"},
        {"jump\n", "line 1: unknown command 'jump'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseScript(c.src, error)) << c.src;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.src << " gave " << error;
    }
    std::string error;
    auto ok = parseScript("# comment\n  wait 0.5  # trailing\nexpect /A text == \"Your Plane # Has Crashed\"\n", error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->size(), 2u);
    EXPECT_EQ((*ok)[1].args[3], "Your Plane # Has Crashed");
    EXPECT_EQ((*ok)[1].line, 3);
}

TEST(Script, CommandsThatPass) {
    Fixture f;
    const int rc = f.run(
        "call /Thing Counter.Add 3\n"
        "call /Thing Counter.Arm\n"
        "call /Thing Counter.Aim /Thing/Box\n"
        "set /Thing Counter.speed 2.25\n"
        "set /Thing Counter.label \"two words\"\n"
        "set /Thing Counter.where 4,5,6\n"
        "wait 0.1\n"
        "expect /Thing Counter.count == 3\n"
        "expect /Thing Counter.count >= 2\n"
        "expect /Thing Counter.speed < 2.3\n"
        "expect /Thing Counter.label == \"two words\"\n"
        "expect /Thing Counter.armed == true\n"
        "expect /Thing Counter.where == 4,5,6\n"
        "expect /Thing Counter.target == /Thing/Box\n"
        "expect /Thing/Box active == false\n"
        "expect pref TotalCoins == 4500\n"
        "expect pref PlayerName == Ada\n"
        "expect pref Missing == 0\n"
        "dump /Thing\n");
    EXPECT_EQ(rc, 0) << f.out.str();
    EXPECT_NE(f.out.str().find("\"type\": \"Counter\""), std::string::npos);
    EXPECT_GE(f.world.time().frameCount, 5);
}

TEST(Script, CommandsThatCannotBeCarriedOutNameTheirLine) {
    struct Case {
        const char* src;
        const char* why;
    };
    const Case cases[] = {
        {"expect /Thing Counter.count == 1\n", "t.sky:1: expect /Thing Counter.count == 1: expected == 1, got 0"},
        {"wait 0\nexpect /Nope active == true\n", "t.sky:2: expect /Nope active == true: no object at /Nope"},
        {"call /Thing Missing.Add 1\n", "/Thing has no Missing"},
        {"call /Thing Counter.Fly\n", "Counter has no operation Fly"},
        {"call /Thing Counter.Add\n", "Add takes one argument"},
        {"call /Thing Counter.Add many\n", "'many' is not a valid argument for Add"},
        {"call /Thing Counter.Aim /Nowhere\n", "no object at /Nowhere"},
        {"set /Thing Counter.count lots\n", "cannot set count to 'lots'"},
        {"set /Thing Counter.nothing 1\n", "Counter has no field nothing"},
        {"expect /Thing Counter.armed == 1\n", "expected == 1, got false"},
        {"click /Thing\n", "click is not available"},
        {"expect /Thing text == hi\n", "/Thing shows no text"},
    };
    for (const auto& c : cases) {
        Fixture f;
        EXPECT_EQ(f.run(c.src), 1) << c.src;
        EXPECT_NE(f.out.str().find(c.why), std::string::npos) << c.src << " gave " << f.out.str();
    }
}
