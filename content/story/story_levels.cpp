#include "content/story/story_levels.h"

#include <cmath>

#include <fmt/format.h>

#include "content/audio/mix_tuning.h"
#include "content/audio/stock_sounds.h"
#include "content/hud/minimap.h"
#include "content/meshes/shared_mesh.h"
#include "content/objectives/objective_templates.h"
#include "content/planes/plane_shapes.h"
#include "content/planes/planes.h"
#include "content/progress_stores.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/math/math.h"
#include "engine/physics/box_collider.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "game/characters/Instructions.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LookAtPlayer.h"
#include "game/objectives/AutoLevelComp.h"
#include "game/objectives/EditorPath.h"
#include "game/objectives/LevelCompCollider.h"
#include "game/objectives/MovePathScript.h"
#include "game/objectives/PathFollower.h"
#include "game/objectives/PlaneLandingStats.h"
#include "game/objectives/RunwayZone.h"
#include "game/objectives/TranslateObject.h"
#include "platform/minimap/radar_minimap.h"
#include "engine/core/saturate.h"

namespace content {

namespace {

// The parked plane of every marker is the first plane, owned from the first start.
constexpr int kParkedPlane = 0;
// The escort and runway indices pick both the plane and its planeRestHeight, so a path starts at
// the rest height of the plane that follows it. The roaming and crashed planes use their index for
// the template alone.
constexpr int kEscortPlane = 4;
constexpr int kRunwayPlane = 2;
constexpr int kRoamingPlane = 3;
constexpr int kCrashedPlane = 1;

const glm::vec4 kZoneColour{0.2f, 1.0f, 0.4f, 0.5f};
const glm::vec4 kBusyColour{1.0f, 0.15f, 0.1f, 0.6f};
const glm::vec4 kMarkerColour{1.0f, 0.75f, 0.1f, 1.0f};
const glm::vec4 kGateColour{0.2f, 1.0f, 0.4f, 0.8f};
// Markers and zones take their colour from their material.
constexpr glm::vec4 kWhite{1.0f};

// Emission is 60 % of the colour, so the object glows in its own hue. The zone colours carry an
// alpha of 0.5 or 0.6 and are passed with seeThrough; without it the blend mode stays at the
// material's default.
sky::MaterialPtr glowing(const std::string& name, glm::vec4 colour, bool seeThrough = false) {
    auto m = std::make_shared<sky::Material>(name, colour);
    m->emission = colour * 0.6f;
    if (seeThrough) m->blend = sky::BlendMode::Transparent;
    return m;
}

// The second component of a 2D position is world z: {40, -300} becomes (40, y, -300).
glm::vec3 ground(glm::vec2 xz, float y = 0.0f) { return {xz.x, y, xz.y}; }
// Unit vector on the ground for a compass heading: 0 gives (0, 0, 1), north; 90 gives (1, 0, 0),
// east; -45 gives about (-0.71, 0, 0.71), north-west.
glm::vec3 along(float headingDeg) { return {std::sin(glm::radians(headingDeg)), 0.0f, std::cos(glm::radians(headingDeg))}; }
glm::quat facing(float headingDeg) { return sky::math::fromEuler({0.0f, headingDeg, 0.0f}); }

// A passenger of the start: walks to the plane's door (TranslateObject) and is hidden there.
sky::Object& startPassenger(sky::World& world, sky::Object* parent, const std::string& name, glm::vec3 at, sky::Object& door) {
    sky::Object& p = world.instantiate(passengerTemplate(), at, glm::quat(1, 0, 0, 0), parent);
    p.name = name;
    auto& walk = p.addComponent<TranslateObject>(kObjectiveLooks.passengerSpeed);
    walk.target = door;
    return p;
}

// The landing path: from the gate in the air down the approach to a stop inside the zone.
std::vector<glm::vec3> landingPath(glm::vec3 zone, float heading, float endY) {
    const glm::vec3 d = along(heading);
    const StoryLooks& k = kStoryLooks;
    // For a zone at (0, 0, 1500) and heading 0 the points are (0, 80, 800), (0, 25, 1180), (0,
    // endY + 2, 1410), (0, endY, 1480) and (0, endY, 1530). endY is added to the zone's own y, so
    // a caller passing a world height in endY must pass the zone with y = 0.
    return {zone - d * k.approachLength + glm::vec3(0, k.approachHeight, 0), zone - d * 320.0f + glm::vec3(0, 25, 0),
            zone - d * 90.0f + glm::vec3(0, endY + 2.0f, 0), zone - d * 20.0f + glm::vec3(0, endY, 0),
            zone + d * 30.0f + glm::vec3(0, endY, 0)};
}

// The frame drawn round the auto-landing trigger, in its plane (x across, y up).
sky::MeshPtr gateFrame() {
    const StoryLooks& k = kStoryLooks;
    const glm::vec2 half{k.autoLandingSize.x * 0.5f, k.autoLandingSize.y * 0.5f};
    const float b = k.gateBar;
    return shapes::weld("ApproachGate", {shapes::box("Top", {2 * half.x + b, b, b}, {0, half.y, 0}, kWhite),
                                         shapes::box("Bottom", {2 * half.x + b, b, b}, {0, -half.y, 0}, kWhite),
                                         shapes::box("Left", {b, 2 * half.y, b}, {-half.x, 0, 0}, kWhite),
                                         shapes::box("Right", {b, 2 * half.y, b}, {half.x, 0, 0}, kWhite)});
}

// The zone's trigger, its auto-landing gate in the air and (for passenger levels) its walk-off.
// The gate is drawn, and the guidance leads to it (it starts the landing from any side). It hangs
// under `gateParent`: the zone, or what shows once the zone may be landed on.
void fitZone(sky::World& world, sky::Object& zone, float heading, bool walkOff, sky::Object* gateParent = nullptr) {
    const StoryLooks& k = kStoryLooks;
    zone.addComponent<sky::BoxCollider>(glm::vec3(k.zoneSize, k.zoneHeight, k.zoneSize)).isTrigger = true;
    auto& rules = zone.addComponent<LevelCompCollider>();
    const glm::vec3 d = along(heading);
    sky::Object& gate = world.createObject("AutoLanding", gateParent ? gateParent : &zone);
    gate.transform().setPosition(zone.transform().position() - d * k.approachLength + glm::vec3(0, k.approachHeight, 0));
    gate.transform().setRotation(facing(heading));
    gate.addComponent<sky::BoxCollider>(k.autoLandingSize).isTrigger = true;
    gate.addComponent<AutoLevelComp>();
    static const sky::MeshPtr frame = gateFrame();
    gate.addComponent<sky::MeshRenderer>(frame, glowing("ApproachGate", kGateColour));
    rules.approachGate = gate;
    if (!walkOff) return;
    // The copy stops 30 m into the zone; the passenger steps off beside it and walks away.
    const glm::vec3 right{d.z, 0.0f, -d.x};
    sky::Object& points = world.createObject("Waypoints", &zone);
    const glm::vec3 stop = d * 30.0f + right * 6.0f;
    const glm::vec3 walk[] = {stop, stop + right * 10.0f, stop + right * 20.0f - d * 8.0f, stop + right * 30.0f - d * 16.0f};
    for (std::size_t i = 0; i < std::size(walk); ++i)
        world.createObject(fmt::format("Waypoint{}", i), &points).transform().setLocalPosition(walk[i]);
    rules.walkOffPath = points.addComponent<EditorPath>();
    rules.walkOffPath->collectPoints();
}

// An AI plane standing or flying along `route` (PathFollower off the path's start).
sky::Object& aiPlane(sky::World& world, sky::Object* parent, const std::string& name, int plane, sky::Object& route,
                     float speed, sky::PathEnd end) {
    sky::Object& o = world.instantiate(planeDummyTemplate(plane), route.child(0)->transform().position(), glm::quat(1, 0, 0, 0), parent);
    o.name = name;
    for (const char* part : {"Chocks", "Cones"})
        if (sky::Object* p = o.find(part)) p->setActive(false);
    levelChildrenForPath(o);
    humInFlight(o);
    auto& f = o.addComponent<PathFollower>();
    f.pathSource = route.getComponent<sky::Spline>();
    f.endBehaviour = end;
    f.speed = speed;
    return o;
}

// The escort's course: a take-off run and climb-out north from its stand, then through the row's
// legs, each weaving either side of its straight line so that the jet's speed along the weave is
// about the speed the player makes good.
std::vector<glm::vec3> escortCourse(glm::vec3 stand, const std::vector<EscortLeg>& route) {
    const StoryLooks& k = kStoryLooks;
    std::vector<glm::vec3> pts{stand, stand + glm::vec3(0, 0, 0.4f * k.escortClimbOut),
                               stand + glm::vec3(0, 20, k.escortClimbOut)};
    glm::vec3 from = pts.back();
    float side = 1.0f;
    for (const EscortLeg& leg : route) {
        const glm::vec3 to = leg.to;
        const glm::vec3 d = to - from;
        const float flat = glm::length(glm::vec2(d.x, d.z));
        const glm::vec3 right = glm::normalize(glm::vec3(d.z, 0.0f, -d.x));
        const int halves = std::max(1, sky::saturateCast<int>(flat / (leg.wavelength * 0.5f)));
        for (int h = 0; h < halves; ++h) {
            const float t = (h + 0.5f) / static_cast<float>(halves);
            pts.push_back(from + d * t + right * (side * leg.weave));
            side = -side;
        }
        pts.push_back(to);
        from = to;
    }
    return pts;
}

sky::Object& buildMarker(sky::World& world, sky::Object* parent, int i, const StoryLevel& row, sky::Object& parked) {
    const StoryLooks& k = kStoryLooks;
    sky::Object& marker = world.createObject(fmt::format("Mission{}", i), parent);
    marker.transform().setPosition(ground(row.start) - glm::vec3(k.markerFromPlane, 0, 0));
    sky::Object& beacon = world.createObject("Beacon", &marker);
    beacon.transform().setLocalPosition({0, 3, 0});
    beacon.addComponent<sky::MeshRenderer>(sharedMesh(&sky::meshes::cylinder, 0.6f, 6.0f, 12, kWhite, false),
                                           glowing("Marker", kMarkerColour));
    sky::Object& sign = world.createObject("Sign", &marker);
    sign.transform().setLocalPosition({0, 7, 0});
    sign.addComponent<sky::MeshRenderer>(sharedMesh(&sky::meshes::box, glm::vec3(3.0f, 1.2f, 0.2f), kWhite),
                                         glowing("MarkerSign", kMarkerColour));
    // The label reads the distance from afar and the task within reach (the marker writes it).
    sky::Object& label = world.createObject("Label", &marker);
    label.layer = kScreenOnlyLayer;
    label.transform().setLocalPosition({0, k.labelHeight, 0});
    auto& text = label.addComponent<sky::TextMesh>();
    text.fontSize = k.labelSize;
    text.maxWidth = k.labelWidth;
    text.anchor = sky::TextAnchor::LowerCenter;
    auto& look = marker.addComponent<LookAtPlayer>();
    look.text = text;
    look.task = row.task;
    look.levelNum = i;
    look.prePositionedPlane = parkedPlaneTemplate(kParkedPlane);
    look.planePos = parked.transform().position();
    look.planeRot = {0, 0, 0};
    look.thisPlane = parked;
    auto& said = marker.addComponent<Instructions>();
    for (const auto& [plain, coloured] : row.instructions) {
        said.instructions.push_back(plain);
        said.instructionsWithColor.push_back(coloured);
    }
    return marker;
}

// The roots every level's parts go under.
struct StoryLevelParents {
    sky::Object* root;
    sky::Object* markers;
    sky::Object* zones;
    sky::Object* paths;
    sky::Object* objects;
};

StoryLevelParents storyLevelParents(sky::World& world) {
    sky::Object& root = world.createObject("StoryLevels");
    return {&root, &world.createObject("Missions", &root),
            &world.createObject("LandingZones"),  // at the origin: local is world
            &world.createObject("LandingPaths", &root), &world.createObject("LevelObjects", &root)};
}

// The start: the parked plane facing north, its marker, where the pilot stands.
void buildStart(sky::World& world, GameManager& gm, const StoryLevelParents& parents, int i, const StoryLevel& row) {
    const StoryLooks& k = kStoryLooks;
    sky::Object& root = *parents.root;
    sky::Object& markers = *parents.markers;
    const float rest = planeRestHeight(kParkedPlane);
    sky::Object& parked = world.instantiate(parkedPlaneTemplate(kParkedPlane), ground(row.start, rest), glm::quat(1, 0, 0, 0), &root);
    parked.name = fmt::format("ParkedPlane{}", i);
    gm.levelStartGO.emplace_back(buildMarker(world, &markers, i, row, parked));
    sky::Object& pilotSpot = world.createObject(fmt::format("PilotSpot{}", i), &root);
    pilotSpot.transform().setPositionAndRotation(ground(row.start + k.pilotFromPlane), facing(90.0f));
    gm.playerPosNearLevels.emplace_back(pilotSpot);
}

// The landing zone: its paint (or the runway level's busy and cleared looks), trigger, gate and
// map marker.
void buildZone(sky::World& world, GameManager& gm, sky::Object& zones, const sky::MeshPtr& zoneMesh, int i, const StoryLevel& row) {
    sky::Object& zone = world.createObject(fmt::format("LevelEnd{}", i), &zones);
    zone.transform().setPosition(ground(row.zone));
    const bool walkOff = row.passengers != Passengers::None;
    sky::Object* gateParent = nullptr;  // the zone itself
    if (row.runwayPlane) {
        // Busy: red and sounding until the runway is clear; then the green look shows.
        sky::Object& cleared = world.createObject("Cleared", &zone);
        cleared.addComponent<sky::MeshRenderer>(zoneMesh, glowing("ZoneClear", kZoneColour, true));
        cleared.setActive(false);
        auto& busy = zone.addComponent<sky::MeshRenderer>(zoneMesh, glowing("ZoneBusy", kBusyColour, true));
        busy.setEnabled(false);
        auto& siren = zone.addComponent<sky::AudioSource>();
        siren.clip = stockSound("beep");
        siren.loop = true;
        placeSound(siren, kSirenRange);
        zone.addComponent<RunwayZone>().clearedLook = cleared;
        gateParent = &cleared;  // the gate shows with the clearance
    } else {
        sky::Object& paint = world.createObject("Paint", &zone);
        paint.addComponent<sky::MeshRenderer>(zoneMesh, glowing("Zone", kZoneColour, true));
    }
    fitZone(world, zone, row.approachHeading, walkOff, gateParent);
    auto& mark = addMapMarker(zone, MapMarkerKind::LandingZone, gm);
    if (row.waterLanding || row.rescue != Rescue::None) mark.setEnabled(false);  // the set-up shows it
    zone.setActive(false);
    gm.levelEndPos.emplace_back(zone);
}

// The landing path: onto the zone, or onto the water after the gear failure.
void buildLandingPath(sky::World& world, GameManager& gm, sky::Object& paths, int i, const StoryLevel& row) {
    const float rest = planeRestHeight(kParkedPlane);
    glm::vec3 end = ground(row.zone);
    float endY = rest;
    if (row.waterLanding && gm.level5WaterComp) {
        sky::Object& water = *gm.level5WaterComp;
        fitZone(world, water, row.approachHeading, false);
        end = water.transform().position();
        endY = end.y + 0.5f;
        end.y = 0.0f;
    }
    const std::vector<glm::vec3> landing = landingPath(end, row.approachHeading, endY);
    gm.path.emplace_back(buildPath(world, &paths, fmt::format("LandingPath{}", i), landing).getComponent<sky::Spline>());
}

// What the level does, from its row; its objects are added by the parts below.
StoryLevelRules rulesOf(const StoryLevel& row) {
    StoryLevelRules rules;
    rules.gearFailureSeconds = row.waterLanding ? row.gearFailureSeconds : 0.0f;
    rules.planesNotOffered = row.planesNotOffered;
    rules.rescue = row.rescue == Rescue::Man ? RescueTarget::Man
                 : row.rescue == Rescue::CrashedPlane ? RescueTarget::CrashedPlane : RescueTarget::None;
    rules.tutorial = !row.instructions.empty();
    rules.timeLimit = row.timeLimit;
    rules.timeLimitField = row.fields.timeLimit;
    return rules;
}

// One level's own objects under construction, each off until the mission's set-up.
struct LevelBuild {
    sky::World& world;
    GameManager& gm;
    int index;
    const StoryLevel& row;
    StoryLevelRules& rules;
    sky::Object& level;  // their parent
    // Each object is the rules' own and, when the row names a field for it, that field's too.
    void hold(StoryObject& slot, sky::Ref<sky::Object> GameManager::*field, sky::Object& o) const {
        slot.own = o;
        slot.field = field;
        if (field) gm.*field = o;
    }
};

// The level's star follows the stars already there; its sibling index is its slot.
void buildStar(const LevelBuild& b) {
    GameManager& gm = b.gm;
    if (!gm.StarsInEnv) return;
    const int slot = static_cast<int>(gm.StarsInEnv->childCount());
    if (slot < kEnvironmentStarSlots) {
        b.world.instantiate(starTemplate(), b.row.star, glm::quat(1, 0, 0, 0), gm.StarsInEnv.get()).name = fmt::format("Star{}", slot);
        b.rules.starSlot = slot;
    } else {
        sky::logError("story level {}: no slot left in the shared record for its star", b.index);
    }
}

// Passengers walk to the plane's door on the ground and board there.
void buildPassengers(const LevelBuild& b) {
    const StoryLooks& k = kStoryLooks;
    const StoryLevel& row = b.row;
    sky::World& world = b.world;
    const glm::vec3 boarding = ground(row.start) - glm::vec3(k.passengerFromPlane, 0, 0);
    sky::Object& door = world.createObject("Door", &b.level);
    door.transform().setPosition(ground(row.start) - glm::vec3(k.doorFromPlane, 0, 0));
    if (row.passengers == Passengers::One) {
        b.hold(b.rules.passenger, row.fields.passenger, startPassenger(world, &b.level, "Passenger", boarding, door));
    } else if (row.passengers == Passengers::Group) {
        sky::Object& group = world.createObject("President", &b.level);
        group.transform().setPosition(boarding);
        group.addComponent<TranslateObject>(kObjectiveLooks.passengerSpeed).target = door;
        group.addComponent<MovePathScript>().speed = kObjectiveLooks.passengerSpeed;
        for (int m = 0; m < 3; ++m) {
            sky::Object& member = world.instantiate(passengerTemplate(), boarding + glm::vec3(0, 0, (m - 1) * 1.2f), glm::quat(1, 0, 0, 0), &group);
            member.name = fmt::format("Guest{}", m);
            if (auto* own = member.getComponent<MovePathScript>()) own->setEnabled(false);  // the group walks
            member.transform().setLocalPosition({0, 0, (m - 1) * 1.2f});
        }
        b.hold(b.rules.passenger, row.fields.passenger, group);
        b.rules.passengerGroup = true;
    }
}

void buildRings(const LevelBuild& b) {
    if (b.row.rings.empty()) return;
    sky::Object& rings = buildRingCourse(b.world, &b.level, "Rings", b.row.rings, RingKind::Story, ground(b.row.start), ground(b.row.zone));
    for (const auto& r : rings.children()) addMapMarker(*r, MapMarkerKind::Ring, b.gm);
    rings.setActive(false);
    b.hold(b.rules.rings, b.row.fields.rings, rings);
}

void buildEscort(const LevelBuild& b) {
    if (b.row.escortRoute.empty()) return;
    const StoryLooks& k = kStoryLooks;
    const glm::vec3 stand = ground(b.row.start + glm::vec2(k.escortAside, k.escortAhead), planeRestHeight(kEscortPlane));
    sky::Object& course = buildPath(b.world, &b.level, "EscortPath", escortCourse(stand, b.row.escortRoute));
    sky::Object& jet = buildEscortJet(b.world, &b.level, "EscortJet", kEscortPlane, course);
    addMapMarker(jet, MapMarkerKind::Plane, b.gm);
    jet.setActive(false);
    b.hold(b.rules.escort, b.row.fields.escort, jet);
}

void buildPackage(const LevelBuild& b) {
    if (!b.row.package) return;
    sky::Object& crate = b.world.createObject("Package", &b.level);
    crate.transform().setPosition(ground(b.row.start) + glm::vec3(-5.0f, 0.5f, -6.0f));
    crate.addComponent<sky::MeshRenderer>(sharedMesh(&sky::meshes::box, glm::vec3(1.0f), kWhite),
                                          std::make_shared<sky::Material>("Crate", glm::vec4(0.55f, 0.4f, 0.2f, 1.0f)));
    b.hold(b.rules.hiddenAtSetup, b.row.fields.package, crate);
}

// The runway level: a plane on the landing runway, and traffic circling overhead.
void buildRunwayTraffic(const LevelBuild& b) {
    if (!b.row.runwayPlane) return;
    const StoryLooks& k = kStoryLooks;
    sky::World& world = b.world;
    const glm::vec3 at = ground(b.row.zone, planeRestHeight(kRunwayPlane));
    const glm::vec3 off[] = {at, at + glm::vec3(60, 0, 0), at + glm::vec3(140, 0, 20), at + glm::vec3(k.runwayPlaneClearRun, 0, 50)};
    sky::Object& taxi = buildPath(world, &b.level, "RunwayPlanePath", off);
    b.hold(b.rules.runwayPlane, b.row.fields.runwayPlane, aiPlane(world, &b.level, "RunwayPlane", kRunwayPlane, taxi, 0.0f, sky::PathEnd::Stop));
    sky::Object& traffic = world.createObject("RoamingPlanes", &b.level);
    std::vector<glm::vec3> circle;
    for (int s = 0; s < 12; ++s) {
        const float a = glm::radians(30.0f * s);
        circle.push_back({k.roamingRadius * std::sin(a), k.roamingHeight, k.roamingRadius * std::cos(a)});
    }
    sky::Object& loop = buildPath(world, &traffic, "TrafficPath", circle, true);
    for (int n = 0; n < 2; ++n) {
        sky::Object& plane = aiPlane(world, &traffic, fmt::format("Traffic{}", n), kRoamingPlane, loop, k.roamingSpeed, sky::PathEnd::Loop);
        plane.getComponent<PathFollower>()->speed = k.roamingSpeed;
        if (n == 1) plane.transform().setPosition(circle[6]);
    }
    traffic.setActive(false);
    b.hold(b.rules.shownAtSetup.emplace_back(), b.row.fields.traffic, traffic);
}

// What waits at a rescue level's zone: the man, or the crashed plane.
void buildRescue(const LevelBuild& b) {
    const StoryLevel& row = b.row;
    if (row.rescue == Rescue::None) return;
    const bool man = row.rescue == Rescue::Man;
    sky::Object& target = man ? b.world.instantiate(passengerTemplate(), ground(row.zone) + glm::vec3(12, 0, 35), glm::quat(1, 0, 0, 0), &b.level)
                              : b.world.instantiate(planeDummyTemplate(kCrashedPlane), ground(row.zone) + glm::vec3(-30, 1, 35),
                                                    sky::math::fromEuler({8, 130, 25}), &b.level);
    target.name = man ? "Man" : "Crashed";
    addMapMarker(target, man ? MapMarkerKind::Person : MapMarkerKind::CrashSite, b.gm);
    target.setActive(false);
    b.hold(b.rules.shownAtSetup.emplace_back(), row.fields.rescue, target);
}

// The named time-limit field holds the row's limit (a script may change it before the flight).
void nameTimeLimit(const LevelBuild& b) {
    if (b.row.fields.timeLimit) b.gm.*b.row.fields.timeLimit = b.row.timeLimit;
}

// A level's objects, part by part: a new kind of level object is one function and one entry.
constexpr void (*kLevelParts[])(const LevelBuild&) = {buildStar, buildPassengers, buildRings, buildEscort, buildPackage,
                                                     buildRunwayTraffic, buildRescue, nameTimeLimit};

}  // namespace

void buildStoryLevels(sky::World& world, GameManager& gm, const std::vector<StoryLevel>& rows) {
    const StoryLevelParents parents = storyLevelParents(world);
    auto& stats = gm.object().addComponent<PlaneLandingStats>();
    const sky::MeshPtr zoneMesh = sharedMesh(&sky::meshes::cylinder, kStoryLooks.zoneRingRadius, 0.3f, 32, kWhite, false);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const StoryLevel& row = rows[static_cast<std::size_t>(i)];
        stats.landingStats.push_back({row.paddingDownVal, row.camPos1, row.camPos2});
        buildStart(world, gm, parents, i, row);
        buildZone(world, gm, *parents.zones, zoneMesh, i, row);
        buildLandingPath(world, gm, *parents.paths, i, row);
        const LevelBuild level{world, gm, i, row, gm.storyLevelRules.emplace_back(rulesOf(row)),
                               world.createObject(fmt::format("Level{}", i), parents.objects)};
        for (void (*part)(const LevelBuild&) : kLevelParts) part(level);
    }
}

}  // namespace content
