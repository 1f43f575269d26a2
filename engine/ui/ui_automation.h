#pragma once
// What the automation runner and bots call to drive widgets the way a player would. Each returns
// "" when done, or one line saying why it could not be done (inactive, not interactable, no such
// widget on the object).
#include <optional>
#include <string>

namespace sky {

class Object;
class World;

/// Taps the control on `o` (button, toggle, input field, or any object with pointer events).
std::string automationClick(Object& o);
/// Holds the control on `o` down / lets it go.
std::string automationDown(Object& o);
std::string automationUp(Object& o);
/// Moves the Slider on `o` to `value`.
std::string automationSlider(Object& o, float value);
/// Types `text` into the InputField on `o` and ends the edit.
std::string automationType(Object& o, const std::string& text);
/// Holds the first active Joystick of the world at (x, y); (0, 0) lets it go.
std::string automationStick(World& w, float x, float y);
/// The text shown by the InputField or Text on `o` (tags removed), or nullopt.
std::optional<std::string> widgetText(const Object& o);

}  // namespace sky
