/*
 * Flattens the waypoint hierarchy depth first, each parent before its children: A with children B
 * and C, followed by D, gives A, B, C, D.
 */
#include "game/objectives/EditorPath.h"

namespace {
void collect(const sky::Object& o, std::vector<sky::Ref<sky::Object>>& out) {
    for (const auto& c : o.children()) {
        out.emplace_back(c.get());
        collect(*c, out);
    }
}
}  // namespace

void EditorPath::collectPoints() {
    theArray.clear();
    collect(object(), theArray);
    path_objs = theArray;
}

void EditorPath::describe(sky::Describer& d) {
    SKY_REF(d, path_objs);
    d.field("rayColor", rayColor);
}
