#include "engine/input/input.h"

#include <algorithm>

namespace sky {

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

bool Input::button(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second;
}

void Input::endFrame() {
    std::erase_if(pointers_, [](const Pointer& p) { return p.released && !p.down; });
    for (auto& p : pointers_) p.pressed = p.released = false;
}

}  // namespace sky
