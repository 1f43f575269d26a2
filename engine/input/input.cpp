/*
 * Keeps named axes, buttons and actions in maps that gain an entry on the first write, so reading
 * an unknown name gives zero or false and adds nothing. Setters change this state during a frame;
 * endFrame then drops what lasts one frame and leaves held values alone. saveState and loadState
 * walk the same fields in the same order with no field tags, so a change to one needs the matching
 * change in the other.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/storage/byte_codec.h"

namespace sky {

// The sum is not clamped: a held 0.5 with 0.75 added this frame reads 1.25.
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

// Edges come from comparing with the stored state, so repeating the same value raises none. A tap
// that goes down and up within one frame ends with down false but both edges set, so actionPressed
// still reports it.
void Input::setAction(std::string_view name, bool down) {
    auto it = actions_.find(name);
    if (it == actions_.end()) it = actions_.emplace(std::string(name), ActionState{}).first;
    ActionState& a = it->second;
    if (down && !a.down) a.pressed = anyPressed_ = true;
    if (!down && a.down) a.released = true;
    a.down = down;
}

void Input::endFrame() {
    for (auto& [name, a] : actions_) a.pressed = a.released = false;
    anyPressed_ = false;
    for (auto& [name, a] : axes_) a.thisFrame = 0.0f;
    typed.clear();
    // Must run before the flags are cleared, since released marks what to drop. A pointer released
    // and down again in the same frame stays.
    std::erase_if(pointers_, [](const Pointer& p) { return p.released && !p.down; });
    for (auto& p : pointers_) p.pressed = p.released = false;
}

namespace {
constexpr std::size_t kMaxNames = 256, kMaxName = 64, kMaxPointers = 16, kMaxTyped = 4096;
void vec(ByteWriter& w, glm::vec2 v) {
    w.f32(v.x);
    w.f32(v.y);
}
glm::vec2 vec(ByteReader& r) {
    const float x = r.f32();
    return {x, r.f32()};
}
}  // namespace

void Input::saveState(std::string& out) const {
    ByteWriter w;
    // Takes over the caller's buffer so its storage can be reused when saving every frame; the old
    // contents are then cleared.
    w.bytes.swap(out);
    w.bytes.clear();
    w.varint(actions_.size());
    for (const auto& [name, a] : actions_) {
        w.str(name);
        // Bit 0 is down, bit 1 pressed, bit 2 released: an action that just went down and is still
        // held gives 1 + 2 = 3.
        w.u8(static_cast<std::uint8_t>(a.down | a.pressed << 1 | a.released << 2));
    }
    w.varint(axes_.size());
    for (const auto& [name, a] : axes_) {
        w.str(name);
        w.f32(a.value);
        w.f32(a.thisFrame);
    }
    w.varint(buttons_.size());
    for (const auto& [name, down] : buttons_) {
        w.str(name);
        w.u8(down);
    }
    // Bits 0 to 2 are the pointer buttons and bit 3 is anyPressed_, so button 0 held in a frame
    // with a press gives 9.
    w.u8(static_cast<std::uint8_t>(pointerButtons_[0] | pointerButtons_[1] << 1 | pointerButtons_[2] << 2 | anyPressed_ << 3));
    w.varint(pointers_.size());
    for (const Pointer& p : pointers_) {
        w.svarint(p.id);
        vec(w, p.position);
        w.u8(static_cast<std::uint8_t>(p.down | p.pressed << 1 | p.released << 2 | p.touch << 3));
    }
    w.str(typed);
    vec(w, screenSize);
    w.f32(pixelsPerDp);
    vec(w, {safeAreaInsets.x, safeAreaInsets.y});
    vec(w, {safeAreaInsets.z, safeAreaInsets.w});
    out.swap(w.bytes);
}

bool Input::loadState(std::string_view bytes) {
    ByteReader r(bytes);
    // Filled separately, so a failed read leaves this object untouched.
    Input in;
    for (std::uint64_t i = 0, n = r.count(kMaxNames); i < n && r.ok(); ++i) {
        std::string name = r.str(kMaxName);
        const std::uint8_t f = r.u8();
        in.actions_[std::move(name)] = ActionState{(f & 1) != 0, (f & 2) != 0, (f & 4) != 0};
    }
    for (std::uint64_t i = 0, n = r.count(kMaxNames); i < n && r.ok(); ++i) {
        std::string name = r.str(kMaxName);
        const float v = r.f32();
        in.axes_[std::move(name)] = AxisState{v, r.f32()};
    }
    for (std::uint64_t i = 0, n = r.count(kMaxNames); i < n && r.ok(); ++i) {
        std::string name = r.str(kMaxName);
        in.buttons_[std::move(name)] = r.u8() != 0;
    }
    const std::uint8_t pb = r.u8();
    for (int i = 0; i < 3; ++i) in.pointerButtons_[i] = (pb >> i & 1) != 0;
    in.anyPressed_ = (pb & 8) != 0;
    for (std::uint64_t i = 0, n = r.count(kMaxPointers); i < n && r.ok(); ++i) {
        Pointer p;
        p.id = static_cast<int>(r.svarint());
        p.position = vec(r);
        const std::uint8_t f = r.u8();
        p.down = f & 1, p.pressed = f & 2, p.released = f & 4, p.touch = f & 8;
        in.pointers_.push_back(p);
    }
    in.typed = r.str(kMaxTyped);
    in.screenSize = vec(r);
    in.pixelsPerDp = r.f32();
    const glm::vec2 lb = vec(r), rt = vec(r);
    in.safeAreaInsets = {lb.x, lb.y, rt.x, rt.y};
    // Leftover bytes count as failure too.
    if (!r.ok() || !r.atEnd()) return false;
    // These two are not in the bytes, so they are carried over before the assignment replaces
    // every field.
    in.textInputWanted = textInputWanted;
    in.textInputRect = textInputRect;
    *this = std::move(in);
    return true;
}

}  // namespace sky
