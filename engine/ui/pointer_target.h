#pragma once
// PointerTarget: a component that takes pointer events from the UI system (buttons, sliders, the
// joystick, PointerEvents). The UI system finds, from the graphic under the pointer upwards, the
// first object with a target that wants the event, and sends it to every such target there.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace sky {

enum class PointerEventKind : std::uint8_t { Down, Up, Click, BeginDrag, Drag, EndDrag };

/// Bit of a kind in PointerTarget::pointerMask().
constexpr unsigned pointerBit(PointerEventKind k) { return 1u << static_cast<unsigned>(k); }

/// What a pointer event carries. Positions in screen pixels, origin bottom-left.
struct PointerEventData {
    /// The pointer's id (fingers from the input layer; negative ids are scripted presses).
    int pointerId = 0;
    glm::vec2 position{0.0f};
    /// Where the pointer went down.
    glm::vec2 pressPosition{0.0f};
    /// Movement since the previous event of this pointer.
    glm::vec2 delta{0.0f};
    /// True for presses made by code or scripts rather than a finger.
    bool scripted = false;
};

/// Base of every component that wants pointer events. Events go only to targets that are enabled
/// and on an active object.
class PointerTarget : public Component {
public:
    /// Which PointerEventKind bits this target wants now.
    virtual unsigned pointerMask() const = 0;
    /// False lets drag events start at the first movement (sliders, joysticks).
    virtual bool useDragThreshold() const { return true; }
    /// True for controls that hold the pointer (the "pointer held by a UI control" query).
    virtual bool isControl() const { return true; }
    /// The arrow keys work this target as well (an on-screen stick, a car's pedals): while one is
    /// on screen they steer it, and only Tab moves the focus ring (set by content).
    bool arrowKeys = false;

    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onPointerUp(const PointerEventData&) {}
    virtual void onPointerClick(const PointerEventData&) {}
    virtual void onBeginDrag(const PointerEventData&) {}
    virtual void onDrag(const PointerEventData&) {}
    virtual void onEndDrag(const PointerEventData&) {}

    bool wants(PointerEventKind k) const { return (pointerMask() & pointerBit(k)) != 0; }
    /// Sends one event to this target's matching hook.
    void deliver(PointerEventKind k, const PointerEventData& e);
};

}  // namespace sky
