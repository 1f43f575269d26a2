/*
 * Builds the objects a level's objectives are made of: rings and ring courses, the finish, stars,
 * flight paths, escort and landing planes, and walking passengers. Templates only record how to
 * build an object, and the build functions place instances or plain objects in the world under a
 * given parent. Ring, star and passenger meshes come from the shared mesh cache, while each
 * instance gets a material of its own. The plane builders depend on one convention: the root holds
 * a fixed roll along its path and its direct children are turned back by the same amount. A path's
 * children are its control points, so a path has to be built before the jet that starts on it.
 */
#include "content/objectives/objective_templates.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include "content/audio/mix_tuning.h"
#include "content/meshes/shared_mesh.h"
#include "content/planes/planes.h"
#include "content/planes/plane_shapes.h"
#include "engine/animation/animator.h"
#include "engine/math/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "game/objectives/CheckPoint.h"
#include "game/objectives/DistanceChecker.h"
#include "game/objectives/EditorPath.h"
#include "game/objectives/MovePathScript.h"
#include "game/objectives/PathFollower.h"
#include "game/objectives/StarCollect.h"
#include "platform/path/spline.h"

namespace content {

namespace {

constexpr glm::vec4 kStoryRing{1.0f, 0.55f, 0.1f, 1.0f};
constexpr glm::vec4 kQuickRing{0.2f, 0.8f, 1.0f, 1.0f};
constexpr glm::vec4 kTimeRing{0.3f, 1.0f, 0.35f, 1.0f};
constexpr glm::vec4 kStarGold{1.0f, 0.82f, 0.15f, 1.0f};

// Makes a new material on each call, so a change to one ring or star leaves the others alone. The
// emission is the colour times 0.6, alpha included: gold (1, 0.82, 0.15) emits about (0.6, 0.49,
// 0.09).
sky::MaterialPtr glowing(const std::string& name, glm::vec4 colour) {
    auto m = std::make_shared<sky::Material>(name, colour, sky::ShaderKind::Unlit);
    m->emission = colour * 0.6f;
    return m;
}

// A ring of boxes around +z, in the xy plane.
sky::MeshPtr ringMesh(glm::vec4 colour) {
    const ObjectiveLooks& l = kObjectiveLooks;
    constexpr int kSegments = 20;
    // Neighbouring box centres are 18 degrees apart, so the distance between them is 2 * radius *
    // sin(9 degrees). The extra 0.2 makes the boxes overlap and closes the gaps on the outer side
    // of each joint. With a radius of 10 that is about 3.13 + 0.2 = 3.33.
    const float chord = 2.0f * l.ringRadius * std::sin(glm::pi<float>() / kSegments) + 0.2f;
    std::vector<sky::MeshPtr> parts;
    for (int i = 0; i < kSegments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
        const glm::vec3 at{l.ringRadius * std::cos(a), l.ringRadius * std::sin(a), 0.0f};
        // The long side is y, which is the tangent at angle 0. Rolling the box by the same angle
        // that placed it keeps it tangent all the way round.
        parts.push_back(shapes::box("RingPart", {l.ringTube, chord, l.ringTube}, at, colour, {0.0f, 0.0f, glm::degrees(a)}));
    }
    return shapes::weld("Ring", parts);
}

// Ten points 36 degrees apart, starting at the top: even ones are tips at the full radius, odd
// ones notches at 0.45 of it. The order runs anticlockwise in the xy plane.
sky::MeshPtr starMesh() {
    std::vector<glm::vec2> outline;
    const float r = kObjectiveLooks.starRadius;
    for (int i = 0; i < 10; ++i) {
        const float a = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / 5.0f;
        const float k = i % 2 == 0 ? r : r * 0.45f;
        outline.emplace_back(k * std::cos(a), k * std::sin(a));
    }
    return sky::meshes::extrude(outline, 0.6f, kStarGold);
}

// The origin is between the feet: the legs are 0.85 high and centred at 0.43, and the body starts
// where they end, at about 0.855. A passenger can therefore be placed straight at a ground point.
sky::MeshPtr passengerMesh() {
    const glm::vec4 coat{0.25f, 0.3f, 0.45f, 1.0f}, skin{0.95f, 0.78f, 0.62f, 1.0f};
    using shapes::box;
    return shapes::weld("Passenger", {box("Legs", {0.35f, 0.85f, 0.22f}, {0, 0.43f, 0}, {0.2f, 0.2f, 0.22f, 1.0f}),
                                      box("Body", {0.48f, 0.65f, 0.28f}, {0, 1.18f, 0}, coat),
                                      shapes::blob("Head", glm::vec3(0.14f), {0, 1.68f, 0}, skin),
                                      box("Case", {0.1f, 0.3f, 0.4f}, {0.32f, 0.7f, 0}, {0.4f, 0.25f, 0.1f, 1.0f})});
}

}  // namespace

// `last` matters for story rings alone, where it picks the name and is handed to CheckPoint. The
// other kinds carry no script and are told apart by their tag, so the tags must match what the
// code that handles the trigger looks for.
sky::Template ringTemplate(RingKind kind, bool last) {
    const char* name = kind == RingKind::Story ? (last ? "LastRing" : "Ring") : kind == RingKind::Quick ? "QuickRing" : "TimeRing";
    return sky::makeTemplate(name, [kind, last](sky::Object& root) {
        const ObjectiveLooks& l = kObjectiveLooks;
        const glm::vec4 colour = kind == RingKind::Story ? kStoryRing : kind == RingKind::Quick ? kQuickRing : kTimeRing;
        root.addComponent<sky::MeshRenderer>(sharedMesh(&ringMesh, colour), glowing("Ring", colour));
        // The trigger's half side is ringRadius - ringTube. The tube's inner face lies at
        // ringRadius - ringTube / 2, so the sides of the square stay inside the tube.
        const float opening = 2.0f * (l.ringRadius - l.ringTube);
        root.addComponent<sky::BoxCollider>(glm::vec3(opening, opening, l.ringTriggerDepth)).isTrigger = true;
        if (kind == RingKind::Story) root.addComponent<CheckPoint>(last);
        else root.tag = kind == RingKind::Quick ? "CheckPoint" : "TimeCheck";
    });
}

sky::Template finishTemplate() {
    return sky::makeTemplate("Finish", [](sky::Object& root) {
        const ObjectiveLooks& l = kObjectiveLooks;
        root.tag = "FinishPoint";
        root.addComponent<sky::MeshRenderer>(sharedMesh(&ringMesh, glm::vec4(1.0f)), glowing("Finish", glm::vec4(1.0f)));
        const float opening = 2.0f * (l.ringRadius - l.ringTube);
        root.addComponent<sky::BoxCollider>(glm::vec3(opening, opening, l.ringTriggerDepth)).isTrigger = true;
    });
}

namespace {

// The way a ring at `at` faces when the course comes from `from` and goes on to `to`: the bisector
// of its turn, so it is met as squarely as it is left.
glm::vec3 ringFacing(glm::vec3 from, glm::vec3 at, glm::vec3 to) {
    // Vectors shorter than 0.001 become exactly zero, which avoids dividing by almost nothing and
    // lets the comparisons with zero below work.
    const auto unit = [](glm::vec3 v) {
        const float l = glm::length(v);
        return l > 1e-3f ? v / l : glm::vec3(0.0f);
    };
    // Coming from (0, 0, 0) to a ring at (0, 0, 100) and going on to (100, 0, 100), `in` is +z and
    // `out` is +x, so the ring faces (0.71, 0, 0.71), 45 degrees between them.
    const glm::vec3 in = unit(at - from), out = unit(to - at);
    const glm::vec3 mid = unit(in + out);
    // A course that doubles back has no bisector: face the way it is entered.
    if (mid != glm::vec3(0.0f)) return mid;
    // With all three points in one place there is no direction at all, and +z keeps the look
    // rotation valid.
    return in != glm::vec3(0.0f) ? in : (out != glm::vec3(0.0f) ? out : glm::vec3(0, 0, 1));
}

}  // namespace

// Story rings all start active. In the other kinds just Ring0 does, and the rest wait for other
// code to activate them. No positions give an empty course object.
sky::Object& buildRingCourse(sky::World& world, sky::Object* parent, const std::string& name,
                             std::span<const glm::vec3> positions, RingKind kind, glm::vec3 from, std::optional<glm::vec3> then) {
    sky::Object& course = world.createObject(name, parent);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const bool last = i + 1 == positions.size();
        const glm::vec3 prev = i == 0 ? from : positions[i - 1];
        // After the last ring the course goes on to `then`, or straight on.
        const glm::vec3 next = !last ? positions[i + 1] : then ? *then : positions[i] + (positions[i] - prev);
        const glm::quat facing = sky::math::lookRotation(ringFacing(prev, positions[i], next));
        sky::Object& ring = world.instantiate(ringTemplate(kind, last), positions[i], facing, &course);
        ring.name = fmt::format("Ring{}", i);
        if (kind != RingKind::Story && i > 0) ring.setActive(false);
    }
    return course;
}

sky::Template starTemplate() {
    return sky::makeTemplate("Star", [](sky::Object& root) {
        root.addComponent<sky::MeshRenderer>(sharedMesh(&starMesh), glowing("Star", kStarGold));
        root.addComponent<sky::SphereCollider>(kObjectiveLooks.starTrigger).isTrigger = true;
        root.addComponent<StarCollect>();
    });
}

// The children become the control points in the order they are created, and buildEscortJet reads
// every child of the path as one. Parenting anything else here would bend the curve it measures.
sky::Object& buildPath(sky::World& world, sky::Object* parent, const std::string& name,
                       std::span<const glm::vec3> controls, bool closed) {
    sky::Object& path = world.createObject(name, parent);
    for (std::size_t i = 0; i < controls.size(); ++i)
        world.createObject(fmt::format("Point{}", i), &path).transform().setPosition(controls[i]);
    auto& line = path.addComponent<sky::LineRenderer>();
    line.startWidth = line.endWidth = 0.6f;
    line.startColor = line.endColor = {1.0f, 0.2f, 0.8f, 1.0f};
    line.setEnabled(false);  // the debug view: switch it on to see the path
    auto& spline = path.addComponent<sky::Spline>();
    spline.closedLoop = closed;
    spline.samplesPerSegment = kObjectiveLooks.pathSamples;
    return path;
}

// Cancels the roll the root holds on its path, so the model looks level. It replaces each direct
// child's whole local rotation, so a pitch or yaw set there earlier is lost, and it must run once
// the children exist.
void levelChildrenForPath(sky::Object& root) {
    for (const auto& c : root.children()) c->transform().setLocalEulerAngles({0.0f, 0.0f, -PathFollower::kHeldRoll});
}

sky::Object& buildEscortJet(sky::World& world, sky::Object* parent, const std::string& name, int plane,
                            sky::Object& path) {
    sky::Object& jet = world.instantiate(planeDummyTemplate(plane), parent);
    jet.name = name;
    // It takes off from where it stands: the parked model with its gear, without chocks and cones.
    for (const char* part : {"Chocks", "Cones"})
        if (sky::Object* o = jet.find(part)) o->setActive(false);
    levelChildrenForPath(jet);
    humInFlight(jet);
    // The path's curve is built when the scene comes to life; measure the start from its points.
    auto* spline = path.getComponent<sky::Spline>();
    std::vector<glm::vec3> controls;
    for (const auto& c : path.children()) controls.push_back(c->transform().position());
    // Uses the same closed flag and sample count that buildPath gives the spline, so the jet
    // stands where the follower's curve begins. A path without a spline counts as open.
    const sky::SplineCurve curve(std::move(controls), spline && spline->closedLoop, kObjectiveLooks.pathSamples);
    const glm::vec3 heading = sky::math::toEuler(curve.rotationAtDistance(0.0f));
    // Pitch and yaw come from the curve, but the roll is replaced by the held one that the
    // children already counter.
    jet.transform().setPositionAndRotation(curve.pointAtDistance(0.0f),
                                           sky::math::fromEuler({heading.x, heading.y, PathFollower::kHeldRoll}));
    auto& follower = jet.addComponent<PathFollower>();
    follower.pathSource = spline;
    follower.endBehaviour = sky::PathEnd::Stop;
    follower.isF16 = true;
    // The jet waits at the start of the path until the follower is enabled.
    follower.setEnabled(false);
    jet.addComponent<DistanceChecker>();
    return jet;
}

sky::Template landingCopyTemplate(int plane) {
    // The plane's template is captured and built into this root first, because the tag, the model
    // switch and the levelling all work on the objects it creates.
    const sky::Template model = planeDummyTemplate(plane);
    return sky::makeTemplate("LandingCopy" + std::to_string(plane), [model](sky::Object& root) {
        model->build(root);
        root.tag = "Player";
        if (sky::Object* m = root.find("Model")) {
            // Relies on the model's child order, flying first and parked second. A model with
            // fewer than two children is left as it is.
            if (m->childCount() > 1) {
                m->child(0)->setActive(true);   // flying
                m->child(1)->setActive(false);  // parked
            }
        }
        for (const char* part : {"Chocks", "Cones"})
            if (sky::Object* o = root.find(part)) o->setActive(false);
        levelChildrenForPath(root);
        humInFlight(root);
        // Unlike the escort jet's, this follower starts enabled, and its path source is not set
        // here.
        root.addComponent<PathFollower>().endBehaviour = sky::PathEnd::Stop;
    });
}

sky::Template passengerTemplate() {
    return sky::makeTemplate("Passenger", [](sky::Object& root) {
        root.addComponent<sky::MeshRenderer>(sharedMesh(&passengerMesh), std::make_shared<sky::Material>("Passenger"));
        auto controller = std::make_shared<sky::AnimatorController>();
        controller->boolParameter("Walk");
        sky::AnimatorLayer& base = controller->layer("Base");
        base.state("Idle");
        base.state("Walking");
        // The "Walk" parameter alone drives both transitions: true leads from Idle to Walking,
        // false leads back.
        base.transition("Idle", "Walking", "Walk", true);
        base.transition("Walking", "Idle", "Walk", false);
        root.addComponent<sky::Animator>(controller);
        root.addComponent<MovePathScript>().speed = kObjectiveLooks.passengerSpeed;
    });
}

sky::Object& buildWalkingPassenger(sky::World& world, sky::Object* parent, const std::string& name,
                                   std::span<const glm::vec3> waypoints) {
    // The waypoints hang beside the walker, not under it, so they stay put while it moves.
    sky::Object& points = world.createObject(name + "Waypoints", parent);
    for (std::size_t i = 0; i < waypoints.size(); ++i)
        world.createObject(fmt::format("Waypoint{}", i), &points).transform().setPosition(waypoints[i]);
    auto& path = points.addComponent<EditorPath>();
    // Runs after the loop so that the points to collect already exist.
    path.collectPoints();
    // The walker starts on its first waypoint. An empty list puts it at the origin, with a path
    // that has no points.
    const glm::vec3 start = waypoints.empty() ? glm::vec3(0.0f) : waypoints.front();
    sky::Object& walker = world.instantiate(passengerTemplate(), start, glm::quat(1, 0, 0, 0), parent);
    walker.name = name;
    walker.getComponent<MovePathScript>()->PathFollow = &path;
    return walker;
}

}  // namespace content
