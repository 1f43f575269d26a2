#pragma once
// What a player sees this frame, gathered from what is drawn: the things on screen (objects with a
// drawing renderer inside the view camera's frustum, known by their look: the material they are
// painted with), the plane the view frames, the HUD's texts and controls, the minimap's markers
// and the guide line on the map. Hidden triggers, game fields and level numbers are not in it.
// The reader also carries the player's hands: taps and holds on the controls it last saw, the
// on-screen joystick and the throttle slider.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"

namespace sky {
class Object;
class Joystick;
class Slider;
class World;
}  // namespace sky

namespace app {

struct ScreenView {
    /// Something drawn in the 3D view.
    struct Thing {
        std::string look;          // the material it is painted with ("Ring", "Zone", ...)
        glm::vec3 position{0.0f};  // centre of its box, world metres
        glm::vec3 size{0.0f};      // its box, metres
        glm::vec3 facing{0.0f, 0.0f, 1.0f};  // the way its front points
    };
    /// A HUD or menu widget shown now: a text, or a control a finger can use.
    struct Widget {
        std::string path;  // its place on screen: the canvas path ("/canvasPlane/EngineButton")
        std::string text;  // a text widget's words (tags removed); empty for a control
        bool control = false;  // a button that can be pressed now
    };
    /// A minimap icon: its shape, and where it puts the thing: for one on the map's rim (far
    /// off), the rim's distance that way.
    struct Marker {
        std::string sprite;
        glm::vec3 position{0.0f};
        bool onRim = false;
    };

    double time = 0.0;  // game clock, seconds
    glm::vec3 eye{0.0f}, lookingAt{0.0f, 0.0f, 1.0f};  // the view camera
    /// The plane the view frames (the player's), when one is framed.
    std::optional<Thing> self;
    std::vector<Thing> things;
    std::vector<Widget> widgets;
    std::vector<Marker> markers;
    /// HUD readouts: speed as shown divided by its ×8 scale (m/s), height above the ground (m).
    std::optional<float> speed, altitude;
    /// A timed course's clock: the seconds it shows.
    std::optional<float> timer;
    /// The guide line's far end on the map (its height is the map's, not the target's).
    std::optional<glm::vec3> guideEnd;

    /// The first widget whose path ends with `suffix`, or null.
    const Widget* widget(std::string_view suffix) const;
    /// A shown text containing `words` (case as shown), or null.
    const Widget* saying(std::string_view words) const;
    /// The things painted with `look`.
    std::vector<const Thing*> seen(std::string_view look) const;
};

class ScreenReader {
public:
    explicit ScreenReader(sky::World& world) : world_(world) {}

    /// Builds this frame's view.
    const ScreenView& read();
    const ScreenView& view() const { return view_; }

    // The hands: each acts on a control of the last view and returns "" or why it could not.
    std::string tap(const ScreenView::Widget& w);
    std::string press(const ScreenView::Widget& w);
    std::string release(const ScreenView::Widget& w);
    /// The on-screen joystick held at (x, y), each -1..1; (0, 0) centres it.
    void stick(float x, float y);
    /// The throttle slider moved to `value` (0..1) when it is not there already.
    void throttle(float value);

private:
    sky::Object* objectOf(const ScreenView::Widget& w) const;

    sky::World& world_;
    ScreenView view_;
    std::vector<sky::Ref<sky::Object>> widgetObjects_;  // parallel to view_.widgets
    sky::Ref<sky::Slider> slider_;                     // the slider shown (the throttle)
    sky::Ref<sky::Joystick> stick_;                    // the on-screen stick shown
};

}  // namespace app
