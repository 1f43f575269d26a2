// The focus the keyboard and a game controller's D-pad move between the buttons a finger could
// press now, and what they press with it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace sky {

namespace {

struct Candidate {
    Object* object;
    glm::vec2 center;  // screen pixels
    float height;      // screen pixels
    bool back;         // a back button
};

bool isDescendant(const Object* o, const Object* of) {
    for (; o; o = o->parent())
        if (o == of) return true;
    return false;
}

// Buttons and toggles that are drawn, usable, and not covered at their centre (a panel over the
// menu hides the menu's buttons from the focus as from a finger), back to front.
std::vector<Candidate> reachableControls(UiSystem& ui) {
    std::vector<Candidate> all;
    const std::vector<UiDrawItem> items = ui.drawList();  // a copy: each hit test collects the list again
    for (const UiDrawItem& it : items) {
        const Selectable* c = it.control;
        if (!c || !it.canvas || !c->usable()) continue;
        const auto* button = dynamic_cast<const Button*>(c);
        if (!button && !dynamic_cast<const Toggle*>(c)) continue;
        Object* o = &const_cast<Selectable*>(c)->object();
        if (std::any_of(all.begin(), all.end(), [o](const Candidate& k) { return k.object == o; })) continue;
        const float k = it.canvas->scaleFactor();
        const glm::vec2 center = it.rect.center() * k;
        if (!isDescendant(ui.hitTest(center), o)) continue;
        all.push_back({o, center, it.rect.size.y * k, button && button->isBack});
    }
    return all;
}

// True when a target the arrow keys work (a stick, a car's pedals) is on screen and reachable.
bool arrowKeysTaken(UiSystem& ui) {
    const std::vector<UiDrawItem> items = ui.drawList();  // a copy: each hit test collects the list again
    for (const UiDrawItem& it : items) {
        if (!it.canvas || !it.graphic->raycastTarget) continue;
        Object& o = const_cast<Object&>(it.graphic->object());
        const bool takes = std::any_of(o.components().begin(), o.components().end(), [](const auto& c) {
            const auto* t = dynamic_cast<const PointerTarget*>(c.get());
            return t && t->arrowKeys && t->isActiveAndEnabled();
        });
        if (takes && isDescendant(ui.hitTest(it.rect.center() * it.canvas->scaleFactor()), &o)) return true;
    }
    return false;
}

// Reading order: top to bottom, and left to right within a row (centres within half a control's
// height of the row's first).
void sortInReadingOrder(std::vector<Candidate>& all) {
    std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) { return a.center.y > b.center.y; });
    for (std::size_t row = 0; row < all.size();) {
        std::size_t end = row + 1;
        while (end < all.size() &&
               all[row].center.y - all[end].center.y <= 0.5f * std::min(all[row].height, all[end].height))
            ++end;
        std::stable_sort(all.begin() + std::ptrdiff_t(row), all.begin() + std::ptrdiff_t(end),
                         [](const Candidate& a, const Candidate& b) { return a.center.x < b.center.x; });
        row = end;
    }
}

}  // namespace

bool UiSystem::navigate(glm::vec2 dir) {
    const std::vector<Candidate> all = reachableControls(*this);
    if (all.empty()) return false;
    const auto from = std::find_if(all.begin(), all.end(), [&](const Candidate& k) { return k.object == navFocus_.get(); });
    if (from == all.end()) {
        // First press: the top-left control (screen y grows upward).
        navFocus_ = std::min_element(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
                        return a.center.x - a.center.y < b.center.x - b.center.y;
                    })->object;
        return true;
    }
    const glm::vec2 d = glm::normalize(dir);
    Object* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& k : all) {
        const glm::vec2 off = k.center - from->center;
        const float along = glm::dot(off, d);
        if (along <= 1.0f) continue;
        // Straight ahead beats off to the side.
        const float score = along + 2.0f * std::abs(off.x * d.y - off.y * d.x);
        if (score < bestScore) bestScore = score, best = k.object;
    }
    if (!best) return false;
    navFocus_ = best;
    return true;
}

bool UiSystem::navigateInOrder(int step) {
    std::vector<Candidate> all = reachableControls(*this);
    if (all.empty() || step == 0) return false;
    sortInReadingOrder(all);
    const auto n = std::ptrdiff_t(all.size());
    const auto from = std::find_if(all.begin(), all.end(), [&](const Candidate& k) { return k.object == navFocus_.get(); });
    const std::ptrdiff_t at = from == all.end() ? (step > 0 ? -1 : n) : from - all.begin();
    navFocus_ = all[std::size_t(((at + step) % n + n) % n)].object;
    return true;
}

bool UiSystem::navigateBack() {
    const std::vector<Candidate> all = reachableControls(*this);
    const auto top = std::find_if(all.rbegin(), all.rend(), [](const Candidate& k) { return k.back; });
    return top != all.rend() && click(*top->object);
}

void UiSystem::navigationFrame() {
    Input& in = world_.input();
    if (Object* f = navFocus_.get(); f && !f->activeInHierarchy()) navFocus_.reset();
    if (!in.anyActionPressed() || focused_) return;  // a field being typed into has the keys
    const struct {
        const char* action;
        glm::vec2 dir;
        bool arrowKey;
    } moves[] = {{"NavUp", {0, 1}, false},   {"NavDown", {0, -1}, false},  {"NavLeft", {-1, 0}, false},
                 {"NavRight", {1, 0}, false}, {"ArrowUp", {0, 1}, true},    {"ArrowDown", {0, -1}, true},
                 {"ArrowLeft", {-1, 0}, true}, {"ArrowRight", {1, 0}, true}};
    for (const auto& m : moves)
        if (in.actionPressed(m.action) && !(m.arrowKey && arrowKeysTaken(*this))) navigate(m.dir);
    if (in.actionPressed("NavNext")) navigateInOrder(1);
    if (in.actionPressed("NavPrevious")) navigateInOrder(-1);
    if (Object* f = navFocus_.get(); f && in.actionPressed("NavSubmit")) click(*f);
    if (in.actionPressed("NavBack")) navigateBack();
}

}  // namespace sky
