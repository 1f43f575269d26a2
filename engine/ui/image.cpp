/*
 * Hands four of the image's settings to the Describer by name.
 */
#include "engine/ui/image.h"

namespace sky {

void Image::describe(Describer& d) {
    d.field("sprite", sprite);
    d.field("color", color);
    d.field("fillAmount", fillAmount);
    d.field("raycastTarget", raycastTarget);
}

}  // namespace sky
