#pragma once
// The player's own settings: stick response, inverted pitch, dead zone, left-handed layout, HUD
// scale, flight camera, the three volumes and the graphics quality. Each is one row of `settings` (set in content: its
// preference key, range and default) kept in a key of its own under "Settings.", saved the moment
// it changes and applied at once. A stored value that is not a whole number in the row's range
// reads as the default, said in one log line.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace sky {
class Button;
class Canvas;
class Joystick;
class RectTransform;
class Slider;
class Text;
class Toggle;
}  // namespace sky
class ChaseCamSwitch;

class PlayerSettings : public sky::Component {
    SKY_COMPONENT(PlayerSettings)
public:
    static inline sky::Ref<PlayerSettings> instance;

    /// The keys the rows use (every one starts with "Settings.").
    static constexpr std::string_view kStickCurve = "Settings.StickCurve";        // 0..100 % of the softest curve
    static constexpr std::string_view kInvertPitch = "Settings.InvertPitch";      // 0 / 1
    static constexpr std::string_view kDeadZone = "Settings.DeadZone";            // % of the stick's travel
    static constexpr std::string_view kLeftHanded = "Settings.LeftHanded";        // 0 / 1
    static constexpr std::string_view kHudScale = "Settings.HudScale";            // % of the HUD's size
    static constexpr std::string_view kCamera = "Settings.Camera";                // 0 orbit, 1 chase
    static constexpr std::string_view kMasterVolume = "Settings.MasterVolume";    // %
    static constexpr std::string_view kMusicVolume = "Settings.MusicVolume";      // %
    static constexpr std::string_view kEffectsVolume = "Settings.EffectsVolume";  // %
    static constexpr std::string_view kVoicesVolume = "Settings.VoicesVolume";    // %
    static constexpr std::string_view kGraphics = "Settings.Graphics";            // 0 auto, 1 low, 2 high
    static constexpr std::string_view kGhost = "Settings.Ghost";                  // 0 / 1: race the best run's ghost

    /// One setting and the panel's widgets that show it.
    struct Setting {
        std::string key;
        int defaultValue = 0;
        int minValue = 0;
        int maxValue = 1;
        int value = 0;                  // what applies now
        sky::Ref<sky::Slider> slider;   // a slider row, or
        sky::Ref<sky::Toggle> toggle;   // a switch row
        sky::Ref<sky::Text> readout;    // the value shown ("On" / "Off" for a switch)
        std::string unit = "%";         // appended to a slider's readout
        sky::Ref<sky::Button> stepper;  // or a button stepping through named values
        std::vector<std::string> choices;  // named steps: the readout is its value's name
    };
    std::vector<Setting> settings;

    /// What the settings apply to (set in content).
    sky::Ref<sky::Joystick> stick;                        // the on-screen joystick
    std::vector<sky::Ref<sky::RectTransform>> handed;     // HUD widgets mirrored for a left hand
    std::vector<sky::Ref<sky::RectTransform>> scaled;     // HUD controls sized by the HUD scale
    std::vector<sky::Ref<sky::RectTransform>> widened;    // grown across only (a slider keeps its travel)
    std::vector<sky::Ref<sky::RectTransform>> carried;    // moved with the scaled controls, keeping their size
    sky::Ref<ChaseCamSwitch> camera;                      // the flight camera's chooser
    /// The HUD's canvas and the room its scale needs (canvas units of laid-out height): at or under
    /// `hudBaseHeight` the HUD keeps its own size, from `hudFullHeight` on the chosen scale applies
    /// whole, in between in part, so a large HUD grows only as far as a small screen has room.
    sky::Ref<sky::Canvas> hudCanvas;
    float hudBaseHeight = 0.0f;
    float hudFullHeight = 0.0f;
    /// The same across (laid-out width): the room the HUD's bottom row needs to grow (0: none).
    float hudBaseWidth = 0.0f;
    float hudFullWidth = 0.0f;
    /// Where HUD widgets stand while the HUD's canvas is taller than wide (a portrait window or
    /// phone), in place of where content built them; the HUD scale and the left hand apply to
    /// these as to the built ones.
    struct PortraitPlace {
        sky::Ref<sky::RectTransform> rect;
        glm::vec2 anchor, pivot, position, size;
    };
    std::vector<PortraitPlace> portrait;
    /// The softest response curve (exponent) at StickCurve 100; 1 is linear.
    float maxCurveExponent = 3.0f;

    /// The value of the row with `key`; 0 for an unknown key.
    int value(std::string_view key) const;
    /// Sets row `index` (clamped to its range), saves it at once and applies it; an index out of
    /// range is one log line.
    void SetValue(int index, int value);
    /// Every row back to its default (saved and applied).
    void ResetToDefaults();
    /// The player switched the flight camera elsewhere (the HUD's camera button, the pause
    /// panel's): the camera setting follows and is saved.
    void CameraSwitched();
    /// Pushes every value into what it drives and into the panel's widgets.
    void Apply();
    /// The HUD scale that applies on this screen now (the setting, as far as there is room).
    float hudScale() const;
    /// The HUD's canvas is laid out taller than wide.
    bool portraitNow() const;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;
    void describe(sky::Describer& d) override;

private:
    // A HUD widget's placement as content made it; the layout settings transform it from here,
    // about the widget's own anchors (so a corner widget stays in its corner).
    struct Placement {
        sky::Ref<sky::RectTransform> rect;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        bool handed = false, scaled = false, widened = false, carried = false;
        int upright = -1;  // its entry in `portrait`, if it has one
    };
    void load();
    void save(const Setting& s);
    void showOnPanel(const Setting& s);
    void layOut();
    Setting* find(std::string_view key);
    std::vector<Placement> layout_;
    float laidOutScale_ = 0.0f;
    bool laidOutPortrait_ = false;
};
