/*
 * Turns its object about the y axis by each frame's horizontal drag, unless a control holds the
 * pointer.
 */
#include "game/menus/TurnOnDrag.h"

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "game/cameras/camera_input.h"

void TurnOnDrag::onFrame() {
    sky::World& w = world();
    const sky::Input& in = w.input();
    // A drag on a control (a card's button, a slider) is the control's.
    if (cameras::pointerHeldByControl(w)) return;
    if (!in.pointerButton(cameras::kAxisPointer) && !cameras::touchLooking(w)) return;
    const float turn = in.axis("Mouse X") * degreesPerUnit;
    if (turn == 0.0f) return;
    const glm::vec3 e = transform().eulerAngles();
    // At 6 degrees per unit, an axis reading of 0.5 lowers the y angle by 3 degrees; x and z stay.
    transform().setRotation(sky::math::fromEuler({e.x, e.y - turn, e.z}));
}

void TurnOnDrag::describe(sky::Describer& d) { d.field("degreesPerUnit", degreesPerUnit); }
