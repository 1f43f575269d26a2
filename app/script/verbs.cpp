// The verb table of the automation language: each verb's usage, the check of its shape (which
// converts its numbers once, range-checked) and the runner's handler.
#include <cmath>

#include "app/autopilot/autopilot.h"
#include "app/script/runner.h"
#include "app/script/script.h"
#include "engine/core/saturate.h"

namespace app {

namespace {

bool isOp(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

// Only the first dot matters and it needs text on both sides: "Door.open" and "A.b.c" pass,
// ".open" and "Door." do not.
bool isMember(const std::string& s) {
    const auto dot = s.find('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < s.size();
}

// A number in [lo, hi] into `out`; false when the word is not one or lies outside.
bool numberIn(const std::string& word, double lo, double hi, double& out) {
    // A number outside the range is already in out when this returns false. The callers then
    // return an error, and parseScript discards the command.
    return parseFinite(word, out) && out >= lo && out <= hi;
}

std::string checkWait(ScriptCommand& c) {
    // The count is tested first, so a bare "wait" never reaches args[0]. The other checks rely on
    // the same order.
    if (c.args.size() == 1 && numberIn(c.args[0], 0.0, kMaxWaitSeconds, c.number[0])) return "";
    return "wait takes SECONDS from 0 to " + std::to_string(sky::saturateCast<int>(kMaxWaitSeconds));
}

std::string checkFrames(ScriptCommand& c) {
    long long n = 0;
    if (c.args.size() == 1 && parseWhole(c.args[0], n) && n >= 0 && n <= kMaxFrames) {
        // Exact as a double, since kMaxFrames is far below the point where doubles skip whole
        // numbers.
        c.number[0] = static_cast<double>(n);
        return "";
    }
    return "frames takes a whole number N from 0 to " + std::to_string(kMaxFrames);
}

// Shared by click, down and up, hence the message built from c.verb. Whether the path leads
// anywhere is not looked at.
std::string checkPath(ScriptCommand& c) { return c.args.size() == 1 ? "" : c.verb + " takes PATH"; }

std::string checkSlider(ScriptCommand& c) {
    // Sliders take any range their content gives them; the bound keeps the value a sane float.
    if (c.args.size() == 2 && numberIn(c.args[1], -1e6, 1e6, c.number[0])) return "";
    return "slider takes PATH VALUE (a number within +-1000000)";
}

std::string checkStick(ScriptCommand& c) {
    if (c.args.size() == 2 && numberIn(c.args[0], -1.0, 1.0, c.number[0]) && numberIn(c.args[1], -1.0, 1.0, c.number[1]))
        return "";
    return "stick takes X Y, each from -1 to 1";
}

std::string checkKey(ScriptCommand& c) {
    // NAME is not checked here, so an unknown key name still parses.
    if (c.args.size() != 2 || (c.args[1] != "down" && c.args[1] != "up")) return "key takes NAME down|up";
    c.flag = c.args[1] == "down";
    return "";
}

std::string checkType(ScriptCommand& c) { return c.args.size() == 2 ? "" : "type takes PATH TEXT"; }

std::string checkCall(ScriptCommand& c) {
    // Words after the member are optional and stay in args as text, in the order written.
    return c.args.size() >= 2 && isMember(c.args[1]) ? "" : "call takes PATH COMPONENT.OPERATION [ARG...]";
}

std::string checkSet(ScriptCommand& c) {
    return c.args.size() == 3 && isMember(c.args[1]) ? "" : "set takes PATH COMPONENT.FIELD VALUE";
}

// The first word picks the form: scene, distance and pref are keywords here, and any other word is
// taken as a path. Each form sets subject and op; scene and distance also store their number,
// while the compared VALUE of the others stays as text in args[3].
std::string checkExpect(ScriptCommand& c) {
    const auto& a = c.args;
    const std::size_t n = a.size();
    const std::string usage =
        "expect takes PATH COMPONENT.FIELD|text|active|exists OP VALUE, pref KEY OP VALUE, scene OP N "
        "or distance PATH PATH OP METRES";
    if (n >= 1 && a[0] == "scene") {
        long long index = 0;
        if (n != 3 || !isOp(a[1]) || !parseWhole(a[2], index) || index < 0 || index > 1000) return "expect scene takes OP N";
        c.subject = Subject::Scene;
        c.op = a[1];
        c.number[0] = static_cast<double>(index);
        return "";
    }
    if (n >= 1 && a[0] == "distance") {
        // "expect distance /A /B < 5" has five arguments, so the operator is a[3] and the 5 from
        // a[4] goes to number[0].
        if (n != 5 || !isOp(a[3]) || !numberIn(a[4], 0.0, 1e9, c.number[0])) return "expect distance takes PATH PATH OP METRES";
        c.subject = Subject::Distance;
        c.op = a[3];
        return "";
    }
    if (n != 4 || !isOp(a[2])) return usage;
    c.op = a[2];
    // Tested before the words that can follow a path, so "expect pref text == 1" is about a
    // preference whose key is text, not about a widget's text.
    if (a[0] == "pref") c.subject = Subject::Pref;
    else if (a[1] == "text") c.subject = Subject::Text;
    else if (a[1] == "active") c.subject = Subject::Active;
    else if (a[1] == "exists") c.subject = Subject::Exists;
    else if (isMember(a[1])) c.subject = Subject::Field;
    else return "expect needs COMPONENT.FIELD, text, active or exists after the path";
    if (c.subject == Subject::Exists) {
        if ((c.op != "==" && c.op != "!=") || (a[3] != "true" && a[3] != "false"))
            return "expect PATH exists takes == or != and true or false";
        // Folds operator and value into the one answer expected: "== true" and "!= false" both
        // give true, "!= true" and "== false" both give false. For "!= false" both comparisons are
        // false, and false == false is true.
        c.flag = (a[3] == "true") == (c.op == "==");
    }
    return "";
}

std::string checkDump(ScriptCommand& c) { return c.args.size() <= 1 ? "" : "dump takes at most one PATH"; }

std::string checkAutopilot(ScriptCommand& c) {
    // A missing mode and an unknown one both end up as null, so both are answered with the list of
    // modes.
    const Autopilot::Mode* mode = c.args.empty() ? nullptr : Autopilot::findMode(c.args[0]);
    if (!mode || c.args.size() > 2) return "autopilot takes " + Autopilot::modeList();
    // The mode decides whether a second word must be there: a path left out and a path too many
    // are both refused.
    if (mode->takesTarget != (c.args.size() == 2))
        return "autopilot " + c.args[0] + (mode->takesTarget ? " takes PATH" : " takes no path");
    return "";
}

std::string checkPad(ScriptCommand& c) {
    const auto& a = c.args;
    if (a.size() == 3 && a[0] == "axis" && numberIn(a[2], -1.0, 1.0, c.number[0])) return "";
    // Excluding "axis" keeps an incomplete "pad axis down" from passing as a button of that name.
    if (a.size() == 2 && a[0] != "axis" && (a[1] == "down" || a[1] == "up")) {
        c.flag = a[1] == "down";
        return "";
    }
    if (a.size() == 1 && (a[0] == "plug" || a[0] == "unplug")) return "";
    return "pad takes BUTTON down|up, axis NAME VALUE (-1 to 1), plug or unplug";
}

// A finger on the screen by its number: down or move at X Y (screen pixels from the bottom-left),
// or up where it is.
std::string checkTouch(ScriptCommand& c) {
    const auto& a = c.args;
    const std::string usage = "touch takes FINGER down|move X Y or FINGER up (FINGER 1 to " +
                              std::to_string(kMaxScriptFingers) + ", X and Y pixels from 0 to 100000)";
    long long finger = 0;
    if (a.size() < 2 || !parseWhole(a[0], finger) || finger < 1 || finger > kMaxScriptFingers) return usage;
    // number[0] holds the finger, number[1] X and number[2] Y: "touch 2 down 100 50" stores 2, 100
    // and 50. With "up" the last two stay 0.
    c.number[0] = static_cast<double>(finger);
    if (a.size() == 2 && a[1] == "up") return "";
    if (a.size() == 4 && (a[1] == "down" || a[1] == "move") && numberIn(a[2], 0.0, 1e5, c.number[1]) &&
        numberIn(a[3], 0.0, 1e5, c.number[2]))
        return "";
    return usage;
}

std::string checkQuit(ScriptCommand& c) { return c.args.empty() ? "" : "quit takes nothing"; }

}  // namespace

// ScriptRunner names this function a friend, which is what allows it to take the addresses of the
// private handlers. A new verb needs a row here with its check and a handler declared in that
// class. The order of the rows is also the order in which parseScript lists the commands for an
// unknown verb.
std::span<const VerbEntry> scriptVerbs() {
    using R = ScriptRunner;
    // Must stay static: the returned span and the entry pointer in each parsed command refer to
    // these rows long after the call.
    static const VerbEntry table[] = {
        {"wait", checkWait, &R::runWait},
        {"frames", checkFrames, &R::runFrames},
        {"click", checkPath, &R::runPress},
        {"down", checkPath, &R::runPress},
        {"up", checkPath, &R::runPress},
        {"slider", checkSlider, &R::runSlider},
        {"stick", checkStick, &R::runStick},
        {"key", checkKey, &R::runKey},
        {"type", checkType, &R::runType},
        {"call", checkCall, &R::runCall},
        {"set", checkSet, &R::runSet},
        {"expect", checkExpect, &R::runExpect},
        {"dump", checkDump, &R::runDump},
        {"autopilot", checkAutopilot, &R::runAutopilot},
        {"pad", checkPad, &R::runPad},
        {"touch", checkTouch, &R::runTouch},
        {"quit", checkQuit, &R::runQuit},
    };
    return table;
}

}  // namespace app
