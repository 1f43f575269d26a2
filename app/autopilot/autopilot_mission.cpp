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

// The HUD's checklist switches, in the order a pilot works them.
constexpr struct {
    const char* path;
    const char* what;
} kChecklist[] = {
    {"Checklist/SeatBelt/Button", "seat belt fastened"},
    {"Checklist/Doors/Button", "doors closed"},
    {"Checklist/Lights/Light1", "light 1 on"},
    {"Checklist/Lights/Light2", "light 2 on"},
    {"Checklist/Lights/Light3", "light 3 on"},
};

// Holding circle beside the gate: this far out, this wide (metres), flown this high above it.
constexpr float kHoldOffset = 700.0f;
constexpr float kHoldRadius = 350.0f;
constexpr float kHoldAbove = 20.0f;
// While climbing out below this height the turns stay gentle.
constexpr float kGentleBelow = 40.0f;
// Seconds between two reports of the escort's range.
constexpr double kRangeLogSeconds = 20.0;

}  // namespace

std::string Autopilot::beginMission(const Plane& p) {
    if (!p.gm->isMissionFlight) return "mission needs a story level's plane (start one through the plane selection)";
    if (!p.onGround && p.forwardSpeed > 5.0f) return "mission starts with the plane on the ground";
    heading_ = p.heading;
    checklistStep_ = -1;  // the start instructions, then the switches
    ringsSeen_ = p.gm->checkPointsCollected;
    aim_ = nullptr;
    holding_ = gearFailed_ = landing_ = escortLeft_ = escortKnown_ = false;
    lastRangeLog_ = -1e9;
    event(fmt::format("mission: story level {}", p.gm->levelNum));
    setPhase(Phase::Checklist);
    return "";
}

bool Autopilot::missionChecklist(const Plane& p) {
    if (phase_ != Phase::Checklist) return false;
    stickX_ = stickY_ = 0.0f;
    throttle_ = 0.0f;
    // The start instructions are read and closed first; then one switch a frame, as fingers would.
    if (checklistStep_ < 0) {
        ++checklistStep_;
        sky::Object* panel = p.gm->StartIntructionPanel.get();
        if (!panel || !panel->activeInHierarchy()) return true;
        sky::Object* play = panel->find("PlayBtn");
        const std::string why = play ? sky::automationClick(*play) : std::string("it has no PlayBtn");
        event(why.empty() ? std::string("start instructions closed") : "start instructions not closed: " + why);
        return true;
    }
    if (checklistStep_ < static_cast<int>(std::size(kChecklist))) {
        const auto& item = kChecklist[checklistStep_++];
        sky::Object* button = p.gm->canvasPlane ? p.gm->canvasPlane->find(item.path) : nullptr;
        const std::string why = button ? sky::automationClick(*button) : std::string("not on the HUD");
        event(why.empty() ? std::string("checklist: ") + item.what : fmt::format("checklist: {} failed ({})", item.what, why));
        return true;
    }
    setPhase(p.engine ? Phase::Rolling : Phase::StartingEngine);
    return true;
}

void Autopilot::flyMission(const Plane& p) {
    GameManager& gm = *p.gm;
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

    if (gm.checkPointsCollected > ringsSeen_) {
        ringsSeen_ = gm.checkPointsCollected;
        event(fmt::format("ring {} passed", ringsSeen_));
    }
    if (!gearFailed_ && mission::gearFailed(gm)) {
        gearFailed_ = true;
        event("gear failure: heading for the water landing zone");
    }
    if (const sky::Object* jet = mission::escort(gm); jet && world_.time().time - lastRangeLog_ >= kRangeLogSeconds) {
        lastRangeLog_ = world_.time().time;
        event(fmt::format("escort {:.0f} m away", glm::distance(jet->transform().position(), p.position)));
    }

    sky::Object* target = mission::objective(gm);
    if (target != aim_.get()) {
        aim_ = target;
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
    if (leftEscort != escortLeft_) {
        escortLeft_ = leftEscort;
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
        if (!holding_ && mission::zoneCallsIn(zone)) {
            holding_ = true;
            event("runway busy: holding beside the landing gate");
        }
        holdOff(p, gate->transform().position(), cruise);
        return;
    }
    if (holding_) {
        holding_ = false;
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
    if (!escortKnown_) {
        escortKnown_ = true;
        escortCourse_ = at;
        escortVelocity_ = glm::vec3(0.0f);
        weaveSide_ = 1.0f;
        weaveSince_ = world_.time().time;
    }
    const float blend = std::min(1.0f, dt / escortSmoothing);
    const glm::vec3 before = escortCourse_;
    escortCourse_ += (at - escortCourse_) * blend;
    if (dt > 0.0f) escortVelocity_ += ((escortCourse_ - before) / dt - escortVelocity_) * blend;
    const float pace = glm::length(glm::vec2(escortVelocity_.x, escortVelocity_.z));
    // The smoothed point trails the jet by the smoothing's lag; carried forward by it, it is
    // where the jet is on the average now.
    const glm::vec3 mean = escortCourse_ + escortVelocity_ * escortSmoothing;
    const glm::vec3 to = mean - p.position;
    const glm::vec2 way = pace > 1.0f ? glm::vec2(escortVelocity_.x, escortVelocity_.z) / pace : glm::vec2(to.x, to.z);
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
    if (weave < 5.0f || world_.time().time - weaveSince_ >= escortWeaveSeconds) {
        weaveSide_ = -weaveSide_;
        weaveSince_ = world_.time().time;
    }
    const float y = std::max(escortCourse_.y + escortAbove, p.position.y - p.height + safeHeight);
    const float vs = std::clamp((y - p.position.y) / 5.0f, -6.0f, 6.0f);
    if (weave < 5.0f && !past) {
        steerAt(p, {mean.x, y, mean.z}, speed);
        return;
    }
    const float base = past ? bearingOf(glm::vec3(way.x, 0.0f, way.y)) : bearingOf(to);
    holdTrack(p, base + weaveSide_ * weave, vs, speed, p.height < kGentleBelow * 0.5f ? 25.0f : escortBank);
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
