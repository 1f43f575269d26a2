// The mission mode: a story level flown from its plane on the ground through the player's own
// controls. It does the checklist, holds the engine button, takes off, and then flies at what the
// guide line points at (the next ring, the escort jet, the landing zone, or the water zone after
// the gear failure) and through the landing zone's gate; the runway level waits for its clearance
// in a holding circle beside the gate. It reports every step and the level's outcome.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autopilot_plane.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_automation.h"
#include "game/aircraft/RotateParts.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MissionQuery.h"
#include "game/objectives/LevelCompCollider.h"

namespace app {

namespace {

float bearingOf(glm::vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }

// What each of the HUD's checklist switches does, in the order a pilot works them.
constexpr const char* kChecklist[] = {"seat belt fastened", "doors closed", "light 1 on", "light 2 on", "light 3 on"};

// Holding circle beside the gate: this far out, this wide (metres), flown this high above it.
constexpr float kHoldOffset = 700.0f;
constexpr float kHoldRadius = 350.0f;
constexpr float kHoldAbove = 20.0f;
// While climbing out below this height the turns stay gentle.
constexpr float kGentleBelow = 40.0f;
// Seconds between two reports of the escort's range.
constexpr double kRangeLogSeconds = 20.0;

// What the mission mode keeps: what has been reported (so each step is logged once) and the
// escort's smoothed course.
struct MissionState : Autopilot::ModeState {
    int checklistStep = -1;  // the start instructions, then the switches
    int ringsSeen = 0;
    sky::Ref<sky::Object> aim;  // the guide target last flown at
    bool holding = false;
    bool gearFailed = false;
    bool landing = false;     // the landing copy flies on: only the outcome is watched
    bool escortLeft = false;
    bool escortKnown = false;  // the smoothed course below is started
    glm::vec3 escortCourse{0.0f};
    glm::vec3 escortVelocity{0.0f};
    float weaveSide = 1.0f;  // the side weaved to while too fast for the escort
    double weaveSince = 0.0;
    double lastRangeLog = -1e9;
};

}  // namespace

std::string Autopilot::beginMission(const Plane& p) {
    if (!p.gm->isMissionFlight) return "mission needs a story level's plane (start one through the plane selection)";
    if (!p.onGround && p.forwardSpeed > 5.0f) return "mission starts with the plane on the ground";
    heading_ = p.heading;
    beginState<MissionState>().ringsSeen = p.gm->checkPointsCollected;
    event(fmt::format("mission: story level {}", p.gm->levelNum));
    setPhase(Phase::Checklist);
    return "";
}

bool Autopilot::missionChecklist(const Plane& p) {
    if (phase_ != Phase::Checklist) return false;
    auto& s = modeState<MissionState>();
    stickX_ = stickY_ = 0.0f;
    throttle_ = 0.0f;
    // The start instructions are read and closed first; then one switch a frame, as fingers would.
    if (s.checklistStep < 0) {
        ++s.checklistStep;
        sky::Object* panel = p.gm->StartIntructionPanel.get();
        if (!panel || !panel->activeInHierarchy()) return true;
        sky::Object* play = mission::startCardClose(*p.gm);
        const std::string why = play ? sky::automationClick(*play) : std::string("it has no button to close it");
        event(why.empty() ? std::string("start instructions closed") : "start instructions not closed: " + why);
        return true;
    }
    if (s.checklistStep < static_cast<int>(std::size(kChecklist))) {
        const auto step = static_cast<std::size_t>(s.checklistStep++);
        const std::vector<sky::Object*> switches = mission::checklistSwitches(*p.gm);
        sky::Object* button = step < switches.size() ? switches[step] : nullptr;
        const std::string why = button ? sky::automationClick(*button) : std::string("not on the HUD");
        const char* what = kChecklist[step];
        event(why.empty() ? std::string("checklist: ") + what : fmt::format("checklist: {} failed ({})", what, why));
        return true;
    }
    setPhase(p.engine ? Phase::Rolling : Phase::StartingEngine);
    return true;
}

void Autopilot::flyMission(const Plane& p) {
    GameManager& gm = *p.gm;
    auto& s = modeState<MissionState>();
    if (missionChecklist(p)) return;
    // The engine and the take-off run as in every mode; from the lift-off on the guide target
    // is flown at, climbing.
    if (phase_ == Phase::StartingEngine || phase_ == Phase::Rolling) {
        takeoff(p);
        return;
    }
    if (phase_ == Phase::Climbing && p.height > safeHeight - 5.0f) {
        event(fmt::format("level at {:.0f} m", p.height));
        setPhase(Phase::Cruising);
    }
    if (p.parts && p.parts->canTyersFold && p.height > gearUpHeight && !gm.tyresClosed) pressGear(p, false);
    const float cruise = p.takeOff * cruiseFactor;

    if (gm.checkPointsCollected > s.ringsSeen) {
        s.ringsSeen = gm.checkPointsCollected;
        event(fmt::format("ring {} passed", s.ringsSeen));
    }
    if (!s.gearFailed && mission::gearFailed(gm)) {
        s.gearFailed = true;
        event("gear failure: heading for the water landing zone");
    }
    if (const sky::Object* jet = mission::escort(gm); jet && world_.time().time - s.lastRangeLog >= kRangeLogSeconds) {
        s.lastRangeLog = world_.time().time;
        event(fmt::format("escort {:.0f} m away", glm::distance(jet->transform().position(), p.position)));
    }

    sky::Object* target = mission::objective(gm);
    if (target != s.aim.get()) {
        s.aim = target;
        if (target) event("guide target: " + target->name);
    }
    bool leftEscort = false;
    if (!target) {
        hold(p, heading_, safeHeight, cruise, maxBank);
        return;
    }
    // A landing zone is entered through its gate in the air; everything else is flown at.
    sky::Object* zone = target;
    sky::Object* gate = mission::landingGate(zone);
    // An escort is followed until the landing zone has asked for a landing speed.
    if (!gate && mission::isEscort(*target))
        if (sky::Object* end = mission::landingZone(gm); end && mission::zoneCallsIn(end)) {
            zone = end;
            gate = mission::landingGate(end);
            leftEscort = true;
        }
    if (leftEscort != s.escortLeft) {
        s.escortLeft = leftEscort;
        event("near the landing zone: leaving the escort for the landing gate");
    }
    if (!gate && mission::isEscort(*target)) {
        followEscort(p, *target, cruise);
        return;
    }
    if (!gate) {
        steerAt(p, target->transform().position(), cruise);
        return;
    }
    if (mission::runwayBusy(gm)) {
        if (!s.holding && mission::zoneCallsIn(zone)) {
            s.holding = true;
            event("runway busy: holding beside the landing gate");
        }
        holdOff(p, gate->transform().position(), cruise);
        return;
    }
    if (s.holding) {
        s.holding = false;
        event("runway clear: heading for the landing gate");
    }
    steerAt(p, gate->transform().position(), cruise);
}

void Autopilot::steerAt(const Plane& p, glm::vec3 point, float cruise) {
    const glm::vec3 to = point - p.position;
    const float flat = glm::length(glm::vec2(to.x, to.z));
    // Lead the turn by the track's error, as fly-through does; meet the point's height on arrival.
    const float bearing = flat > 1.0f ? bearingOf(to) : p.track;
    const float heading = bearing + std::clamp(sky::math::deltaAngle(p.track, bearing), -30.0f, 30.0f);
    const float timeToGo = std::max(flat / std::max(p.speed, 1.0f), 1.0f);
    float vs = std::clamp(to.y / timeToGo, -6.0f, 6.0f);
    if (p.height < safeHeight * 0.5f) vs = std::max(vs, 2.0f);  // never settle toward the ground
    holdTrack(p, heading, vs, cruise, p.height < kGentleBelow ? 15.0f : maxBank);
}

void Autopilot::followEscort(const Plane& p, const sky::Object& jet, float cruise) {
    // The escort weaves from side to side, faster than any plane can turn after it; its course
    // without the weave is where it goes: the jet's position smoothed over a few seconds. That
    // point is followed at the pace it moves. A plane too fast for that pace (a fast one barely
    // slows with the throttle shut) weaves across its way as widely as it must, which also bleeds
    // its speed, instead of overtaking the escort and turning back too far away.
    const float dt = world_.time().deltaTime;
    const glm::vec3 at = jet.transform().position();
    auto& s = modeState<MissionState>();
    if (!s.escortKnown) {
        s.escortKnown = true;
        s.escortCourse = at;
        s.escortVelocity = glm::vec3(0.0f);
        s.weaveSide = 1.0f;
        s.weaveSince = world_.time().time;
    }
    const float blend = std::min(1.0f, dt / escortSmoothing);
    const glm::vec3 before = s.escortCourse;
    s.escortCourse += (at - s.escortCourse) * blend;
    if (dt > 0.0f) s.escortVelocity += ((s.escortCourse - before) / dt - s.escortVelocity) * blend;
    const float pace = glm::length(glm::vec2(s.escortVelocity.x, s.escortVelocity.z));
    // The smoothed point trails the jet by the smoothing's lag; carried forward by it, it is
    // where the jet is on the average now.
    const glm::vec3 mean = s.escortCourse + s.escortVelocity * escortSmoothing;
    const glm::vec3 to = mean - p.position;
    const glm::vec2 way = pace > 1.0f ? glm::vec2(s.escortVelocity.x, s.escortVelocity.z) / pace : glm::vec2(to.x, to.z);
    // Ahead of it, the plane flies on the escort's way rather than turning back to it.
    const bool past = glm::dot(glm::vec2(to.x, to.z), way) < 0.0f && glm::length(glm::vec2(to.x, to.z)) < escortRejoin;
    const float gap = (past ? -1.0f : 1.0f) * glm::length(glm::vec2(to.x, to.z)) - escortGap;
    const float slowest = minimumApproach + 2.0f;
    const float want = std::clamp(pace + gap * escortCatchUp, 0.0f, pace + escortCatchUpMost);
    float speed = std::clamp(want, slowest, std::max(cruise, pace));
    // Near the landing zone the plane must be as fast as a take-off for the zone to call it in.
    const GameManager& gm = *p.gm;
    if (const sky::Object* end = mission::landingZone(gm);
        end && glm::distance(p.position, end->transform().position()) < LevelCompCollider::kWarnDistance)
        speed = std::max(speed, p.takeOff + rotateMargin);
    // The share of the speed that must not carry the plane toward the escort goes sideways.
    const float ratio = std::clamp(want / std::max(p.forwardSpeed, 1.0f), std::cos(glm::radians(escortWeaveMost)), 1.0f);
    const float weave = glm::degrees(std::acos(ratio));
    if (weave < 5.0f || world_.time().time - s.weaveSince >= escortWeaveSeconds) {
        s.weaveSide = -s.weaveSide;
        s.weaveSince = world_.time().time;
    }
    const float y = std::max(s.escortCourse.y + escortAbove, p.position.y - p.height + safeHeight);
    const float vs = std::clamp((y - p.position.y) / 5.0f, -6.0f, 6.0f);
    if (weave < 5.0f && !past) {
        steerAt(p, {mean.x, y, mean.z}, speed);
        return;
    }
    const float base = past ? bearingOf(glm::vec3(way.x, 0.0f, way.y)) : bearingOf(to);
    holdTrack(p, base + s.weaveSide * weave, vs, speed, p.height < kGentleBelow * 0.5f ? 25.0f : escortBank);
}

void Autopilot::holdOff(const Plane& p, glm::vec3 gate, float cruise) {
    // The circle's centre lies beside the gate, on the plane's side, so the circle never crosses it.
    glm::vec3 away = p.position - gate;
    away.y = 0.0f;
    const glm::vec3 side = glm::length(away) > 1.0f ? glm::normalize(away) : glm::vec3(1, 0, 0);
    const glm::vec3 centre = gate + side * kHoldOffset;
    glm::vec3 fromCentre = p.position - centre;
    fromCentre.y = 0.0f;
    const float angle = std::atan2(fromCentre.x, fromCentre.z);
    const float ahead = angle + glm::radians(40.0f);
    const glm::vec3 aim = centre + glm::vec3(std::sin(ahead), 0.0f, std::cos(ahead)) * kHoldRadius;
    steerAt(p, {aim.x, gate.y + kHoldAbove, aim.z}, cruise);
}

bool Autopilot::missionLanding() {
    // The landing copy flies the rest, and the player's plane is gone: watch for the outcome.
    auto& s = modeState<MissionState>();
    if (const GameManager* gm = GameManager::instance.get(); gm && !s.landing) {
        if (gm->dummyForLandSpawned) event("landing gate reached: the landing copy flies the landing path");
        s.landing = gm->dummyForLandSpawned || gm->levelFinished;
    }
    if (s.landing) missionWatch();
    return s.landing;
}

void Autopilot::missionWatch() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    stickX_ = stickY_ = 0.0f;
    const bool complete = gm->levelCompletePanel && gm->levelCompletePanel->activeInHierarchy();
    const bool failed = gm->levelFailedPanel && gm->levelFailedPanel->activeInHierarchy();
    if (!complete && !failed) return;
    if (complete) {
        const std::string coins = gm->levelCompCoinsText ? gm->levelCompCoinsText->text : std::string("?");
        event(fmt::format("level {} complete: {} stars, coins {}", gm->levelNum, gm->levelCompStarsEarned, coins));
    } else {
        const std::string why = gm->levelFailedReasonText ? gm->levelFailedReasonText->text : std::string("?");
        event(fmt::format("level {} failed: {}", gm->levelNum, why));
    }
    disengage();
}

}  // namespace app
