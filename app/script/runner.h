#pragma once
// Runs an automation script against a world: advances frames, drives widgets, calls operations,
// checks expectations. The first command that cannot be carried out stops the run.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script/script.h"
#include "engine/core/world.h"

namespace app {

/// How the runner reaches things outside the engine core (widgets, keys, the autopilot). Each
/// returns "" when done, or why it could not be done. An unset driver means the command is not
/// available.
struct ScriptDrivers {
    std::function<std::string(sky::Object&)> click, down, up;
    std::function<std::string(sky::Object&, float)> slider;
    std::function<std::string(float, float)> stick;
    std::function<std::string(const std::string&, bool)> key;
    std::function<std::string(sky::Object&, const std::string&)> type;
    std::function<std::string(const std::string& mode, sky::Object* target)> autopilot;
    /// The game controller: a button held or let go, an axis moved, the pad plugged or unplugged.
    std::function<std::string(const std::string&, bool)> padButton;
    std::function<std::string(const std::string&, float)> padAxis;
    std::function<std::string(bool)> padPlug;
    /// The text a widget on this object shows, if it has one.
    std::function<std::optional<std::string>(sky::Object&)> textOf;
};

/// Where an object path leads: the object, or why there is none. `missing` tells "nothing is
/// there" (no such object, an empty reference, an index past the end) from a path that is wrong
/// (no such component or field, a field that is not a reference).
struct PathResult {
    sky::Object* object = nullptr;
    std::string why;
    bool missing = false;
};

/// Resolves "/A/B", and references in it: "/A>Comp.field", "/A>Comp.list[2]/Child".
PathResult resolvePath(sky::World& world, const std::string& path);

class ScriptRunner {
public:
    ScriptRunner(sky::World& world, float frameTime, std::ostream& out, ScriptDrivers drivers = {});

    /// Runs one frame for wait and frames (a replay plays its recorded frame); unset, the world
    /// runs one of the runner's frame time.
    std::function<void()> frame;

    /// Runs the commands; 0 when all were carried out, 1 after printing "NAME:LINE: why" for the
    /// first one that was not.
    int run(const std::vector<ScriptCommand>& commands, const std::string& scriptName);

    /// Advances the world by whole frames covering `seconds` of frame time.
    void advance(double seconds);
    void oneFrame();

private:
    friend std::span<const VerbEntry> scriptVerbs();

    // The verbs' handlers: "" when carried out, otherwise why not.
    std::string runWait(const ScriptCommand& c);
    std::string runFrames(const ScriptCommand& c);
    std::string runPress(const ScriptCommand& c);  // click, down, up
    std::string runSlider(const ScriptCommand& c);
    std::string runStick(const ScriptCommand& c);
    std::string runKey(const ScriptCommand& c);
    std::string runType(const ScriptCommand& c);
    std::string runCall(const ScriptCommand& c);
    std::string runSet(const ScriptCommand& c);
    std::string runExpect(const ScriptCommand& c);
    std::string runDump(const ScriptCommand& c);
    std::string runAutopilot(const ScriptCommand& c);
    std::string runPad(const ScriptCommand& c);
    std::string runTouch(const ScriptCommand& c);
    std::string runQuit(const ScriptCommand& c);

    std::string unavailable(const ScriptCommand& c) const;
    sky::Object* object(const std::string& path, std::string& why) const;
    sky::Component* component(sky::Object& o, const std::string& type, std::string& why) const;
    /// The value of "Comp.field" on `o` (Transform.* and Comp.enabled included), or why not.
    std::optional<nlohmann::json> readMember(sky::Object& o, const std::string& member, std::string& why) const;

    sky::World& world_;
    float frameTime_;
    std::ostream& out_;
    ScriptDrivers drivers_;
    bool quit_ = false;
};

/// Compares a JSON value with the text of a script (numbers as numbers, true/false, strings,
/// vectors as "x,y,z"); `got` receives the actual value as text. False when the types differ.
bool compareValue(const nlohmann::json& actual, const std::string& op, const std::string& expected, std::string& got);

}  // namespace app
