/*
 * Keeps input under names that setters create on first use and readers only look up, so an unknown
 * name reads as 0 or false. Held values persist between frames, while edges, one-frame axis motion
 * and typed text last until endFrame.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace sky {

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second.value + it->second.thisFrame;
}

void Input::setAxis(std::string_view name, float v) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), AxisState{}).first;
    it->second.value = v;
}

void Input::addAxisThisFrame(std::string_view name, float v) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), AxisState{}).first;
    // Sums on top of the held value: with 0.5 set, adding 0.2 and 0.1 reads as 0.8 until endFrame,
    // then 0.5 again.
    it->second.thisFrame += v;
}

bool Input::button(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second;
}

bool Input::action(std::string_view name) const {
    auto it = actions_.find(name);
    return it != actions_.end() && it->second.down;
}

bool Input::actionPressed(std::string_view name) const {
    auto it = actions_.find(name);
    return it != actions_.end() && it->second.pressed;
}

bool Input::actionReleased(std::string_view name) const {
    auto it = actions_.find(name);
    return it != actions_.end() && it->second.released;
}

void Input::setAction(std::string_view name, bool down) {
    auto it = actions_.find(name);
    if (it == actions_.end()) it = actions_.emplace(std::string(name), ActionState{}).first;
    ActionState& a = it->second;
    // Only a change makes an edge, so repeating down presses once; down then up within one frame
    // leaves both edges set.
    if (down && !a.down) a.pressed = anyPressed_ = true;
    if (!down && a.down) a.released = true;
    a.down = down;
}

void Input::endFrame() {
    for (auto& [name, a] : actions_) a.pressed = a.released = false;
    anyPressed_ = false;
    for (auto& [name, a] : axes_) a.thisFrame = 0.0f;
    typed.clear();
    // Must come before the flags are cleared below, as released marks which pointers to drop.
    std::erase_if(pointers_, [](const Pointer& p) { return p.released && !p.down; });
    for (auto& p : pointers_) p.pressed = p.released = false;
}

}  // namespace sky
