#pragma once
// UiSystem: the world's UI. Each frame it turns the input layer's pointers into widget events
// (several fingers at once, each by id), keeps the draw list the renderer walks, and offers the
// scripted presses the automation runner uses.
#include <array>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/ui/color.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"

namespace sky {

class World;
class Object;
class Canvas;
class Graphic;
class Selectable;
class InputField;
class Image;
class Text;
class Component;
struct AutomationEvent;

/// One graphic to draw, back to front.
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    /// Where it goes, canvas units (multiply by the canvas's scaleFactor() for pixels).
    Rect rect;
    /// The graphic's colour times the state tint of the control it belongs to.
    Color color{1.0f};
    /// The control whose target graphic this is (pressed / disabled look), or nullptr.
    const Selectable* control = nullptr;
    /// The graphic as what it is (one of them set, or neither for another kind of graphic).
    const Image* image = nullptr;
    const Text* text = nullptr;
};

class UiSystem : public WorldSystem {
public:
    /// Serves `world`; canvases already alive in it join at once.
    explicit UiSystem(World& world);
    ~UiSystem() override;

    /// Hears every control moved through the automation functions (engine/ui/ui_automation.h).
    std::function<void(const AutomationEvent&)> onAutomation;
    /// Played by every button press that has no clip of its own (none when unset).
    AudioClipPtr defaultClickClip;
    /// Screen pixels a pointer must move before a drag begins (for targets that use it).
    float dragThreshold = 10.0f;

    /// Root canvases in draw order (sort order, then scene order).
    const std::vector<Canvas*>& canvases() const;
    /// Every visible graphic in draw order; rebuilt on each call.
    const std::vector<UiDrawItem>& drawList();
    /// The object of the topmost raycast-target graphic at a screen point, or nullptr.
    Object* hitTest(glm::vec2 screen);
    /// True when a screen point lies on some raycast-target graphic.
    bool isOverUi(glm::vec2 screen) { return hitTest(screen) != nullptr; }
    /// True while pointer `pointerId` is held on a UI control (button, slider, toggle, input
    /// field, joystick); drag areas do not count.
    bool pointerHeldByControl(int pointerId) const;
    /// True while any pointer (or a scripted press) is held on a UI control.
    bool anyPointerHeldByControl() const;

    /// Fingers (touch pointers) that went down on no control — empty screen or a drag area —
    /// swing the camera as a mouse drag does: each frame their motion is added to the "Mouse X"
    /// and "Mouse Y" axes, this much per dp (the mouse gives 0.1 per pixel). Each finger counts
    /// alone, so a thumb on the joystick and a finger dragging elsewhere both work.
    float touchLookPerDp = 0.1f;
    /// True while such a finger is down.
    bool touchLooking() const;

    /// Scripted presses on an object, exactly as a finger would do them (events go to the
    /// object's press handler, which may sit on a parent). False with the reason in `why` when
    /// the object is inactive, its control disabled or not interactable, or it has nothing to
    /// press; release() also refuses when the object is not held down.
    bool click(Object& o, std::string* why = nullptr);
    bool pressDown(Object& o, std::string* why = nullptr);
    bool release(Object& o, std::string* why = nullptr);

    /// The input field being typed into, or nullptr.
    InputField* focusedField() const { return focused_.get(); }
    /// Makes `f` the field being typed into (ending another field's edit) / forgets it.
    void setFocus(InputField* f);
    void clearFocus(InputField* f);

    /// The control the keyboard or a game controller has focused (drawn with a focus ring), or
    /// nullptr: one focus for both, a finger or mouse press drops it. The actions that work it:
    ///   "NavUp", "NavDown", "NavLeft", "NavRight" (the D-pad): to the nearest usable button or
    ///     toggle in that direction that a finger could reach (nothing covers it);
    ///   "ArrowUp" ... "ArrowRight" (the arrow keys): the same, unless something on screen takes
    ///     the arrow keys (PointerTarget::arrowKeys: a stick, a car's pedals), which they then steer;
    ///   "NavNext", "NavPrevious" (Tab, Shift+Tab): to the next / previous control in reading order;
    ///   "NavSubmit" (A, Enter, Space): clicks the focused control;
    ///   "NavBack" (B, Esc): clicks the topmost reachable back button (Button::isBack).
    /// While a field is being typed into the keys are the field's and none of these act.
    Object* navigationFocus() const { return navFocus_.get(); }
    /// Moves the focus one step in screen direction `dir` (the first press picks the top-left
    /// control); false when no control lies that way.
    bool navigate(glm::vec2 dir);
    /// Moves the focus `step` controls on in reading order (rows top to bottom, each left to
    /// right), round from the end to the start; the first press picks the first (or the last).
    bool navigateInOrder(int step);
    /// Clicks the topmost reachable back button; false when there is none.
    bool navigateBack();
    /// Colour and width (reference pixels) of the focus ring.
    Color focusColor{1.0f, 0.85f, 0.2f, 1.0f};
    float focusWidth = 4.0f;

    void beginFrame() override;
    void endFrame() override;

    // ---- used by Canvas ----
    /// A canvas became active / inactive (repeats are ignored).
    void registerCanvas(Canvas& c);
    void unregisterCanvas(Canvas& c);

private:
    struct PointerState {
        int id = 0;
        bool scripted = false;
        Ref<Object> scriptedOn;  // the object a scripted press holds
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastDelta{0.0f};
        Ref<Object> rawPress;  // what the pointer landed on
        Ref<Object> press;     // receives up and click
        Ref<Object> drag;      // receives the drag stream
        bool dragging = false;
        bool eligibleForClick = false;
        bool useDragThreshold = true;
        bool touch = false;
    };

    PointerEventData eventData(const PointerState& s) const;
    void send(Object* target, PointerEventKind kind, const PointerEventData& e);
    Object* findHandler(Object* from, PointerEventKind kind) const;
    bool holdsControl(const PointerState& s) const;
    // Adds the motion of the fingers on no control to the pointer axes, before they are routed.
    void touchLook(const std::vector<Pointer>& pointers);
    void pressAt(PointerState& s, Object* hit);
    void moveTo(PointerState& s, glm::vec2 position);
    void releaseOver(PointerState& s, Object* over, bool cancelled);
    bool checkPressable(Object& o, std::string* why) const;
    void collect(const Object& o, const UiFrame& parent, const Canvas& canvas);
    // Feeds the frame's typed text and editing keys to the focused field.
    void editFocusedField();
    /// What a component's class is to the UI (bits below), found once per class: the draw list
    /// is collected every frame and a dynamic_cast for every component adds up.
    enum : std::uint8_t { kGraphic = 1, kSelectable = 2, kImage = 4, kText = 8, kCanvas = 16, kRectTransform = 32 };
    bool hasCanvasAbove(const Object& o) const;
    std::uint8_t rolesOf(const Component& c) const;

    World& world_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<PointerState> pointers_;
    std::vector<UiDrawItem> drawList_;
    void navigationFrame();
    mutable std::array<std::pair<const std::type_info*, std::uint8_t>, 128> roles_{};
    mutable std::vector<std::pair<std::vector<int>, Canvas*>> canvasOrder_;
    mutable std::vector<Canvas*> canvasList_;
    Ref<InputField> focused_;
    Ref<Object> navFocus_;
    int nextScriptedId_ = -1;
};

}  // namespace sky
