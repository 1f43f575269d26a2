// Focus moved by a game controller's D-pad between the buttons a finger could press now.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace sky {

namespace {

struct Candidate {
    Object* object;
    glm::vec2 center;  // screen pixels
};

bool isDescendant(const Object* o, const Object* of) {
    for (; o; o = o->parent())
        if (o == of) return true;
    return false;
}

}  // namespace

bool UiSystem::navigate(glm::vec2 dir) {
    // Buttons and toggles that are drawn, usable, and not covered at their centre (a panel over
    // the menu hides the menu's buttons from the focus as from a finger).
    std::vector<Candidate> all;
    for (const UiDrawItem& it : drawList()) {
        const Selectable* c = it.control;
        if (!c || !it.canvas || !c->usable() || (!dynamic_cast<const Button*>(c) && !dynamic_cast<const Toggle*>(c)))
            continue;
        Object* o = &const_cast<Selectable*>(c)->object();
        if (std::any_of(all.begin(), all.end(), [o](const Candidate& k) { return k.object == o; })) continue;
        const glm::vec2 center = it.rect.center() * it.canvas->scaleFactor();
        if (!isDescendant(hitTest(center), o)) continue;
        all.push_back({o, center});
    }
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

void UiSystem::navigationFrame() {
    Input& in = world_.input();
    if (Object* f = navFocus_.get(); f && !f->activeInHierarchy()) navFocus_.reset();
    const struct {
        const char* action;
        glm::vec2 dir;
    } moves[] = {{"NavUp", {0, 1}}, {"NavDown", {0, -1}}, {"NavLeft", {-1, 0}}, {"NavRight", {1, 0}}};
    for (const auto& m : moves)
        if (in.actionPressed(m.action)) navigate(m.dir);
    if (Object* f = navFocus_.get(); f && in.actionPressed("NavSubmit")) click(*f);
}

}  // namespace sky
