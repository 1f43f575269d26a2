#include <cmath>

#include <fmt/format.h>

#include "content/hud/minimap.h"
#include "content/objectives/objective_templates.h"
#include "content/panels/ui_parts.h"
#include "content/planes/planes.h"
#include "content/quick/quick_courses.h"
#include "engine/animation/animator.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/gameplay/CourseParts.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/QuickLevelRules.h"
#include "game/objectives/PlaneLandingStats.h"
#include "platform/cutscene/cutscene_player.h"

namespace content {

namespace {

using ui::image;
using ui::label;
using ui::node;

// The tutorial hand's strokes (canvas units from its spot, seconds).
struct HandLooks {
    float stroke = 40.0f;                  // up or down the throttle, this far each way of its spot
    float strokeSeconds = 1.2f;
    glm::vec2 brakeFromSpot{-145, -168};   // on the brake button ...
    float tap = 30.0f;                     // ... coming down onto it from this far above
};
constexpr HandLooks kHandLooks{};

glm::quat yaw(float degrees) { return sky::math::fromEuler({0.0f, degrees, 0.0f}); }

// Gives the level direction to the right of `dir`, ignoring any climb: north (0, 0, 1) gives east
// (1, 0, 0). A vertical or zero direction has no right side, so it falls back to +x instead of
// dividing by zero.
glm::vec3 flatRight(glm::vec3 dir) {
    dir.y = 0.0f;
    const float l = glm::length(dir);
    return l > 1e-3f ? glm::vec3(dir.z, 0.0f, -dir.x) / l : glm::vec3(1, 0, 0);
}

// A racer's line: from its start past every ring in its own lane beside the rings (clear of the
// player, who flies through them), in through the finish, and on past it.
std::vector<glm::vec3> racerLine(const QuickCourse& c, glm::vec3 from, float lane) {
    // The finish is treated as the last gate, so the loop below handles it together with the
    // rings.
    std::vector<glm::vec3> gates = c.rings;
    gates.push_back(c.finish);
    std::vector<glm::vec3> line{from};
    for (std::size_t k = 0; k < gates.size(); ++k) {
        const glm::vec3 prev = k == 0 ? from : gates[k - 1];
        // The sideways offset is square to the line from the previous gate to the next, which
        // spreads a turn over both legs. The finish has no next gate, so the last leg is extended
        // by its own length.
        const glm::vec3 next = k + 1 < gates.size() ? gates[k + 1] : gates[k] + (gates[k] - prev);
        const bool finish = k + 1 == gates.size();
        // A negative lane lies to the left. A lane of 40 passes the rings 40 m to the side but
        // crosses the finish only 4 m off its centre.
        line.push_back(gates[k] + flatRight(next - prev) * (finish ? lane * kQuickLooks.racerFinishSqueeze : lane));
    }
    // Direction of the last leg, taken from the start when there are no rings. The two points must
    // differ, as a zero vector can't be normalized.
    const glm::vec3 out = gates.back() - (gates.size() > 1 ? gates[gates.size() - 2] : from);
    // The run-out is measured from the finish's centre, not from the lane. A course with five
    // rings ends up with eight points: start, five rings, finish and run-out.
    line.push_back(gates.back() + glm::normalize(out) * kQuickLooks.racerRunOut);
    return line;
}

// Three shots: the plane on its start, a blend out along the course to the first ring, a cut to
// the finish.
std::vector<sky::CameraShot> cutSceneShots(glm::vec3 start, glm::quat facing, const QuickCourse& c) {
    const QuickLooks& k = kQuickLooks;
    const glm::vec3 fwd = facing * glm::vec3(0, 0, 1), right = facing * glm::vec3(1, 0, 0), up{0, 1, 0};
    sky::CameraShot plane;
    // The camera glides along the plane's right side, from 18 m behind to 6 m ahead, while looking
    // at the start.
    plane.position = start - fwd * 18.0f + right * 14.0f + up * 5.0f;
    plane.moves = true;
    plane.endPosition = start + fwd * 6.0f + right * 18.0f + up * 4.0f;
    plane.lookAt = plane.endLookAt = start;
    plane.fieldOfView = 50.0f;
    plane.duration = k.cutSceneShot;
    sky::CameraShot course;
    course.position = start - fwd * 30.0f + up * 14.0f;
    course.moves = true;
    course.endPosition = start + fwd * 60.0f + up * 30.0f;
    course.lookAt = start;
    // The view swings from the plane to the first ring, or to the finish on a course without
    // rings.
    course.endLookAt = c.rings.empty() ? c.finish : c.rings.front();
    course.fieldOfView = 60.0f;
    course.duration = k.cutSceneShot;
    // Only this shot sets a blend; the finish shot leaves it at its default.
    course.blendIn = k.cutSceneBlend;
    const glm::vec3 last = c.rings.empty() ? start : c.rings.back();
    const glm::vec3 dir = glm::normalize(c.finish - last);
    sky::CameraShot finish;
    // Stands 70 m beyond the finish and 40 m to the right, looking back, so the view faces the way
    // the plane will arrive.
    finish.position = c.finish + dir * 70.0f + flatRight(dir) * 40.0f + up * 15.0f;
    finish.lookAt = c.finish;
    finish.fieldOfView = 45.0f;
    finish.duration = k.cutSceneShot;
    return {plane, course, finish};
}

sky::Object& buildCutScene(sky::World& world, sky::Object& parent, int level, glm::vec3 start, glm::quat facing,
                           const QuickCourse& c) {
    sky::Object& scene = world.createObject(fmt::format("CutScene{}", level + 1), &parent);
    // Stays off until the game switches it on.
    scene.setActive(false);
    sky::Object& camObj = world.createObject("Camera", &scene);
    auto& cam = addScreenCamera(camObj);
    cam.depth = 5.0f;  // over the flight cameras while it plays
    cam.farClipPlane = 6000.0f;
    // Has its own switch, so activating the scene object doesn't by itself turn this camera on.
    camObj.setActive(false);
    auto& player = scene.addComponent<sky::CutScenePlayer>();
    player.camera = cam;
    player.shots = cutSceneShots(start, facing, c);
    // A tap anywhere skips it.
    sky::Object& tap = world.createObject("SkipTap", &scene);
    tap.addComponent<sky::Canvas>().sortOrder = 20;
    sky::Object& area = ui::filled(tap, "Area");
    // Fully transparent, but it gives the button a surface to catch taps across the whole area.
    image(area, {0.0f, 0.0f, 0.0f, 0.0f});
    // Bound by name, so the text must match the player's method.
    area.addComponent<sky::Button>().onClick.bind(player, "Skip");
    label(node(area, "Hint", {0.5f, 0.0f}, {600, 40}, {0, 40}), "Tap to skip", 24.0f);
    label(node(area, "Title", {0.5f, 1.0f}, {1000, 50}, {0, -60}), c.name, 30.0f);
    return scene;
}

// The hand hint beside the throttle and the 15-second timer's box, on the in-plane HUD.
void buildHudParts(GameManager& gm) {
    if (!gm.canvasPlane) return;
    sky::Object& hud = *gm.canvasPlane;
    // A fingertip marker beside the throttle, above the engine button. Each hint is a looping clip
    // that moves it the way the finger should go: up or down along the throttle, or onto the brake.
    sky::Object& hand = node(hud, "TutorialHand", {1.0f, 0.0f}, {70, 70}, {-150, 200});
    image(hand, ui::kGold, "icon/touch").raycastTarget = false;
    const HandLooks& h = kHandLooks;
    auto controller = std::make_shared<sky::AnimatorController>();
    sky::AnimatorLayer& layer = controller->layer("Hand");
    auto handState = [&](const char* state, glm::vec2 from, glm::vec2 to) {
        auto clip = std::make_shared<sky::AnimationClip>();
        clip->name = state;
        clip->length = h.strokeSeconds;
        clip->loop = true;
        clip->track("").position(0.0f, {from, 0}).position(h.strokeSeconds * 0.7f, {to, 0}).position(h.strokeSeconds, {to, 0});
        layer.state(state, clip);
    };
    handState("HandIdle", {0, 0}, {0, 0});
    handState("handThrottle", {0, -h.stroke}, {0, h.stroke});
    handState("handThrottleDown", {0, h.stroke}, {0, -h.stroke});
    handState("BrakeHand", h.brakeFromSpot + glm::vec2(0, h.tap), h.brakeFromSpot);
    layer.defaultState = "HandIdle";
    hand.addComponent<sky::Animator>(controller);
    hand.setActive(false);
    gm.tutorialHand = hand;

    // Where a story level's clock goes (the two never show together): under the tower badge,
    // above the instruction line.
    sky::Object& box = node(hud, "SmallLevelTimer", {1.0f, 1.0f}, {72, 44}, {-332, -116});
    box.getComponent<sky::RectTransform>()->pivot = {1.0f, 1.0f};
    image(box, {0.05f, 0.08f, 0.12f, 0.7f}, "panel").raycastTarget = false;
    gm.smallLevelText = label(ui::filled(box, "Time"), "15", 30.0f, sky::TextAnchor::MiddleCenter, ui::kGold);
    box.setActive(false);
}

}  // namespace

void buildQuickLevels(sky::World& world, GameManager& gm) {
    const QuickLooks& k = kQuickLooks;
    const auto& rows = quickCourses();
    sky::Object& parent = world.createObject("smallLevelsParent");
    sky::Object& cutScenes = world.createObject("smallLevelCutScenes");
    sky::Object& scenes = world.createObject("Scenes", &cutScenes);
    cutScenes.setActive(false);
    const sky::Template finishTpl = finishTemplate();

    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const QuickCourse& c = rows[static_cast<std::size_t>(i)];
        const quick::LevelRules& rules = quick::rules(i);
        sky::Object& course = world.createObject(fmt::format("QuickLevel{}", i + 1), &parent);
        course.setActive(false);
        auto& parts = course.addComponent<CourseParts>();

        sky::Object& jetPos = world.createObject("JetPos", &course);
        glm::vec3 start = c.start;
        glm::quat facing = yaw(c.heading);
        if (c.onRunway) {
            if (const sky::Object* r = world.find(fmt::format("/PlaneSpawns/Runway{}", rules.plane))) {
                start = r->transform().position();
                facing = r->transform().rotation();
            }
        }
        jetPos.transform().setPositionAndRotation(start, facing);
        parts.jetPos = jetPos;

        sky::Object& rings = buildRingCourse(world, &course, "Rings", c.rings, rules.timer ? RingKind::TimeCheck : RingKind::Quick, start, c.finish);
        // The next ring (the only one shown) and the finish stay on the minimap's rim when far
        // off: after a sharp turn the next ring is often outside the view.
        for (const auto& ring : rings.children()) addMapMarker(*ring, MapMarkerKind::Ring, gm).pinToRim = true;
        parts.rings = rings;
        const glm::vec3 last = c.rings.empty() ? start : c.rings.back();
        sky::Object& finish = world.instantiate(finishTpl, c.finish, sky::math::lookRotation(c.finish - last), &course);
        finish.name = "Finish";
        parts.finish = finish;
        addMapMarker(finish, MapMarkerKind::Finish, gm).pinToRim = true;

        if (rules.racerSpeed > 0.0f) {
            sky::Object& starts = world.createObject("OpponentPos", &course);
            sky::Object& paths = world.createObject("RacePath", &course);
            const glm::vec3 fwd = facing * glm::vec3(0, 0, 1), right = facing * glm::vec3(1, 0, 0);
            for (std::size_t j = 0; j < c.racers.size(); ++j) {
                const glm::vec3 at = start + right * c.racers[j].x + fwd * c.racers[j].y;
                sky::Object& racerStart = world.createObject(fmt::format("Opponent{}", j + 1), &starts);
                racerStart.transform().setPositionAndRotation(at, facing);
                parts.racerStarts.emplace_back(racerStart);
                // Lanes alternate left and right of the rings, further out for every pair.
                const float lane = (j % 2 == 0 ? -1.0f : 1.0f) * k.racerLaneSpread * static_cast<float>(1 + j / 2);
                parts.racerPaths.emplace_back(buildPath(world, &paths, fmt::format("Path{}", j + 1), racerLine(c, at, lane)).getComponent<sky::Spline>());
            }
        }

        if (!c.landing.empty()) {
            std::vector<glm::vec3> path = c.landing;
            for (glm::vec3& p : path)
                if (p.y == 0.0f) p.y = planeRestHeight(rules.plane);
            sky::Object& landing = buildPath(world, &course, "LandingPath", path);
            landing.addComponent<PlaneLandingStats>().landingStats.push_back({c.landingPadDown, c.landingYaw, 0.0f});
            parts.landingPath = landing.getComponent<sky::Spline>();
        }

        if (i < k.cutScenes) parts.cutScene = buildCutScene(world, scenes, i, start, facing, c).getComponent<sky::CutScenePlayer>();
    }
    gm.smallLevelsParent = parent;
    gm.smallLevelCutScenes = cutScenes;
    for (const char* path : {"/StoryLevels", "/LandingZones", "/TestCourse"})
        if (sky::Object* o = world.find(path)) gm.stuffToHideForSmallLevelsMode.emplace_back(*o);
    buildHudParts(gm);
}

}  // namespace content
