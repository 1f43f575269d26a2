/*
 * Builds a curve from the object's children or from given points, and tells subscribers when it
 * changes. Both routes meet in build, which stores the curve and feeds the debug line; rebuilt
 * then notifies.
 */
#include "platform/path/spline.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/line_renderer.h"

namespace sky {

// Builds without notifying; Refresh reuses it and adds the notification.
void Spline::onCreate() {
    std::vector<glm::vec3> controls;
    controls.reserve(object().childCount());
    for (const auto& c : object().children()) controls.push_back(c->transform().position());
    build(std::move(controls));
}

void Spline::Refresh() {
    onCreate();
    rebuilt();
}

void Spline::setControls(std::vector<glm::vec3> controls) {
    // The children are left alone, so a later Refresh replaces these points with theirs.
    build(std::move(controls));
    rebuilt();
}

void Spline::build(std::vector<glm::vec3> controls) {
    // closedLoop and samplesPerSegment are read only here, so changing them has no effect until
    // the next build.
    curve_ = SplineCurve(std::move(controls), closedLoop, samplesPerSegment);
    length_ = curve_.length();
    if (auto* line = getComponent<LineRenderer>()) line->setPositions(curve_.points());
}

void Spline::subscribe(const Lifetime& owner, std::function<void()> onChange) {
    listeners_.push_back({owner.token(), std::move(onChange)});
}

std::size_t Spline::listenerCount() const {
    // Expired entries stay in the list until the next rebuild, so they are filtered out of the
    // count.
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                  [](const Listener& l) { return !l.owner.expired(); }));
}

void Spline::rebuilt() {
    std::erase_if(listeners_, [](const Listener& l) { return l.owner.expired(); });
    // A listener may subscribe or be destroyed while it is told: work on a copy, checking each
    // owner again just before its call.
    const std::vector<Listener> now = listeners_;
    for (const Listener& l : now)
        if (!l.owner.expired()) l.onChange();
}

void Spline::describe(Describer& d) {
    d.field("closedLoop", closedLoop);
    d.field("samplesPerSegment", samplesPerSegment);
    d.field("length", length_);
    d.op("Refresh", &Spline::Refresh);
}

}  // namespace sky
