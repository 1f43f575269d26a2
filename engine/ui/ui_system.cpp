/*
 * Turns the input layer's pointers into press, drag and click events on UI objects, and flattens
 * the live canvases into the draw list. That list also answers hit tests: it is rebuilt back to
 * front and searched from its end, so what is drawn last is hit first. A pointer's state is filled
 * by pressAt, advanced by moveTo and closed by releaseOver; scripted presses use the same press
 * and release steps. Handlers run in the middle of these steps and may press again, so beginFrame
 * works on copies of a state and looks it up again by id afterwards. Text editing follows the
 * pointers within beginFrame, while endFrame runs the focus navigation.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace sky {

UiSystem::UiSystem(World& world) : world_(world) {
    // Canvases that came to life before the system was added join now.
    for (Object* r : world_.roots())
        for (Canvas* c : r->getComponentsInChildren<Canvas>()) registerCanvas(*c);
}

UiSystem::~UiSystem() = default;

void UiSystem::registerCanvas(Canvas& c) {
    for (const auto& r : canvases_)
        if (r.get() == &c) return;
    canvases_.emplace_back(c);
}

// Drops references whose canvas has died along with the one asked for, so the list does not gather
// dead entries.
void UiSystem::unregisterCanvas(Canvas& c) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}

// Looks at strict ancestors only, and an ancestor's canvas counts even when that component is
// disabled. A canvas found to be nested is not a root; collect reaches it while walking the root
// above it.
bool UiSystem::hasCanvasAbove(const Object& o) const {
    for (const Object* p = o.parent(); p; p = p->parent())
        for (const auto& c : p->components())
            if (rolesOf(*c) & kCanvas) return true;
    return false;
}

// Returns a shared scratch list that the next call overwrites, so a caller must not keep the
// reference across calls. Canvases are filtered, given a sort key, ordered, then copied out as
// plain pointers.
const std::vector<Canvas*>& UiSystem::canvases() const {
    // Every frame: the scratch lists keep their capacity, so this allocates nothing once warm.
    std::size_t n = 0;
    for (const auto& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled() || hasCanvasAbove(c->object())) continue;
        // Only the first n entries belong to this call. The list never shrinks, so entries past n
        // are leftovers whose path buffers get reused.
        if (n == canvasOrder_.size()) canvasOrder_.emplace_back();
        auto& [path, canvas] = canvasOrder_[n++];
        path.clear();  // scene order: sibling indices from the root down
        for (const Object* p = &c->object(); p; p = p->parent()) path.push_back(p->siblingIndex());
        std::reverse(path.begin(), path.end());
        canvas = c;
    }
    // Paths compare element by element. With equal sortOrder, {0, 5} comes before {2}, because 0 <
    // 2 decides at the first level; a canvas with a higher sortOrder comes after both whatever its
    // path.
    const auto before = [](const auto& a, const auto& b) {
        if (a.second->sortOrder != b.second->sortOrder) return a.second->sortOrder < b.second->sortOrder;
        return a.first < b.first;
    };
    for (std::size_t i = 1; i < n; ++i)  // a stable insertion sort: a handful of canvases
        for (std::size_t j = i; j > 0 && before(canvasOrder_[j], canvasOrder_[j - 1]); --j)
            std::swap(canvasOrder_[j], canvasOrder_[j - 1]);
    canvasList_.clear();
    for (std::size_t i = 0; i < n; ++i) canvasList_.push_back(canvasOrder_[i].second);
    return canvasList_;
}

std::uint8_t UiSystem::rolesOf(const Component& c) const {
    const std::type_info* type = &typeid(c);
    // A small direct-mapped table by the type's address; a miss works the roles out again.
    auto& slot = roles_[(reinterpret_cast<std::uintptr_t>(type) >> 4) % roles_.size()];
    if (slot.first == type) return slot.second;
    // Bits add up along the class hierarchy: an Image is also a Graphic, so it gets 1 | 4 = 5. The
    // static_casts in collect rely on these bits.
    std::uint8_t r = 0;
    if (dynamic_cast<const Graphic*>(&c)) r |= kGraphic;
    if (dynamic_cast<const Selectable*>(&c)) r |= kSelectable;
    if (dynamic_cast<const Image*>(&c)) r |= kImage;
    if (dynamic_cast<const Text*>(&c)) r |= kText;
    if (dynamic_cast<const Canvas*>(&c)) r |= kCanvas;
    if (dynamic_cast<const RectTransform*>(&c)) r |= kRectTransform;
    slot = {type, r};
    return r;
}

// Appends an object's own graphics before its children's, so children are drawn over their parent.
// An inactive object drops its whole subtree, while a disabled graphic drops only itself.
void UiSystem::collect(const Object& o, const UiFrame& parent, const Canvas& canvas) {
    if (!o.activeInHierarchy()) return;
    const Canvas* canvasHere = nullptr;
    const RectTransform* rt = nullptr;
    // The frame needs the canvas and the rect transform wherever they stand among the components,
    // so they are found in a pass of their own. The first of each wins.
    for (const auto& comp : o.components()) {
        const std::uint8_t roles = rolesOf(*comp);
        if ((roles & kCanvas) && !canvasHere) canvasHere = static_cast<const Canvas*>(comp.get());
        if ((roles & kRectTransform) && !rt) rt = static_cast<const RectTransform*>(comp.get());
    }
    const UiFrame f = childFrame(parent, o, canvasHere, rt);
    const Rect rect = f.canvasRect();
    for (const auto& comp : o.components()) {
        const std::uint8_t roles = rolesOf(*comp);
        if (!(roles & kGraphic) || !comp->enabled()) continue;
        const auto* g = static_cast<const Graphic*>(comp.get());
        // The canvas recorded is the root that drawList started from, even for graphics under a
        // nested canvas.
        UiDrawItem item{g, &canvas, rect, g->color, nullptr};
        if (roles & kImage) item.image = static_cast<const Image*>(g);
        if (roles & kText) item.text = static_cast<const Text*>(g);
        // Only selectables on this same object are considered. Should several target the graphic,
        // their tints multiply and the last one is kept as the control.
        for (const auto& other : o.components()) {
            if (!(rolesOf(*other) & kSelectable)) continue;
            const auto* s = static_cast<const Selectable*>(other.get());
            if (s->enabled() && s->tintTarget() == g) {
                item.control = s;
                item.color *= s->tint();
            }
        }
        drawList_.push_back(item);
    }
    for (const auto& child : o.children()) collect(*child, f, canvas);
}

const std::vector<UiDrawItem>& UiSystem::drawList() {
    drawList_.clear();
    for (Canvas* c : canvases()) collect(c->object(), UiFrame{}, *c);
    return drawList_;
}

// Rebuilds the draw list, so a reference obtained from drawList() earlier shows the new contents
// afterwards. The point is converted through each item's own canvas. A raycast target need not
// handle events: a plain panel in front still hides the button behind it.
Object* UiSystem::hitTest(glm::vec2 screen) {
    const auto& items = drawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        if (it->rect.contains(it->canvas->screenToCanvas(screen))) return &it->graphic->object();
    }
    return nullptr;
}

// Climbs from the object to the nearest one, itself included, with a live target that wants this
// kind of event; that is how a press on a label reaches the button around it. An inactive object
// on the way ends the search.
Object* UiSystem::findHandler(Object* from, PointerEventKind kind) const {
    for (Object* o = from; o; o = o->parent()) {
        if (!o->activeInHierarchy()) return nullptr;
        for (const auto& comp : o->components())
            if (auto* t = dynamic_cast<PointerTarget*>(comp.get()); t && t->isActiveAndEnabled() && t->wants(kind)) return o;
    }
    return nullptr;
}

void UiSystem::send(Object* target, PointerEventKind kind, const PointerEventData& e) {
    if (!target || !target->activeInHierarchy()) return;
    // Every target on the object gets the event; handlers may add or remove components, so
    // the list is taken first and each target re-checked before its turn.
    std::vector<Ref<Component>> targets;
    for (const auto& comp : target->components())
        if (auto* t = dynamic_cast<PointerTarget*>(comp.get()); t && t->isActiveAndEnabled() && t->wants(kind))
            targets.emplace_back(*t);
    // A component destroyed by an earlier handler leaves a null reference, which the cast turns
    // into a skipped turn. Whether the target wants the event is not asked again.
    for (const auto& r : targets)
        if (auto* t = dynamic_cast<PointerTarget*>(r.get()); t && t->isActiveAndEnabled()) t->deliver(kind, e);
}

PointerEventData UiSystem::eventData(const PointerState& s) const {
    return PointerEventData{s.id, s.position, s.pressPosition, s.lastDelta, s.scripted};
}

// Decides who owns the pointer until release. The press goes to the nearest Down handler, or
// failing that the nearest Click handler; the drag handler is looked up separately and may be
// another object. A null hit leaves both empty, and such a pointer can still swing the camera.
void UiSystem::pressAt(PointerState& s, Object* hit) {
    s.pressPosition = s.position;
    s.lastDelta = {0.0f, 0.0f};
    s.rawPress = hit;
    s.eligibleForClick = true;
    s.dragging = false;
    Object* down = findHandler(hit, PointerEventKind::Down);
    Object* pressObj = down ? down : findHandler(hit, PointerEventKind::Click);
    // Touching anything but the field being typed into ends its edit.
    if (InputField* f = focused_.get(); f && (!pressObj || pressObj != &f->object())) f->endEdit();
    s.press = pressObj;
    s.drag = findHandler(hit, PointerEventKind::Drag);
    s.useDragThreshold = true;
    // One drag target on the object that declines the threshold turns it off for the whole object,
    // so the drag starts with the first movement.
    if (Object* d = s.drag.get())
        for (const auto& comp : d->components())
            if (auto* t = dynamic_cast<PointerTarget*>(comp.get()); t && t->wants(PointerEventKind::Drag) && !t->useDragThreshold())
                s.useDragThreshold = false;
    // Comes after the old field's edit has ended, so a Down handler that takes the text focus
    // keeps it. An object found only through Click gets no Down here but is still sent Up on
    // release.
    if (down) send(down, PointerEventKind::Down, eventData(s));
}

void UiSystem::moveTo(PointerState& s, glm::vec2 position) {
    s.lastDelta = position - s.position;
    s.position = position;
    Object* drag = s.drag.get();
    if (!drag) return;
    // Distance is measured from the press point, not from the last position, so slow movement adds
    // up. With a threshold of 10, a press at (100, 100) starts dragging at (106, 108), where the
    // length is exactly 10. That same move sends both BeginDrag and Drag.
    if (!s.dragging && (!s.useDragThreshold || glm::length(position - s.pressPosition) >= dragThreshold)) {
        s.dragging = true;
        send(drag, PointerEventKind::BeginDrag, eventData(s));
    }
    if (!s.dragging) return;
    // A drag that belongs to another object than the press (a list under a button) takes the
    // pointer over: the press is let go without a click.
    if (Object* p = s.press.get(); p && p != drag) {
        send(p, PointerEventKind::Up, eventData(s));
        s.press.reset();
        s.eligibleForClick = false;
    }
    send(drag, PointerEventKind::Drag, eventData(s));
}

// Sends Up, then Click, then EndDrag. Click needs the release point to resolve to the same handler
// that was pressed, so sliding off a button before lifting gives only Up. A cancelled pointer
// still gets Up and EndDrag, so handlers can leave their pressed or dragging state.
void UiSystem::releaseOver(PointerState& s, Object* over, bool cancelled) {
    const PointerEventData e = eventData(s);
    Object* press = s.press.get();
    if (press) send(press, PointerEventKind::Up, e);
    if (!cancelled && press && s.eligibleForClick && findHandler(over, PointerEventKind::Click) == press)
        send(press, PointerEventKind::Click, e);
    if (Object* d = s.drag.get(); d && s.dragging) send(d, PointerEventKind::EndDrag, e);
    s.press.reset();
    s.drag.reset();
    s.dragging = false;
}

// Must run before moveTo, while the stored position is still last frame's; afterwards the
// difference would be zero. Fingers pressed this frame are skipped because a state with their id
// would belong to an earlier press.
void UiSystem::touchLook(const std::vector<Pointer>& pointers) {
    glm::vec2 moved{0.0f};
    for (const Pointer& p : pointers) {
        if (!p.touch || p.pressed) continue;  // the mouse feeds the axes itself
        for (const PointerState& s : pointers_)
            if (!s.scripted && s.id == p.id && !holdsControl(s)) moved += p.position - s.position;
    }
    if (moved == glm::vec2(0.0f)) return;
    Input& in = world_.input();
    // Pixels become dp, then axis units: 30 pixels at 3 pixels per dp is 10 dp, which at 0.1 per
    // dp adds 1.0. The lower bound keeps a zero density from dividing by zero.
    const glm::vec2 look = moved / std::max(in.pixelsPerDp, 1e-3f) * touchLookPerDp;
    in.addAxisThisFrame("Mouse X", look.x);
    in.addAxisThisFrame("Mouse Y", look.y);
}

bool UiSystem::touchLooking() const {
    return std::any_of(pointers_.begin(), pointers_.end(), [&](const PointerState& s) { return s.touch && !holdsControl(s); });
}

void UiSystem::beginFrame() {
    // A copy, so the loops below walk one fixed list whatever the handlers do to the input.
    const std::vector<Pointer> pointers = world_.input().pointers();
    if (std::any_of(pointers.begin(), pointers.end(), [](const Pointer& p) { return p.pressed; })) navFocus_.reset();
    // Before the drag events: a drag handler (the showroom's) reads the axes as it turns.
    touchLook(pointers);
    // Fingers that vanished without a release (input reset, window lost) are cancelled, and so
    // are scripted holds whose object is gone (a scene reload).
    for (std::size_t i = 0; i < pointers_.size();) {
        PointerState& s = pointers_[i];
        const bool present = s.scripted ? static_cast<bool>(s.scriptedOn)
                                        : std::any_of(pointers.begin(), pointers.end(), [&](const Pointer& p) { return p.id == s.id; });
        if (present) { ++i; continue; }
        // The state leaves the list before its handlers run, so they no longer see the pointer as
        // held. The index stays put because the next state has moved into this place.
        PointerState gone = s;
        pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
        releaseOver(gone, nullptr, true);
    }
    for (const Pointer& p : pointers) {
        auto find = [&]() -> PointerState* {
            for (auto& s : pointers_)
                if (!s.scripted && s.id == p.id) return &s;
            return nullptr;
        };
        if (p.pressed) {
            if (PointerState* old = find()) {  // a down without its up: close the old press first
                PointerState gone = *old;
                std::erase_if(pointers_, [&](const PointerState& s) { return !s.scripted && s.id == p.id; });
                releaseOver(gone, nullptr, true);
            }
            PointerState s;
            s.id = p.id;
            s.touch = p.touch;
            s.position = p.position;
            pointers_.push_back(s);
            // Handlers run inside pressAt and may press again, so work on a copy and store it back.
            PointerState work = pointers_.back();
            pressAt(work, hitTest(p.position));
            if (PointerState* st = find()) *st = work;
        }
        // A pointer pressed this frame already has this position and skips the move. One that is
        // pressed and released within a single frame goes on to the release below and can still
        // click.
        if (PointerState* st = find(); st && st->position != p.position) {
            PointerState work = *st;
            moveTo(work, p.position);
            // Looked up again because a handler may have grown or shrunk the list, leaving the
            // earlier pointer dangling, or removed this state altogether.
            if (PointerState* again = find()) *again = work;
        }
        if (p.released || !p.down) {
            if (PointerState* st = find()) {
                PointerState work = *st;
                std::erase_if(pointers_, [&](const PointerState& s) { return !s.scripted && s.id == p.id; });
                releaseOver(work, hitTest(p.position), false);
            }
        }
    }
    editFocusedField();
}

// Runs after the pointers are routed, so a field focused by this frame's press already receives
// this frame's typed text.
void UiSystem::editFocusedField() {
    Input& in = world_.input();
    InputField* f = focused_.get();
    // Written every frame, so the request for text input is withdrawn once no field has the focus.
    in.textInputWanted = f != nullptr;
    if (!f) return;
    if (const Canvas* c = canvasOf(f->object())) {
        const Rect r = uiFrame(f->object()).canvasRect();
        const float k = c->scaleFactor();
        // Canvas units become pixels: at a scale of 2, a field at (10, 20) sized 200 by 40 is
        // reported as (20, 40, 400, 80).
        in.textInputRect = {r.min.x * k, r.min.y * k, r.size.x * k, r.size.y * k};
    }
    const bool extend = in.action("Shift");
    if (in.actionPressed("SelectAll")) f->selectAll();
    if (in.actionPressed("CaretLeft")) f->moveCaret(-1, extend);
    if (in.actionPressed("CaretRight")) f->moveCaret(1, extend);
    if (in.actionPressed("CaretHome")) f->moveCaretTo(0, extend);
    if (in.actionPressed("CaretEnd")) f->moveCaretTo(f->length(), extend);
    if (in.actionPressed("Backspace")) f->backspace();
    if (in.actionPressed("Delete")) f->deleteForward();
    if (!in.typed.empty()) f->insert(in.typed);
    // Kept last so that text typed in the same frame as Submit is inserted before the edit ends.
    if (in.actionPressed("Submit")) f->endEdit();
}

// After the frame's components, so the actions every input source set this frame are seen.
void UiSystem::endFrame() { navigationFrame(); }

// Either the press or the drag object is enough. Once a drag area takes over from a button, moveTo
// has cleared the press, so the pointer stops counting as held by a control.
bool UiSystem::holdsControl(const PointerState& s) const {
    for (const Ref<Object>* r : {&s.press, &s.drag})
        if (Object* o = r->get())
            for (const auto& comp : o->components())
                if (auto* t = dynamic_cast<PointerTarget*>(comp.get()); t && t->isActiveAndEnabled() && t->isControl()) return true;
    return false;
}

bool UiSystem::pointerHeldByControl(int pointerId) const {
    return std::any_of(pointers_.begin(), pointers_.end(), [&](const PointerState& s) { return s.id == pointerId && holdsControl(s); });
}

bool UiSystem::anyPointerHeldByControl() const {
    return std::any_of(pointers_.begin(), pointers_.end(), [&](const PointerState& s) { return holdsControl(s); });
}

// Fills why only when it refuses. The handler may sit on an ancestor, since findHandler climbs.
bool UiSystem::checkPressable(Object& o, std::string* why) const {
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (!o.activeInHierarchy()) return refuse(fmt::format("{} is inactive", o.path()));
    for (Selectable* s : o.getComponents<Selectable>())
        if (!s->usable(why)) return false;
    if (!findHandler(&o, PointerEventKind::Down) && !findHandler(&o, PointerEventKind::Click))
        return refuse(fmt::format("{} has nothing to press", o.path()));
    return true;
}

namespace {
glm::vec2 screenCenter(const Object& o) {
    const UiFrame f = uiFrame(o);
    return f.canvas ? f.canvas->canvasToScreen(f.canvasRect().center()) : glm::vec2(0.0f);
}
}  // namespace

// Hands the object straight to pressAt without a hit test, so graphics covering it do not block
// the click. The state is never stored in pointers_, so queries about held pointers do not see it,
// and without a move no drag begins.
bool UiSystem::click(Object& o, std::string* why) {
    if (!checkPressable(o, why)) return false;
    PointerState s;
    s.id = nextScriptedId_--;
    s.scripted = true;
    s.position = screenCenter(o);
    pressAt(s, &o);
    releaseOver(s, &o, false);
    return true;
}

bool UiSystem::pressDown(Object& o, std::string* why) {
    if (!checkPressable(o, why)) return false;
    for (const auto& s : pointers_)
        if (s.scripted && s.scriptedOn.get() == &o) {
            if (why) *why = fmt::format("{} is already held down", o.path());
            return false;
        }
    PointerState s;
    s.id = nextScriptedId_--;
    s.scripted = true;
    // Ties the hold to the object: release finds it by this reference, and beginFrame cancels the
    // hold once the object is gone.
    s.scriptedOn = &o;
    s.position = screenCenter(o);
    pressAt(s, &o);
    pointers_.push_back(s);
    return true;
}

bool UiSystem::release(Object& o, std::string* why) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const PointerState& s) { return s.scripted && s.scriptedOn.get() == &o; });
    if (it == pointers_.end()) {
        if (why) *why = fmt::format("{} is not held down", o.path());
        return false;
    }
    // Copied out before the erase invalidates the iterator, and erased before the handlers run so
    // they find the object no longer held.
    PointerState s = *it;
    pointers_.erase(it);
    releaseOver(s, &o, false);
    return true;
}

void UiSystem::setFocus(InputField* f) {
    // The old edit ends before the new field is stored, so anything it does to the focus is
    // overwritten below. A null f just ends the current edit and leaves no field focused.
    if (InputField* cur = focused_.get(); cur && cur != f) cur->endEdit();
    focused_ = f;
    if (f) navFocus_.reset();  // the keys are the field's now
}

void UiSystem::clearFocus(InputField* f) {
    // Only the current field can clear the focus, so a late call from a previous field does not
    // take it from its successor.
    if (focused_.get() == f) focused_.reset();
}

}  // namespace sky
