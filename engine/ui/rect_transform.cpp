/*
 * Resolves anchored rectangles into canvas space. uiFrame() climbs to the nearest canvas or the
 * root, then childFrame() applies each object's anchors, pivot and scale on the way down. Nothing
 * is cached here, so every query reflects the current transforms.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace sky {

// With both anchors on one point the anchored span is zero, so sizeDelta is the size itself.
void RectTransform::place(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset, glm::vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = offset;
    pivot = pivotAt;
}

void RectTransform::stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // An inset of 10 in a 200 wide parent leaves 180. The pivot is kept, and the margins come out
    // equal when it is centred.
    sizeDelta = glm::vec2(-2.0f * inset);
    anchoredPosition = {0, 0};
}

Rect RectTransform::rect() const { return uiFrame(object()).canvasRect(); }
glm::vec2 RectTransform::size() const { return uiFrame(object()).local.size; }
Canvas* RectTransform::canvas() const { return canvasOf(object()); }

void RectTransform::describe(Describer& d) {
    d.field("anchorMin", anchorMin);
    d.field("anchorMax", anchorMax);
    d.field("pivot", pivot);
    d.field("sizeDelta", sizeDelta);
    d.field("anchoredPosition", anchoredPosition);
}

Rect UiFrame::canvasRect() const {
    const glm::vec2 a = offset + scale * local.min;
    const glm::vec2 b = offset + scale * local.max();
    // A negative scale swaps the corners, hence the minimum and the absolute size.
    return {glm::min(a, b), glm::abs(b - a)};
}

glm::vec2 UiFrame::toLocal(glm::vec2 p) const {
    // A tiny divisor stands in for a zero scale to avoid dividing by zero.
    const glm::vec2 s{scale.x == 0 ? 1e-9f : scale.x, scale.y == 0 ? 1e-9f : scale.y};
    return (p - offset) / s;
}

UiFrame childFrame(const UiFrame& f, const Object& o) {
    return childFrame(f, o, o.getComponent<Canvas>(), o.getComponent<RectTransform>());
}

UiFrame childFrame(const UiFrame& f, const Object& o, const Canvas* c, const RectTransform* rt) {
    if (c) return {c, c->layoutRect(), {0, 0}, {1, 1}};
    // Objects without a RectTransform pass the parent's frame through unchanged.
    if (!f.canvas || !rt) return f;
    const Rect& pr = f.local;
    const glm::vec2 lo = pr.min + rt->anchorMin * pr.size;
    const glm::vec2 hi = pr.min + rt->anchorMax * pr.size;
    const glm::vec2 size = (hi - lo) + rt->sizeDelta;
    const glm::vec3 lp = o.transform().localPosition();
    const glm::vec3 ls = o.transform().localScale();
    const glm::vec2 pivotPos = lo + (hi - lo) * rt->pivot + rt->anchoredPosition + glm::vec2(lp.x, lp.y);
    UiFrame out;
    out.canvas = f.canvas;
    // Local space has its origin at the pivot. Centre anchors in a 200 wide parent, sizeDelta 50
    // and pivot 0.5 give a pivot at 100 and a local span of -25 to 25, so 75 to 125 in the parent.
    out.local = Rect{-rt->pivot * size, size};
    out.offset = f.offset + f.scale * pivotPos;
    out.scale = f.scale * glm::vec2(ls.x, ls.y);
    return out;
}

UiFrame uiFrame(const Object& o) {
    if (o.getComponent<Canvas>() || !o.parent()) return childFrame(UiFrame{}, o);
    return childFrame(uiFrame(*o.parent()), o);
}

Canvas* canvasOf(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>()) return c;
    return nullptr;
}

glm::vec2 screenToCanvas(const Object& o, glm::vec2 screen) {
    const Canvas* c = canvasOf(o);
    return c ? c->screenToCanvas(screen) : screen;
}

}  // namespace sky
