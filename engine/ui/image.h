#pragma once
// Image: a sprite (or a plain colour block when no sprite is set) filling its rect.
#include <string>

#include "engine/ui/graphic.h"

namespace sky {

class Image : public Graphic {
    SKY_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    /// Sprite handle the renderer resolves ("" draws a plain rectangle of `color`).
    std::string sprite;
    /// Simple stretches the sprite; Sliced keeps its border (rounded panels); Filled shows fillAmount.
    Type type = Type::Simple;
    /// How a Filled image grows from 0 to 1.
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Part shown when `type` is Filled, 0..1.
    float fillAmount = 1.0f;
    /// Keep the sprite's aspect ratio inside the rect.
    bool preserveAspect = false;
    /// Show only the disc inscribed in the rect (a round map showing a camera's texture).
    bool circular = false;

    void describe(Describer& d) override;
};

}  // namespace sky
