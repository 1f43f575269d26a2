/*
 * Turns a list of points into a one-way route and steps a walker along it. move() checks the
 * references, fills shortestPathNodes from the point nearest the walker to one end of the list,
 * and sets startMoving. onFrame() then steers toward closestNode, takes the next node when one is
 * reached, and heads for destination after the last. On arrival the indices return to 0 and the
 * GameManager's "EnterInCar" step is called.
 */
#include "game/objectives/MoveOnPoints.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "game/gameplay/GameManager.h"
#include "game/objectives/objective_rules.h"

namespace {
// The vehicle change's steps, called by name: they arrive with the car.
void callGameManager(std::string_view op) {
    // A missing manager or an unknown op name is passed over silently, so renaming a step there
    // ends the call without an error.
    if (GameManager* gm = GameManager::instance.get())
        if (const sky::OpInfo* info = sky::findOp(*gm, op)) info->call(*gm, {});
}
}  // namespace

bool MoveOnPoints::at(const sky::Object& point) const {
    const glm::vec3 w = target->transform().position();
    glm::vec3 p = point.transform().position();
    p.y = w.y;
    const glm::vec3 d = w - p;
    return glm::dot(d, d) < kAtPointSq;
}

void MoveOnPoints::move() {
    const int count = static_cast<int>(points.size());
    const bool complete = target && destination && count > 0 &&
                          std::all_of(points.begin(), points.end(), [](const auto& p) { return bool(p); });
    // Returns before any walk state is touched, so a walk already under way carries on.
    if (!complete) {
        objectives::contentErrorOnce(loggedBad_, object(), "the walk needs a walker, a destination and every point");
        return;
    }
    startMoving = false;
    closestNode = points[0];
    const glm::vec3 w = target->transform().position();
    for (int i = 0; i < count; ++i)
        if (glm::distance(w, points[i]->transform().position()) < glm::distance(w, closestNode->transform().position())) {
            closestNode = points[i];
            index = i;
        }
    index = std::clamp(index, 0, count - 1);
    // The route runs to the end with fewer points on the way: of 6 points, index 2 gives 2 < 4 and
    // the route 2, 1, 0; index 3 gives 3 < 3, which is false, and the route 3, 4, 5.
    shortestPathNodes.clear();
    if (index < count - index)
        for (int i = index; i >= 0; --i) shortestPathNodes.push_back(points[i]);
    else
        for (int i = index; i < count; ++i) shortestPathNodes.push_back(points[i]);
    listIndex = 0;
    startMoving = true;
    callGameManager("startWalkAnimation");
}

void MoveOnPoints::onFrame() {
    if (!startMoving || !target || !destination) return;
    const int count = static_cast<int>(shortestPathNodes.size());
    if (listIndex >= 0 && listIndex < count && shortestPathNodes[listIndex] && at(*shortestPathNodes[listIndex])) {
        if (listIndex < count - 1) closestNode = shortestPathNodes[++listIndex];
        else closestNode = destination;
    }
    // Tested every frame, not just after the last node, so a walker already standing at the
    // destination boards at once.
    if (at(*destination)) {
        index = listIndex = 0;
        startMoving = false;
        callGameManager("EnterInCar");
        return;
    }
    if (!closestNode) closestNode = destination;
    sky::Transform& walker = target->transform();
    const glm::vec3 w = walker.position();
    const glm::vec3 node = closestNode->transform().position();
    const glm::vec3 flat{node.x - w.x, 0.0f, node.z - w.z};
    // Straight above or below the node there is no horizontal direction to face, so the rotation
    // is kept.
    if (flat != glm::vec3(0.0f))
        walker.setRotation(sky::math::rotateTowards(walker.rotation(), sky::math::lookRotation(flat), kTurnPerFrame));
    walker.setPosition(sky::math::moveTowards(w, {node.x, w.y, node.z}, speed * world().time().deltaTime));
}

void MoveOnPoints::describe(sky::Describer& d) {
    SKY_REF(d, points);
    d.field("target", target);
    d.field("destination", destination);
    d.field("speed", speed);
    d.field("startMoving", startMoving);
    d.field("closestNode", closestNode);
    d.field("index", index);
    d.field("shortestPathNodes", shortestPathNodes);
    d.field("listIndex", listIndex);
    d.op("move", &MoveOnPoints::move);
}
