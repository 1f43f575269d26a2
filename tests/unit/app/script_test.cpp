// The automation script: parsing, error lines and exit codes, and each command against a world.
#include <gtest/gtest.h>

#include <sstream>

#include "app/script/runner.h"
#include "app/script/script.h"
#include "app/script/ui_drivers.h"
#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"

using namespace app;

namespace {

// A component with a field for each kind of value the scripts read or set, and operations that
// differ in how many arguments they take and of what type. Scripts address it as Counter.NAME on
// /Thing.
class Counter : public sky::Component {
    SKY_COMPONENT(Counter)
public:
    int count = 0;
    float speed = 1.5f;
    std::string label = "hi";
    bool armed = false;
    glm::vec3 where{1, 2, 3};
    sky::Ref<sky::Object> target;
    std::vector<sky::Ref<sky::Object>> list;
    std::string placed;
    void Add(int n) { count += n; }
    // Writes all five converted arguments into one string that a script can compare. to_string
    // prints a float with six decimals, so 7, 0.5, true, "two words" and /Far give "7 0.500000 yes
    // two words /Far". An empty reference is written as "-".
    void Place(int n, float f, bool b, const std::string& s, sky::Ref<sky::Object> o) {
        placed = std::to_string(n) + " " + std::to_string(f) + " " + (b ? "yes " : "no ") + s + " " + (o ? o->path() : "-");
    }
    void Arm() { armed = true; }
    // Returns nothing and changes nothing, so the logged error is the only sign of failure. The
    // runner is expected to turn it into a failed command.
    void Refuse() { sky::logError("Counter.Refuse: nothing done"); }
    void Aim(sky::Ref<sky::Object> o) { target = o; }
    // Scripts find members by the names given here, so a new field or operation stays unknown to
    // them until it is added. `enabled` is not listed, yet scripts can read and set it on this
    // component.
    void describe(sky::Describer& d) override {
        d.field("count", count);
        d.field("speed", speed);
        d.field("label", label);
        d.field("armed", armed);
        d.field("where", where);
        d.field("target", target);
        d.field("list", list);
        d.field("placed", placed);
        // Only a name and a member pointer are passed, so the argument count and types that calls
        // are checked against come from the method's signature.
        d.op("Add", &Counter::Add);
        d.op("Place", &Counter::Place);
        d.op("Arm", &Counter::Arm);
        d.op("Refuse", &Counter::Refuse);
        d.op("Aim", &Counter::Aim);
    }
};

// A fresh world for one script, with everything it prints gathered in `out`. The tree is /Thing
// with the child Box and the grandchild Label, and /Far beside it. /Thing stays at the origin.
struct Fixture {
    sky::World world;
    std::ostringstream out;
    Fixture() {
        auto& o = world.createObject("Thing");
        auto& counter = o.addComponent<Counter>();
        auto& box = world.createObject("Box", &o);
        // The box is inactive, yet paths such as /Thing/Box/Label must still resolve through it.
        box.setActive(false);
        auto& label = world.createObject("Label", &box);
        auto& text = label.addComponent<sky::Text>();
        // The tag and the line break separate two ways to read a label: Text.text gives this raw
        // string, while the bare word text gives "Level\nComplete".
        text.text = "<color=orange>Level</color>\nComplete";
        text.richText = true;
        auto& far = world.createObject("Far");
        // Puts /Far at distance 5 from /Thing, since 3, 4 and 5 form a right triangle.
        far.transform().setPosition({3, 4, 0});
        counter.target = sky::Ref<sky::Object>(&box);
        // The second entry is left empty on purpose. It lets scripts test an empty reference at
        // index 1 apart from an index past the end, such as 5.
        counter.list = {sky::Ref<sky::Object>(&far), {}};
        world.prefs().setInt("TotalCoins", 4500);
        world.prefs().setString("PlayerName", "Ada");
    }
    // Gives 2 if the script does not parse, otherwise the runner's code: 0 when everything passed,
    // 1 when a command failed. At the default frame time a wait of 0.1 s is about five frames.
    int run(const std::string& src, float frameTime = 0.02f) {
        std::string error;
        // The whole script is parsed before anything runs, so a malformed last line keeps the
        // first command from running too.
        auto cmds = parseScript(src, error);
        if (!cmds) {
            out << error;
            return 2;
        }
        ScriptRunner runner(world, frameTime, out, uiDrivers(world));
        // The name only labels error messages, as in "t.sky:2: ..."; the commands come from `src`.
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
        {"autopilot loop\n", "line 1: autopilot takes takeoff, fly-to PATH, fly-through PATH"},
        {"autopilot fly-through\n", "line 1: autopilot fly-through takes PATH"},
        {"autopilot takeoff /A\n", "line 1: autopilot takeoff takes no path"},
        {"jump\n", "line 1: unknown command 'jump' (commands: wait, frames"},
        // Numbers are range-checked once, when the script is read.
        {"wait 1e300\n", "line 1: wait takes SECONDS from 0 to 3600"},
        {"wait 3601\n", "wait takes SECONDS"},
        {"wait nan\n", "wait takes SECONDS"},
        {"wait inf\n", "wait takes SECONDS"},
        {"wait 0x10\n", "wait takes SECONDS"},
        {"frames 99999999999999999999\n", "frames takes a whole number N from 0 to 216000"},
        {"stick 1e50 0\n", "stick takes X Y, each from -1 to 1"},
        {"stick 0 -1.5\n", "stick takes X Y"},
        {"slider /A 1e39\n", "slider takes PATH VALUE"},
        {"expect scene == one\n", "expect scene takes OP N"},
        {"expect distance /A /B < -1\n", "expect distance takes PATH PATH OP METRES"},
        {"expect distance /A < 3\n", "expect distance takes"},
        {"expect /A exists == maybe\n", "exists takes == or != and true or false"},
        {"expect /A exists < true\n", "exists takes == or !="},
        {"key E sideways\n", "key takes NAME down|up"},
        {"touch 0 down 10 10\n", "touch takes FINGER down|move X Y or FINGER up"},
        {"touch 11 up\n", "touch takes FINGER"},
        {"touch 1 down 10\n", "touch takes FINGER"},
        {"touch 1 move -1 10\n", "touch takes FINGER"},
        {"touch 1 up 10 10\n", "touch takes FINGER"},
        {"type /A \"a \\q b\"\n", "line 1: unknown escape \\q"},
        {"type /A \"ends in \\\n", "line 1: unterminated quote"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseScript(c.src, error)) << c.src;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.src << " gave " << error;
    }
    std::string error;
    auto ok = parseScript("# comment\n  wait 0.5  # trailing\nexpect /A text == \"Your Plane # Has Crashed\"\n"
                          "type /A \"say \\\"hi\\\"\\nback\\\\slash\"#c\nwait 3600\nstick -1 1\n", error);
    ASSERT_TRUE(ok) << error;
    // Six lines give five commands, because the comment line yields none.
    ASSERT_EQ(ok->size(), 5u);
    // The kept text has lost both its indentation and the trailing comment; error messages quote
    // commands in this form.
    EXPECT_EQ((*ok)[0].text, "wait 0.5");
    // The command word is not among the arguments: 0 is the path, 1 the word text, 2 the operator
    // and 3 the value.
    EXPECT_EQ((*ok)[1].args[3], "Your Plane # Has Crashed");
    EXPECT_EQ((*ok)[1].line, 3);
    EXPECT_EQ((*ok)[2].args[1], "say \"hi\"\nback\\slash");
    // The upper limit itself is accepted, whereas 3601 is refused above. Numbers are kept already
    // converted, one entry per numeric argument.
    EXPECT_DOUBLE_EQ((*ok)[3].number[0], 3600.0);
    EXPECT_DOUBLE_EQ((*ok)[4].number[1], 1.0);
}

TEST(Script, CommandsThatPass) {
    Fixture f;
    // The commands share one world, so their order matters. For example, /Far must be read at
    // 3,4,0 and measured at distance 5 before it is moved to 0,0,12.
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
        // Several arguments, each converted to its parameter; an object argument may be a reference.
        "call /Thing Counter.Place 7 0.5 true \"two words\" /Thing>Counter.list[0]\n"
        "expect /Thing Counter.placed == \"7 0.500000 yes two words /Far\"\n"
        // References as paths, and what exists.
        "expect /Thing>Counter.target/Label Text.fontSize > 0\n"
        "expect /Thing>Counter.list[0] Transform.position == 3,4,0\n"
        "expect /Thing>Counter.list[0] exists == true\n"
        "expect /Thing>Counter.list[1] exists == false\n"
        "expect /Thing>Counter.list[5] exists != true\n"
        "expect /Thing/Nope exists == false\n"
        "expect /Thing>Counter.target/Nope exists == false\n"
        // Raw text keeps its tags; the shown text does not.
        "expect /Thing/Box/Label Text.text == \"<color=orange>Level</color>\\nComplete\"\n"
        "expect /Thing/Box/Label text == \"Level\\nComplete\"\n"
        // Transforms, the enabled flag of any component, distances and the scene.
        "set /Far Transform.localScale 2,2,2\n"
        "set /Far Transform.eulerAngles 0,90,0\n"
        "expect /Far Transform.localScale == 2,2,2\n"
        "expect /Far Transform.eulerAngles == 0,90,0\n"
        "expect distance /Thing /Far == 5\n"
        "set /Far Transform.position 0,0,12\n"
        "expect distance /Far /Thing > 11.9\n"
        "expect /Thing Counter.enabled == true\n"
        "set /Thing Counter.enabled false\n"
        "expect /Thing Counter.enabled == false\n"
        "expect scene < 1\n"
        "key E down\n"
        "key Gear down\n"
        "frames 1\n"
        "key Gear up\n"
        "dump /Thing\n");
    EXPECT_EQ(rc, 0) << f.out.str();
    // Checks the component itself, so the result does not rest only on the script's own expect
    // commands.
    EXPECT_FALSE(f.world.find("/Thing")->getComponent<Counter>()->enabled());
    // E was pressed and never released, so its action Engine is still on. Gear was pressed by
    // action name, held for one frame and released.
    EXPECT_TRUE(f.world.input().action("Engine"));
    EXPECT_FALSE(f.world.input().action("Gear"));
    EXPECT_NE(f.out.str().find("\"type\": \"Counter\""), std::string::npos);
    // The wait of 0.1 s at 0.02 s a frame makes five frames and the frames command adds one; the
    // loose bound leaves room for rounding.
    EXPECT_GE(f.world.time().frameCount, 5);
}

TEST(Script, CommandsThatCannotBeCarriedOutNameTheirLine) {
    struct Case {
        const char* src;
        const char* why;
    };
    // These lines all parse, and fail only when they meet the world. The second case puts a wait
    // that succeeds first, to show that the message names the failing line and not the first one.
    const Case cases[] = {
        {"expect /Thing Counter.count == 1\n", "t.sky:1: expect /Thing Counter.count == 1: expected == 1, got 0"},
        {"wait 0\nexpect /Nope active == true\n", "t.sky:2: expect /Nope active == true: no object at /Nope"},
        {"call /Thing Missing.Add 1\n", "/Thing has no Missing"},
        {"call /Thing Counter.Fly\n", "Counter has no operation Fly"},
        {"call /Thing Counter.Add\n", "Add takes one argument, given 0"},
        {"call /Thing Counter.Arm 1\n", "Arm takes no argument, given 1"},
        {"call /Thing Counter.Place 1 2 true x\n", "Place takes 5 arguments, given 4"},
        {"call /Thing Counter.Place 1 2 maybe x /Far\n", "'maybe' is not a valid argument for Place"},
        {"call /Thing Counter.Place 1 2e40 true x /Far\n", "'2e40' is not a valid argument for Place"},
        {"call /Thing Counter.Place 1 2 true x /Thing>Counter.list[1]\n", "/Thing>Counter.list[1] is empty"},
        {"expect /Thing>Counter.list Transform.position == 0,0,0\n", "is a list: give an index"},
        {"expect /Thing>Counter.count exists == false\n", "/Thing>Counter.count is not a reference"},
        {"expect /Thing>Counter.target[0] exists == false\n", "is not a list of references"},
        {"expect /Thing>Counter.list[x] exists == true\n", "needs a whole index"},
        {"expect /Thing>Gone.target exists == true\n", "/Thing has no Gone"},
        {"expect /Thing>Counter.list[1]/Label active == true\n", "/Thing>Counter.list[1] is empty"},
        {"expect /Thing/Nope exists == true\n", "expected an object, but no object at /Thing/Nope"},
        {"expect /Thing exists == false\n", "expected no object, found /Thing"},
        {"expect /Far Transform.rotation == 0,0,0\n", "Transform has no field rotation"},
        {"set /Far Transform.position 1,2\n", "cannot set position to '1,2' (x,y,z)"},
        {"expect /Thing/Box/Label text == \"Level Complete\"\n", "expected == Level Complete, got Level\\nComplete"},
        {"expect distance /Thing /Nope < 1\n", "no object at /Nope"},
        {"expect scene == 1\n", "expected == 1, got -1"},
        {"key Warp down\n", "no key 'Warp' (keys: E (Engine)"},
        {"call /Thing Counter.Add many\n", "'many' is not a valid argument for Add"},
        {"call /Thing Counter.Aim /Nowhere\n", "no object at /Nowhere"},
        {"set /Thing Counter.count lots\n", "cannot set count to 'lots'"},
        {"set /Thing Counter.nothing 1\n", "Counter has no field nothing"},
        {"expect /Thing Counter.armed == 1\n", "expected == 1, got false"},
        {"click /Thing\n", "the world has no UI system"},
        {"expect /Thing text == hi\n", "/Thing shows no text"},
        {"call /Thing Counter.Refuse\n", "t.sky:1: call /Thing Counter.Refuse: Counter.Refuse reported an error"},
    };
    // Declared outside the loop so that it is in place for every case, including the one whose
    // operation logs an error.
    sky::LogCapture log;
    for (const auto& c : cases) {
        // A new world for each case keeps one script's changes from reaching the next, and `out`
        // then holds this case's messages alone.
        Fixture f;
        // Code 1 also shows that the script parsed, since the fixture gives 2 for a malformed one.
        EXPECT_EQ(f.run(c.src), 1) << c.src;
        EXPECT_NE(f.out.str().find(c.why), std::string::npos) << c.src << " gave " << f.out.str();
    }
    // A fine frame time cannot stretch a wait into hours: the wait is bounded in frames too.
    Fixture f;
    // At a millionth of a second per frame the first wait needs about 20000 frames, which is under
    // the limit of 216000. The second needs about a million and must be refused.
    EXPECT_EQ(f.run("wait 0.02\nwait 1\n", 1e-6f), 1);
    // Only the leading digits of the frame count are compared. 1e-6f is not exactly a millionth,
    // so rounding up may give 1000001 instead of 1000000, and both begin with 100000.
    EXPECT_NE(f.out.str().find("t.sky:2: wait 1: at a frame time of 1e-06 s that is 100000"), std::string::npos) << f.out.str();
    EXPECT_NE(f.out.str().find("frames; a wait runs at most 216000"), std::string::npos) << f.out.str();
    // The tolerance of one frame covers the same rounding: 0.02 s divided by 1e-6f comes out
    // slightly above 20000. A second wait that had started would push the count well past this.
    EXPECT_NEAR(static_cast<double>(f.world.time().frameCount), 20000.0, 1.0);  // the first wait ran, the second did not
}

// A text that is not UTF-8 (a profile age seeded as "\xc3") once aborted a dump with an uncaught
// JSON error: it is written with replacement characters instead.
TEST(Script, DumpWritesTextThatIsNotUtf8) {
    Fixture f;
    // The byte c3 opens a two-byte UTF-8 sequence, but the string ends before the second byte.
    f.world.find("/Thing")->getComponent<Counter>()->label = "age \xc3";
    // Neither ff nor fe can occur anywhere in valid UTF-8, so this covers text that is bad from
    // its first byte.
    f.world.find("/Thing/Box/Label")->getComponent<sky::Text>()->text = "\xff\xfe";
    // Dumps once with a path and once without. The expect that follows passes for this label and
    // shows that the script goes on after both dumps.
    EXPECT_EQ(f.run("dump /Thing\ndump\nexpect /Thing Counter.label != x\n"), 0) << f.out.str();
    // The bytes ef bf bd are U+FFFD, the replacement character, in UTF-8. The readable part "age "
    // must survive in front of it.
    EXPECT_NE(f.out.str().find("\"age \xef\xbf\xbd\""), std::string::npos) << f.out.str();
}
