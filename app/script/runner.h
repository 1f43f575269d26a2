#pragma once
// Runs an automation script against a world: advances frames, drives widgets, calls operations,
// checks expectations. The first command that cannot be carried out stops the run.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/script/script.h"
#include "engine/core/world.h"

namespace app {

/// How the runner reaches things outside the engine core (widgets, the autopilot). Each returns ""
/// when done, or why it could not be done. An unset driver means the command is not available.
struct ScriptDrivers {
    std::function<std::string(sky::Object&)> click, down, up;
    std::function<std::string(sky::Object&, float)> slider;
    std::function<std::string(float, float)> stick;
    std::function<std::string(const std::string&, bool)> key;
    std::function<std::string(sky::Object&, const std::string&)> type;
    std::function<std::string(const std::string& mode, sky::Object* target)> autopilot;
    /// The text a widget on this object shows, if it has one.
    std::function<std::optional<std::string>(sky::Object&)> textOf;
};

class ScriptRunner {
public:
    ScriptRunner(sky::World& world, float frameTime, std::ostream& out, ScriptDrivers drivers = {});

    /// Runs the commands; 0 when all were carried out, 1 after printing "NAME:LINE: why" for the
    /// first one that was not.
    int run(const std::vector<ScriptCommand>& commands, const std::string& scriptName);

    /// Advances the world by whole frames covering `seconds` of frame time.
    void advance(double seconds);

private:
    std::string execute(const ScriptCommand& c, bool& quit);
    std::string expect(const ScriptCommand& c);
    sky::Object* object(const std::string& path, std::string& why) const;
    sky::Component* component(sky::Object& o, const std::string& type, std::string& why) const;

    sky::World& world_;
    float frameTime_;
    std::ostream& out_;
    ScriptDrivers drivers_;
};

/// Compares a JSON value with the text of a script (numbers as numbers, true/false, strings,
/// vectors as "x,y,z"); `got` receives the actual value as text. False when the types differ.
bool compareValue(const nlohmann::json& actual, const std::string& op, const std::string& expected, std::string& got);

}  // namespace app
