#pragma once
// The frame's input state, filled by the platform (desktop devices, or a script/bot headless) before
// the frame runs. Game code reads it; UI widgets consume pointers through the UI system.
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

/// One pointer (a finger, or the mouse with id 0), in screen pixels, origin bottom-left.
struct Pointer {
    int id = 0;
    glm::vec2 position{0.0f};
    bool down = false;          // held now
    bool pressed = false;       // went down this frame
    bool released = false;      // went up this frame
    bool touch = false;         // a finger on a touch screen (not the mouse)
};

class Input {
public:
    /// Named axis ("Mouse X", "Mouse Y", "Mouse ScrollWheel", "Horizontal", "Vertical"); 0 when unknown.
    float axis(std::string_view name) const;
    void setAxis(std::string_view name, float v);
    /// Adds to a named axis for this frame only (endFrame takes it off): motion that arrives as
    /// frame deltas from more than one source, as fingers swinging the camera beside the mouse.
    void addAxisThisFrame(std::string_view name, float v);
    /// Named button ("Fire1", "Jump"...), held now.
    bool button(std::string_view name) const;
    void setButton(std::string_view name, bool down) { buttons_[std::string(name)] = down; }
    /// Pointer button 0-2 held now (0 = left mouse or any finger).
    bool pointerButton(int index) const { return index >= 0 && index < 3 && pointerButtons_[index]; }
    void setPointerButton(int index, bool down) { if (index >= 0 && index < 3) pointerButtons_[index] = down; }

    /// Named action of the keyboard and gamepad bindings ("Engine", "Gear", "Brake", "AirBrakes",
    /// "Map", "Pause", "Camera", "Look"), held now; false for an unknown name. The HUD presses its
    /// own on-screen widgets from these, so game code reads one input path.
    bool action(std::string_view name) const;
    /// The action went down (or up) during this frame.
    bool actionPressed(std::string_view name) const;
    bool actionReleased(std::string_view name) const;
    /// Some action went down during this frame (a cheap test before asking for each).
    bool anyActionPressed() const { return anyPressed_; }
    /// Holds or releases an action (the platform's bindings call this); edges follow.
    void setAction(std::string_view name, bool down);

    /// Pointers this frame.
    const std::vector<Pointer>& pointers() const { return pointers_; }
    std::vector<Pointer>& pointers() { return pointers_; }
    /// Text typed during this frame (UTF-8; cleared by endFrame). Editing keys arrive as the
    /// actions "Backspace", "Delete" and "Submit".
    std::string typed;
    /// Set by the UI each frame: a field is being typed into (the platform then takes text and
    /// shows an on-screen keyboard on a touch device) and where it is on screen (x, y, width,
    /// height in pixels, origin bottom-left). Editing keys: the actions "CaretLeft",
    /// "CaretRight", "CaretHome", "CaretEnd" (held "Shift" extends the selection) and "SelectAll".
    bool textInputWanted = false;
    glm::vec4 textInputRect{0.0f};
    /// Screen size in pixels (the UI scales the 1280x720 reference canvas to it).
    glm::vec2 screenSize{1280.0f, 720.0f};
    /// Screen pixels per density-independent pixel (1 on an ordinary desktop display; 2 to 3.5 on
    /// phones), so touch targets can be held to a physical size.
    float pixelsPerDp = 1.0f;
    /// Screen edges a notch, rounded corners or a system bar covers, pixels: left, bottom, right, top.
    glm::vec4 safeAreaInsets{0.0f};

    /// Clears per-frame edges (pressed/released) and drops released pointers; call after a frame.
    void endFrame();

    /// Everything the platform fills, edges included, as bytes in `out` (replaced): a recording
    /// keeps one per frame. What the UI writes back (textInputWanted, textInputRect) is left out.
    void saveState(std::string& out) const;
    /// Puts a saved state back; false (and the input unchanged) when `bytes` is not one.
    bool loadState(std::string_view bytes);

private:
    struct ActionState {
        bool down = false, pressed = false, released = false;
    };
    std::map<std::string, ActionState, std::less<>> actions_;
    struct AxisState {
        float value = 0.0f, thisFrame = 0.0f;
    };
    std::map<std::string, AxisState, std::less<>> axes_;
    std::map<std::string, bool, std::less<>> buttons_;
    bool pointerButtons_[3] = {false, false, false};
    bool anyPressed_ = false;
    std::vector<Pointer> pointers_;
};

}  // namespace sky
