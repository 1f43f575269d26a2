#pragma once
// Graphic: a UI component that draws something in its object's rect (Image, Text). Graphics are
// also what pointers hit: a pointer lands on the topmost enabled graphic marked raycastTarget.
#include "engine/core/component.h"
#include "engine/ui/color.h"

namespace sky {

class Graphic : public Component {
public:
    /// Tint (multiplied with a sprite or the text colour's own alpha).
    Color color{1.0f};
    /// False lets pointers pass through to what lies below.
    bool raycastTarget = true;
};

}  // namespace sky
