#pragma once
// What the automation runner and bots call to drive widgets the way a player would. Each returns
// "" when done, or one line saying why it could not be done (inactive, not interactable, no such
// widget on the object).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

class Joystick;
class Object;
class World;

/// One control moved through the functions below (done, not refused): what a recording keeps of
/// a bot's or a script's hands. UiSystem::onAutomation hears each.
struct AutomationEvent {
    enum class Kind : std::uint8_t { Click, Down, Up, Slider, Type, Stick, Release };
    Kind kind = Kind::Click;
    Object* target = nullptr;  // the control's object
    float x = 0.0f, y = 0.0f;  // Slider: the value in x; Stick: the deflection
    std::string_view text;     // Type
};
inline constexpr int kAutomationKinds = 7;

/// Does `e` again on its target; "" or why it could not.
std::string applyAutomation(const AutomationEvent& e);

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
/// Holds `j` at (x, y); (0, 0) lets it go.
std::string automationStick(Joystick& j, float x, float y);
/// Lets go of `j` (its axes back to 0).
std::string automationRelease(Joystick& j);
/// The text shown by the InputField or Text on `o` (tags removed), or nullopt.
std::optional<std::string> widgetText(const Object& o);

}  // namespace sky
