/*
 * Flies the plane, walks the pilot or drives the car by working the on-screen stick, slider and
 * buttons that a player would use. engage() looks a mode up in a table, runs its set-up and
 * installs its private state; beginFrame() then runs that mode's step. A flying step gets a fresh
 * reading of the plane and steers through layers that end in holdTrack(), which leaves the wanted
 * stick and throttle in members for apply() to send afterwards. Walking and driving skip both the
 * reading and apply(), and work their controls directly. The phase, heading, target and integrals
 * are shared between modes, so a mode's set-up has to run before its step.
 */
#include "app/autopilot/autopilot.h"
#include "app/autopilot/autopilot_plane.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_automation.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/JoystickManager.h"
#include "game/aircraft/RotateParts.h"
#include "game/gameplay/CourseParts.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/SpeedReadout.h"
#include "engine/ui/joystick.h"
#include "platform/car/car_controller.h"
#include "platform/character/character_controller.h"
#include "game/gameplay/QuickLevelRules.h"

namespace app {

namespace {

constexpr float kStickDegrees = 80.0f;  // attitude asked for by a full stick (the plane's own setting)

// Degrees from +Z towards +X, in -180 to 180, with the height part ignored: (1, 0, 0) gives 90 and
// (0, 0, -1) gives 180.
float headingOf(glm::vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }

struct ThroughState : Autopilot::ModeState {
    bool passed = false;      // the target is behind
    // Starts huge so that the first measured distance is taken as the nearest.
    float closest = 1e30f;    // nearest distance to the target so far, metres
    float holdHeight = 0.0f;  // the height held after passing
};

// The height is refreshed while there is still a gate to fly to, so it is ready when none is left.
struct CourseState : Autopilot::ModeState {
    float speed = 0.0f;       // the rings are flown at this speed
    float holdHeight = 0.0f;  // the height held after the finish
};

}  // namespace

// Depth first, root by root: with duplicate names, a match under an earlier root wins. Null when
// nothing has the name.
sky::Object* findAnywhere(sky::World& w, std::string_view name) {
    for (sky::Object* r : w.roots()) {
        if (r->name == name) return r;
        if (sky::Object* o = r->findDeep(name)) return o;
    }
    return nullptr;
}

Autopilot::Autopilot(sky::World& world) : world_(world) {}

const char* Autopilot::phaseName(Phase p) {
    switch (p) {
        case Phase::Idle: return "idle";
        case Phase::Checklist: return "checklist";
        case Phase::StartingEngine: return "starting engine";
        case Phase::Rolling: return "rolling";
        case Phase::Climbing: return "climbing";
        case Phase::Cruising: return "cruising";
        case Phase::Joining: return "joining the circuit";
        case Phase::Final: return "final approach";
        case Phase::Flare: return "flare";
        case Phase::Rollout: return "rollout";
        case Phase::Stopped: return "stopped";
    }
    return "?";
}

// Stamps the message with world time. Without a listener nothing is formatted or sent.
void Autopilot::event(const std::string& what) {
    if (onEvent) onEvent(fmt::format("t={:.1f}s {}", world_.time().time, what));
}

// Setting the current phase again changes nothing, so the integral survives repeated calls. A real
// change clears it, so that pitch correction built up in a climb does not leak into, say, the
// final approach.
void Autopilot::setPhase(Phase p) {
    if (p == phase_) return;
    phase_ = p;
    vsIntegral_ = 0.0f;
}

// False when there is no manager, no active plane in the scene or no flight controller on it.
// Height is worked out from runway_, so findRunway() must have succeeded first.
bool Autopilot::readPlane(Plane& p) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return false;
    sky::Object* o = gm->activeJet ? gm->activeJet.get() : nullptr;
    if (!o || !o->activeInHierarchy()) return false;
    auto* ac = o->getComponent<AeroplaneController>();
    if (!ac) return false;
    p.object = o;
    p.ac = ac;
    p.gm = gm;
    p.parts = o->getComponent<RotateParts>();
    p.position = o->transform().position();
    p.forward = o->transform().forward();
    if (const auto* rb = o->getComponent<sky::RigidBody>()) p.velocity = rb->velocity();
    p.speed = glm::length(p.velocity);
    p.forwardSpeed = ac->ForwardSpeed;
    p.verticalSpeed = p.velocity.y;
    // Height above the runway's start point, not above the ground below the plane; it can be
    // negative over lower land.
    p.height = p.position.y - runway_.top;
    p.heading = headingOf(p.forward);
    const glm::vec3 flat{p.velocity.x, 0.0f, p.velocity.z};
    // At 3 or less of horizontal speed the direction of motion means little, so the nose stands in
    // for the track.
    p.track = glm::length(flat) > 3.0f ? headingOf(flat) : p.heading;
    p.takeOff = static_cast<float>(ac->takeOffSpeed);
    // Before its first step the flight model has not probed yet: look down too.
    p.onGround = ac->isOnGround || (world_.time().stepCount == 0 && ac->isOnrunWay());
    p.engine = gm->engineStrted;
    p.destroyed = gm->jetDestroyed;
    return true;
}

// The result is cached, and engage() drops the cache before a flying mode so that moved or
// reloaded markers are read again.
bool Autopilot::findRunway() {
    if (runwayKnown_) return true;
    const sky::Object* s = findAnywhere(world_, "RunwayStart");
    const sky::Object* e = findAnywhere(world_, "RunwayEnd");
    if (!s || !e) return false;
    runway_.start = s->transform().position();
    runway_.end = e->transform().position();
    glm::vec3 d = runway_.end - runway_.start;
    d.y = 0.0f;
    // Markers closer than 1 m give no usable direction, and normalising a zero vector would put
    // NaN into all the later steering.
    if (glm::length(d) < 1.0f) return false;
    runway_.dir = glm::normalize(d);
    // The surface is taken as level at the start marker's height; the end marker's height is not
    // used.
    runway_.top = runway_.start.y;
    runwayKnown_ = true;
    return true;
}

// The table is static, so the pointer kept in mode_ stays valid. A null step, as in "off", means
// that set-up does all the work. The extra entry of "mission" is a watch that beginFrame() runs
// ahead of the step.
std::span<const Autopilot::Mode> Autopilot::modes() {
    // name, takes an object, flies the plane, set-up, one frame
    static const Mode table[] = {
        {"takeoff", false, true, &Autopilot::beginTakeoff, &Autopilot::flyTakeoff},
        {"fly-to", true, true, &Autopilot::beginToward, &Autopilot::flyToTarget},
        {"fly-through", true, true, &Autopilot::beginToward, &Autopilot::flyThrough},
        {"circuit", false, true, &Autopilot::beginCircuit, &Autopilot::circuit},
        {"course", false, true, &Autopilot::beginCourse, &Autopilot::flyCourse},
        {"mission", false, true, &Autopilot::beginMission, &Autopilot::flyMission, &Autopilot::missionLanding},
        // It reads the screen itself, so the shared reading of the plane is not done for it.
        {"player", false, false, &Autopilot::beginPlayer, &Autopilot::flyPlayer},
        {"walk-to", true, false, &Autopilot::beginWalk, &Autopilot::walkToTarget},
        {"drive-to", true, false, &Autopilot::beginDrive, &Autopilot::driveToTarget},
        {"off", false, false, &Autopilot::beginOff, nullptr},
    };
    return table;
}

// Matches the whole name, case included, and gives null for an unknown one.
const Autopilot::Mode* Autopilot::findMode(std::string_view name) {
    for (const Mode& m : modes())
        if (m.name == name) return &m;
    return nullptr;
}

// Builds the text for the unknown-mode message, as in "takeoff, fly-to PATH, fly-through PATH".
std::string Autopilot::modeList() {
    std::string list;
    for (const Mode& m : modes()) {
        if (!list.empty()) list += ", ";
        list += std::string(m.name) + (m.takesTarget ? " PATH" : "");
    }
    return list;
}

std::string_view Autopilot::mode() const { return mode_ ? mode_->name : std::string_view("off"); }

// Stops the steps but leaves the controls where they last stood; beginOff() is what centres the
// stick.
void Autopilot::disengage() {
    mode_ = nullptr;
    setPhase(Phase::Idle);
}

// Returns an empty string on success, otherwise the reason for refusing. The mode, its state and
// the target are replaced here only after set-up has agreed, so a refusal does not switch the
// running mode off.
std::string Autopilot::engage(const std::string& mode, sky::Object* target) {
    const Mode* m = findMode(mode);
    if (!m) return "unknown autopilot mode '" + mode + "' (" + modeList() + ")";
    if (m->takesTarget && !target) return mode + " needs the path of an object";
    if (!m->takesTarget && target) return mode + " takes no object";
    Plane p;
    // New state waits in nextState_ until set-up succeeds. The old state_ is still in place during
    // set-up, which beginOff() needs in order to let go of the car's controls.
    nextState_.reset();
    if (m->flies) {
        // Runway before plane: readPlane() measures height from it.
        runwayKnown_ = false;
        if (!findRunway()) return "the scene has no runway (RunwayStart and RunwayEnd)";
        if (!readPlane(p)) return "there is no active plane to fly";
        if (p.destroyed) return "the active plane has crashed";
    }
    if (std::string why = (this->*m->begin)(p); !why.empty()) return why;
    state_ = std::move(nextState_);
    // "off" has no step, so the mode becomes null and the rest of the hand-over is skipped.
    mode_ = m->fly ? m : nullptr;
    if (!mode_) return "";
    target_ = target;
    // Remembered so that beginFrame() can tell when another plane has become the active one.
    plane_ = p.object;
    modeStart_ = world_.time().time;
    throttle_ = JoystickManager::instance && JoystickManager::instance->throttleSlider
                    ? JoystickManager::instance->throttleSlider->value() : 0.0f;
    // The integral starts from the slider's present position, so engine power does not jump when
    // the autopilot takes over.
    throttleIntegral_ = throttle_;
    lastOnGround_ = p.onGround;
    return "";
}

// Works whatever was running, even nothing. The car comes first, while its drive state still
// records which controls are held.
std::string Autopilot::beginOff(const Plane&) {
    releaseCar();
    if (GameManager* gm = GameManager::instance.get(); gm && gm->Player)
        if (auto* walker = gm->Player->getComponent<sky::CharacterController>(); walker && walker->joystick)
            (void)sky::automationRelease(*walker->joystick);
    disengage();
    stickX_ = stickY_ = 0.0f;
    (void)sky::automationStick(world_, 0.0f, 0.0f);
    return "";
}

// On the ground the runway's direction is held, whichever way the nose points. In the air the
// present heading is kept and the engine and rolling phases are skipped.
std::string Autopilot::beginTakeoff(const Plane& p) {
    heading_ = p.onGround ? headingOf(runway_.dir) : p.heading;
    setPhase(p.onGround ? (p.engine ? Phase::Rolling : Phase::StartingEngine) : Phase::Climbing);
    return "";
}

// Shared by fly-to and fly-through. Starting in the air goes directly to Cruising, which makes
// takingOff() stand aside from the first frame.
std::string Autopilot::beginToward(const Plane& p) {
    heading_ = p.onGround ? headingOf(runway_.dir) : p.heading;
    setPhase(p.onGround ? (p.engine ? Phase::Rolling : Phase::StartingEngine) : Phase::Cruising);
    beginState<ThroughState>();
    return "";
}

std::string Autopilot::beginCircuit(const Plane& p) {
    // circuit() has no phase that could get a plane off the ground.
    if (p.onGround) return "circuit starts in the air (use takeoff first)";
    touchedDown_ = false;
    setPhase(Phase::Joining);
    return "";
}

// A flying mode switches itself off when its plane is gone, replaced or crashed, before any
// steering is worked out from it.
void Autopilot::beginFrame() {
    if (!mode_) return;
    // A watch that returns true has used up the frame: neither the step nor apply() runs.
    if (mode_->watch && (this->*mode_->watch)()) return;
    Plane p;
    if (!mode_->flies) {
        (this->*mode_->fly)(p);
        return;
    }
    if (!readPlane(p) || p.object != plane_.get()) {
        event("autopilot off: the plane it flew is gone");
        disengage();
        return;
    }
    if (p.destroyed) {
        event("autopilot off: the plane has crashed");
        disengage();
        return;
    }
    // Counted down before the step, so pressGear() sees this frame's value.
    gearCooldown_ = std::max(0.0f, gearCooldown_ - world_.time().deltaTime);
    (this->*mode_->fly)(p);
    // Stored after the step, so that during the step it still holds the previous frame's contact.
    lastOnGround_ = p.onGround;
    // The step may have disengaged, and then the controls must not be driven any more.
    if (mode_) apply();
}

// cruiseStart_ below zero means "not cruising yet". The first cruising frame records the time, and
// the circuit is engaged cruiseBeforeCircuit seconds later if asked for. A refused engagement
// leaves the timer alone, so it is tried again next frame.
void Autopilot::flyTakeoff(const Plane& p) {
    takeoff(p);
    if (phase_ != Phase::Cruising) {
        cruiseStart_ = -1.0;
    } else if (cruiseStart_ < 0.0) {
        cruiseStart_ = world_.time().time;
    } else if (circuitAfterTakeoff && world_.time().time - cruiseStart_ >= cruiseBeforeCircuit) {
        (void)engage("circuit", nullptr);
    }
}

// True means the take-off used this frame and the caller must not steer as well.
bool Autopilot::takingOff(const Plane& p) {
    if (phase_ != Phase::StartingEngine && phase_ != Phase::Rolling && phase_ != Phase::Climbing) return false;
    takeoff(p);
    // The phase is read again because takeoff() may just have changed it. Cruising is not let in
    // at the top, so this is reported once per take-off.
    if (phase_ == Phase::Cruising && target_) event("heading for " + target_->name);
    return true;
}

void Autopilot::flyToTarget(const Plane& p) {
    if (takingOff(p)) return;
    if (target_) {
        const glm::vec3 t = target_->transform().position();
        // Stays at least 40 m above the target: one standing 100 m above the runway is flown to at
        // 140 m, unless safeHeight is higher still.
        flyTo(p, t, std::max(safeHeight, t.y - runway_.top + 40.0f));
    } else {
        // The target has gone: carry on along the heading chosen at set-up.
        hold(p, heading_, safeHeight, p.takeOff * cruiseFactor, maxBank);
    }
}

// Distances of 300, 20 and then 25 m leave 20 as the nearest. At 25 m, with the target behind, it
// counts as passed if 20 is inside passRadius. A wider miss does not count, and steerThrough()
// turns back for another try.
void Autopilot::flyThrough(const Plane& p) {
    if (takingOff(p)) return;
    const float cruise = p.takeOff * cruiseFactor;
    auto& s = modeState<ThroughState>();
    if (s.passed || !target_) {
        hold(p, heading_, s.passed ? s.holdHeight : safeHeight, cruise, maxBank);
        return;
    }
    const glm::vec3 to = target_->transform().position() - p.position;
    const float distance = glm::length(to);
    if (distance < s.closest) s.closest = distance;
    // Passed once the target is behind and no longer getting nearer: level off on this heading.
    if (glm::dot(to, p.velocity) < 0.0f && distance > s.closest && s.closest < passRadius) {
        event(fmt::format("passed through {} ({:.1f} m from its centre)", target_->name, s.closest));
        s.passed = true;
        // The track, not the nose, so that levelling off asks for no turn.
        heading_ = p.track;
        s.holdHeight = p.height;
        return;
    }
    steerThrough(p, target_->transform().position(), cruise, 8.0f);
}

// Speed is chosen in this order: a race flies at the racer's speed times raceMargin, a timed level
// at timedCourseSpeed, and any other at courseSpeed or cruise, whichever is faster.
std::string Autopilot::beginCourse(const Plane& p) {
    if (!p.gm->isSmallLevelsMode || !p.gm->courseParts()) return "course flies a quick level (start one with --start quick N)";
    const quick::LevelRules& rules = quick::rules(p.gm->levelNum);
    beginState<CourseState>().speed = rules.racerSpeed > 0.0f ? rules.racerSpeed * raceMargin
                   : rules.timer          ? timedCourseSpeed
                                          : std::max(courseSpeed, p.takeOff * cruiseFactor);
    setPhase(Phase::Idle);  // decided once the HUD is up and the plane has settled on its start
    return "";
}

// The first ring that is still active is next, so progress relies on passed rings being switched
// off. With none left it is the finish, or null if the course has no finish.
sky::Object* Autopilot::nextGate(const Plane& p) const {
    const CourseParts* course = p.gm->courseParts();
    if (!course) return nullptr;
    if (course->rings)
        for (const auto& r : course->rings->children())
            if (r->activeSelf()) return r.get();
    return course->finish.get();
}

// The fastest speed at which the coming turns can still be flown, from v = sqrt(a * r) with
// courseTurnAccel as the sideways acceleration.
float Autopilot::cornerSpeed(const Plane& p, const sky::Object& gate) const {
    // The gates in flying order: the one passed last (or the start), this one, the ones after it.
    const CourseParts* course = p.gm->courseParts();
    // No course means no limit; the caller takes the smaller of this and its own speed.
    if (!course) return 1e30f;
    std::vector<glm::vec2> gates;
    const auto flat = [](const sky::Object& o) {
        const glm::vec3 at = o.transform().position();
        return glm::vec2(at.x, at.z);
    };
    // The start goes first so that the first ring has a neighbour before it.
    if (course->jetPos) gates.push_back(flat(*course->jetPos));
    std::size_t current = 0;
    if (course->rings)
        for (const auto& r : course->rings->children()) {
            if (r.get() == &gate) current = gates.size();
            // Inactive rings are listed too: the one just passed shapes the turn at this gate.
            gates.push_back(flat(*r));
        }
    if (course->finish) {
        if (course->finish.get() == &gate) current = gates.size();
        gates.push_back(flat(*course->finish));
    }
    const auto speedFor = [this](float radius) { return std::sqrt(courseTurnAccel * radius); };
    // Stays huge when there is no turn to slow for. A turn needs a gate on both sides, so the loop
    // leaves out the first and last entries of the list.
    float fastest = 1e30f;
    // The turns at this gate and the next: the circle through a gate and its two neighbours.
    for (std::size_t i = std::max<std::size_t>(current, 1); i + 1 < gates.size() && i <= current + 1; ++i) {
        const glm::vec2 a = gates[i - 1], b = gates[i], c = gates[i + 1];
        // Twice the area of the triangle of gates, and near zero when they lie in a line.
        const float cross = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        // Radius is the product of the sides over four times the area. Gates 300, 400 and 500 m
        // apart give 120000 for cross and a radius of 250 m. Gates in a line are skipped, since
        // they would divide by zero.
        if (cross > 1e-3f) fastest = std::min(fastest, speedFor(glm::distance(a, b) * glm::distance(b, c) * glm::distance(a, c) / (2.0f * cross)));
    }
    // And the turn still to make onto this gate: the circle along the track through it.
    const glm::vec2 to = flat(gate) - glm::vec2(p.position.x, p.position.z);
    const float off = std::abs(glm::radians(sky::math::deltaAngle(p.track, headingOf(glm::vec3(to.x, 0.0f, to.y)))));
    // A circle that touches the track and meets the gate has radius distance / (2 sin off): 400 m
    // away and 30 degrees off gives 400 m. The angle stops at 90 degrees, because beyond it the
    // sine shrinks and a gate behind would seem to allow a wider turn.
    if (off > glm::radians(5.0f)) fastest = std::min(fastest, speedFor(glm::length(to) / (2.0f * std::sin(std::min(off, glm::half_pi<float>())))));
    // Corners never slow the plane below cruise speed.
    return std::max(fastest, p.takeOff * cruiseFactor);
}

// The phase stays Idle until the plane's controls are shown and the plane is free to move; only
// then is it known whether to roll or to fly on.
void Autopilot::flyCourse(const Plane& p) {
    auto& s = modeState<CourseState>();
    // A cut-scene is on: the controls are not there yet.
    if (!p.gm->canvasPlane || !p.gm->canvasPlane->activeInHierarchy()) return;
    // Held in the air: the throttle lets it go.
    if (const auto* rb = p.object->getComponent<sky::RigidBody>(); rb && sky::has(rb->constraints, sky::Freeze::Position)) {
        throttle_ = 1.0f;
        stickX_ = stickY_ = 0.0f;
        return;
    }
    if (phase_ == Phase::Idle) {
        // A plane not held in the air stands on the runway (it may not have touched it yet).
        const bool onRunway = !quick::rules(p.gm->levelNum).heldStart;
        heading_ = onRunway ? headingOf(runway_.dir) : p.heading;
        setPhase(onRunway ? (p.engine ? Phase::Rolling : Phase::StartingEngine) : Phase::Cruising);
    }
    // The climb is handed over at gearUpHeight, not at safeHeight as in a plain take-off, so the
    // plane turns for the first ring early.
    if ((phase_ == Phase::StartingEngine || phase_ == Phase::Rolling || (phase_ == Phase::Climbing && p.height < gearUpHeight))) {
        takeoff(p);
        return;
    }
    if (phase_ != Phase::Cruising) setPhase(Phase::Cruising);
    if (p.parts && p.parts->canTyersFold && p.height > gearUpHeight) pressGear(p, false);
    if (sky::Object* gate = nextGate(p)) {
        // Storing the gate as the target makes the event appear once per gate rather than once per
        // frame.
        if (gate != target_.get()) {
            target_ = gate;
            event("heading for " + gate->name);
        }
        steerThrough(p, gate->transform().position(), std::min(s.speed, cornerSpeed(p, *gate)), courseClimb);
        // Kept up to date so that, when no gate is left, the plane flies on straight at the height
        // it had.
        heading_ = p.track;
        s.holdHeight = p.height;
    } else {
        hold(p, heading_, s.holdHeight, s.speed, maxBank);
    }
}

void Autopilot::steerThrough(const Plane& p, glm::vec3 point, float speed, float maxClimb) {
    // Steer onto the point and ask for the climb or descent that meets its height on arrival.
    // Leading the turn by the track's error closes the sideways miss that plain pursuit leaves.
    const glm::vec3 to = point - p.position;
    const float flat = glm::length(glm::vec2(to.x, to.z));
    // Within 1 m sideways the bearing would swing wildly, so the track is kept.
    const float bearing = flat > 1.0f ? headingOf(to) : p.track;
    const float error = sky::math::deltaAngle(p.track, bearing);
    // With a track of 10 and a bearing of 30 the error is 20 and the heading asked for is 50. The
    // lead is at most 30 degrees.
    float heading = bearing + std::clamp(error, -30.0f, 30.0f);
    // A point left behind (a gate just missed) is turned back to one way round: near 180 degrees
    // off, the side of the error flips from frame to frame and the turns would cancel.
    if (std::abs(error) > 100.0f) {
        // The side is chosen once and kept until the error is back to 100 degrees or less.
        if (turnBackSide_ == 0.0f) turnBackSide_ = error > 0.0f ? 1.0f : -1.0f;
        heading = p.track + 90.0f * turnBackSide_;
    } else {
        turnBackSide_ = 0.0f;
    }
    // 600 m away at 60 m/s leaves 10 s, so a point 50 m higher asks for 5 m/s. The floors of 1
    // keep the division sound when slow or almost there.
    const float timeToGo = std::max(flat / std::max(p.speed, 1.0f), 1.0f);
    const float vs = std::clamp(to.y / timeToGo, -maxClimb, maxClimb);
    holdTrack(p, heading, vs, speed, maxBank);
}

// Moves one phase at a time from engine start to Cruising; in any later phase it keeps the plane
// level on heading_ with the gear up. The callers watch phase_ to see how far it has got.
void Autopilot::takeoff(const Plane& p) {
    const float cruise = p.takeOff * cruiseFactor;
    switch (phase_) {
        case Phase::StartingEngine: {
            stickX_ = stickY_ = 0.0f;
            sky::Object* button = p.gm->engImg ? &p.gm->engImg->object() : nullptr;
            if (!button) return;
            // The button is pressed and held, not clicked, until the engine reports that it runs.
            // holdingEngine_ prevents a second press, and a refused press is tried again next
            // frame.
            if (!p.engine && !holdingEngine_) {
                if (sky::automationDown(*button).empty()) holdingEngine_ = true;
            } else if (p.engine) {
                if (holdingEngine_) (void)sky::automationUp(*button);
                holdingEngine_ = false;
                event("engine started");
                setPhase(Phase::Rolling);
            }
            return;
        }
        case Phase::Rolling: {
            throttle_ = 1.0f;
            // Keep straight down the runway with a touch of yaw.
            stickX_ = std::clamp(sky::math::deltaAngle(p.heading, heading_) * 0.02f, -0.1f, 0.1f);
            // Negative is nose up, the same sign that holdTrack() uses.
            stickY_ = p.forwardSpeed >= p.takeOff + rotateMargin ? -0.6f : 0.0f;
            // Off the ground at speed: a plane still settling onto its wheels has not lifted off.
            if (!p.onGround && p.forwardSpeed > 0.5f * p.takeOff) {
                event(fmt::format("lift-off at {:.0f} KM/H", gameplay::shownSpeed(p.speed)));
                setPhase(Phase::Climbing);
            }
            return;
        }
        case Phase::Climbing: {
            if (p.parts && p.parts->canTyersFold && p.height > gearUpHeight) pressGear(p, false);
            // Bank is held to 10 degrees while still low.
            hold(p, heading_, safeHeight, cruise, 10.0f);
            // hold() climbs ever more slowly near its height, at only 1 m/s when 5 m short, so
            // waiting for the full height would drag on.
            if (p.height > safeHeight - 5.0f) {
                event(fmt::format("level at {:.0f} m", p.height));
                setPhase(Phase::Cruising);
            }
            return;
        }
        default:
            if (p.parts && p.parts->canTyersFold) pressGear(p, false);
            hold(p, heading_, safeHeight, cruise, maxBank);
            return;
    }
}

// Only the point's place on the map is used; the height to fly comes separately.
void Autopilot::flyTo(const Plane& p, glm::vec3 point, float height) {
    const glm::vec3 to = point - p.position;
    const float heading = glm::length(glm::vec2(to.x, to.z)) > 1.0f ? headingOf(to) : p.track;
    hold(p, heading, height, p.takeOff * cruiseFactor, maxBank);
}

// Lands the plane in order: Joining, Final, Flare, Rollout, Stopped. The final can fall back to
// Joining to go round; the later phases do not.
void Autopilot::circuit(const Plane& p) {
    const glm::vec3 d = runway_.dir;
    // A runway along +Z gives +X here.
    const glm::vec3 right{d.z, 0.0f, -d.x};
    const glm::vec3 touchdown = runway_.start + d * touchdownInset;
    const glm::vec3 rel = p.position - touchdown;
    const float along = glm::dot(rel, d);   // negative before the touchdown point
    const float cross = glm::dot(rel, right);  // positive right of the centre line
    const float runwayHeading = headingOf(d);
    // Slower than take-off speed by a margin, but not below minimumApproach.
    const float approach = std::max(minimumApproach, p.takeOff - approachMargin);
    const float cruise = p.takeOff * cruiseFactor;

    switch (phase_) {
        case Phase::Joining: {
            // Cleared here so that going round lowers the gear again on the next approach.
            gearLowered_ = false;
            if (p.parts && p.parts->canTyersFold) pressGear(p, false);
            // Fly to the end of a downwind leg beside the final, on the side the plane is on; the
            // turn onto the final then ends near the centre line.
            const float side = cross >= 0.0f ? 1.0f : -1.0f;
            // Two turn radii to the side is the width of a half turn, and the extra radius along
            // the runway leaves the whole final length after it.
            const glm::vec3 gate = touchdown - d * (finalLength(p) + turnRadius(p)) + right * (side * 2.0f * turnRadius(p));
            const glm::vec3 to = gate - p.position;
            const float toGate = glm::length(glm::vec2(to.x, to.z));
            // Slows from cruise towards approach speed over the last 1200 m.
            hold(p, headingOf(to), circuitHeight, toGate > 1200.0f ? cruise : approach + 3.0f, maxBank);
            if (glm::length(glm::vec2(to.x, to.z)) < std::max(250.0f, turnRadius(p))) {
                event("turning final");
                setPhase(Phase::Final);
            }
            return;
        }
        case Phase::Final: {
            // The gear goes down once per approach; what the player does with it after is theirs.
            if (!gearLowered_) {
                pressGear(p, true);
                // pressGear() may do nothing while its cooldown runs, so this turns true only once
                // the gear reads as down or cannot fold. Until then the press is repeated each
                // frame.
                gearLowered_ = !p.parts || !p.parts->canTyersFold || p.parts->open;
            }
            // Close on the extended centre line at a sideways speed that shrinks with the distance
            // to it, then ride the glide slope down.
            const float v = std::max(p.speed, 1.0f);
            // 150 m right of the line asks for 10 m/s to the left. At 50 m/s that is a heading
            // about 11.5 degrees left of the runway's. The 0.85 limit keeps the arcsine in range
            // and the cut at no more than about 58 degrees.
            const float closing = std::clamp(-cross / 15.0f, -0.85f * v, 0.85f * v);
            const float heading = runwayHeading + glm::degrees(std::asin(closing / v));
            const float slope = std::tan(glm::radians(glideSlope));
            // The slope's height at this distance, level at circuitHeight far out and zero past
            // the touchdown point.
            const float pathHeight = std::clamp(-along * slope, 0.0f, circuitHeight);
            const bool established =
                std::abs(cross) < 50.0f && std::abs(sky::math::deltaAngle(p.track, runwayHeading)) < 12.0f;
            // Once lined up, the slope's own sink rate is the base and the height error only
            // corrects it: 4 m too high adds 1 m/s of descent.
            const float vs = (established ? -p.speed * slope : 0.0f) + 0.25f * (pathHeight - p.height);
            holdTrack(p, heading, std::clamp(vs, -6.0f, 3.0f), approach, established ? finalBank : maxBank);
            // The check below still runs in this frame and wins, so a plane at 10 m that is too
            // fast goes round instead of flaring.
            if (p.height < 12.0f && established) setPhase(Phase::Flare);
            // Too fast this close to the ground, or not lined up in time: go round.
            if ((p.height < 30.0f && p.forwardSpeed >= p.takeOff - 0.5f) ||
                (!established && along > -0.25f * finalLength(p))) {
                event("not set for landing, going around");
                setPhase(Phase::Joining);
            }
            return;
        }
        case Phase::Flare: {
            // One degree of heading for each 10 m off the line, up to 20 degrees.
            const float intercept = std::clamp(cross * 0.1f, -20.0f, 20.0f);
            // The sink eases with height, 1.5 m/s at 10 m, but stays at 0.7 m/s or more so that
            // the plane does not float along the runway.
            holdTrack(p, runwayHeading - intercept, -std::max(0.7f, 0.15f * p.height), approach, finalBank * 0.5f);
            // Has to follow holdTrack(), which sets the throttle itself.
            if (p.forwardSpeed >= p.takeOff - 0.5f) throttle_ = 0.0f;
            // Both the wheels and the game's own in-air flag must agree before it counts as a
            // touchdown.
            if (p.onGround && !p.gm->inAir) {
                event(fmt::format("touchdown at {:.0f} KM/H, gear {}", gameplay::shownSpeed(p.speed), p.gm->tyresClosed ? "up" : "down"));
                setPhase(Phase::Rollout);
            }
            return;
        }
        case Phase::Rollout: {
            throttle_ = 0.0f;
            stickY_ = 0.0f;
            stickX_ = std::clamp(sky::math::deltaAngle(p.heading, runwayHeading) * 0.02f, -0.1f, 0.1f);
            // At 5 m/s it already counts as stopped; the Stopped phase keeps the throttle closed
            // from then on.
            if (p.speed <= 5.0f) {
                event(fmt::format("stopped {:.0f} m down the runway", glm::dot(p.position - runway_.start, d)));
                stickX_ = 0.0f;
                setPhase(Phase::Stopped);
            }
            return;
        }
        case Phase::Stopped:
            throttle_ = 0.0f;
            stickX_ = stickY_ = 0.0f;
            return;
        default: setPhase(Phase::Joining); return;
    }
}

// Grows with take-off speed: 40 gives 440 m, within 250 to 600 m.
float Autopilot::turnRadius(const Plane& p) const { return std::clamp(p.takeOff * 11.0f, 250.0f, 600.0f); }

// A take-off speed of 40 gives 1600 m; the limits of 900 and 1800 m are met at 22.5 and 45.
float Autopilot::finalLength(const Plane& p) const { return std::clamp(p.takeOff * 40.0f, 900.0f, 1800.0f); }

// Turns a height error into a climb rate: 10 m low asks for 2 m/s. The limits of 6 up and 5 down
// are met at 30 m low and 25 m high.
void Autopilot::hold(const Plane& p, float heading, float height, float speed, float maxBankDeg) {
    const float vs = std::clamp(0.2f * (height - p.height), -5.0f, 6.0f);
    holdTrack(p, heading, vs, speed, maxBankDeg);
}

// Every steering path ends here. It turns a track, a climb rate and a speed into stick and
// throttle values, which stay in members until apply().
void Autopilot::holdTrack(const Plane& p, float heading, float verticalSpeed, float speed, float maxBankDeg) {
    const float dt = world_.time().deltaTime;
    // Close to the speed where gravity comes back: wings nearly level, no climbing, full power.
    const bool slow = p.forwardSpeed < minimumApproach - 0.5f;
    // This overrides the caller's wishes, since a steep bank or a climb would cost speed the plane
    // does not have.
    if (slow) {
        maxBankDeg = std::min(maxBankDeg, 12.0f);
        verticalSpeed = std::min(verticalSpeed, 0.0f);
        speed = std::max(speed, minimumApproach + 2.0f);
    }
    // One degree of bank for each degree of track error, up to the limit.
    const float bank = std::clamp(sky::math::deltaAngle(p.track, heading) * 1.0f, -maxBankDeg, maxBankDeg);
    const float v = std::max(p.speed, 1.0f);
    // Learns the pitch needed beyond plain geometry: 1 m/s short for one second adds 0.8 degrees.
    // The limit of 8 stops it from building up without end while the plane cannot follow.
    vsIntegral_ = std::clamp(vsIntegral_ + dt * 0.8f * (verticalSpeed - p.verticalSpeed), -8.0f, 8.0f);
    // Climbing at 5 m/s with a speed of 50 needs about 5.7 degrees, before the learned part is
    // added.
    const float pitch = std::clamp(glm::degrees(std::asin(std::clamp(verticalSpeed / v, -0.5f, 0.5f))) + vsIntegral_, -12.0f, 18.0f);
    // A bank of 20 degrees is a quarter of full stick.
    stickX_ = bank / kStickDegrees;
    stickY_ = -pitch / kStickDegrees;
    const float err = speed - p.forwardSpeed;
    // 5 m/s too slow adds 0.2 throttle per second here and 0.6 at once below. The integral also
    // runs while slow, when the output is simply full power.
    throttleIntegral_ = std::clamp(throttleIntegral_ + dt * 0.04f * err, 0.0f, 1.0f);
    throttle_ = slow ? 1.0f : std::clamp(throttleIntegral_ + 0.12f * err, 0.0f, 1.0f);
}

// Does nothing if the gear is fixed, already as wanted, or was pressed within the last 2 seconds;
// callers can therefore ask every frame.
void Autopilot::pressGear(const Plane& p, bool wantDown) {
    if (!p.parts || !p.parts->canTyersFold || p.parts->open == wantDown || gearCooldown_ > 0.0f) return;
    // The gear has two buttons, and whichever is on screen is the one to press.
    sky::Object* button = p.gm->gearOnBtn && p.gm->gearOnBtn->activeInHierarchy() ? p.gm->gearOnBtn.get()
                          : p.gm->gearOffBtn && p.gm->gearOffBtn->activeInHierarchy() ? p.gm->gearOffBtn.get() : nullptr;
    if (!button) return;
    // An empty answer means the click was taken; otherwise no cooldown starts and the next frame
    // tries again.
    if (sky::automationClick(*button).empty()) {
        event(wantDown ? "gear down" : "gear up");
        gearCooldown_ = 2.0f;
    }
}

void Autopilot::apply() {
    // The stick is found once, not searched for in the whole scene every frame.
    if (!stick_ || !stick_->isActiveAndEnabled()) stick_ = world_.findComponent<sky::Joystick>();
    if (sky::Joystick* j = stick_.get()) (void)sky::automationStick(*j, std::clamp(stickX_, -1.0f, 1.0f), std::clamp(stickY_, -1.0f, 1.0f));
    if (JoystickManager* jm = JoystickManager::instance.get(); jm && jm->throttleSlider) {
        const float now = jm->throttleSlider->value();
        // Tiny differences are not sent, but an exact zero is, so the throttle closes fully
        // instead of resting at 0.001.
        if (std::abs(now - throttle_) > 0.002f || (throttle_ == 0.0f && now != 0.0f))
            (void)sky::automationSlider(jm->throttleSlider->object(), throttle_);
    }
}

}  // namespace app

namespace app {

namespace {

// Null unless the pilot can be walked right now, with the reason in why if the caller wants it.
sky::CharacterController* onFootPilot(std::string* why) {
    GameManager* gm = GameManager::instance.get();
    auto* walker = gm && gm->Player ? gm->Player->getComponent<sky::CharacterController>() : nullptr;
    // The order matters: each test relies on the ones before it to have ruled out null pointers.
    const char* fault = !walker                                          ? "there is no pilot"
                        : !gm->Player->activeInHierarchy()               ? "the pilot is not on the airport"
                        : gm->isEnteredInCar || gm->isEnteredInPlane     ? "the pilot is not on foot"
                        : !walker->joystick || !walker->joystick->object().activeInHierarchy() ? "the on-foot joystick is not shown"
                                                                         : nullptr;
    if (fault) {
        if (why) *why = fault;
        return nullptr;
    }
    return walker;
}

// A car counts as driven when its controller is enabled and its controls are on screen.
sky::CarController* drivenCar(std::string* why) {
    GameManager* gm = GameManager::instance.get();
    auto* car = gm && gm->ActiveCar ? gm->ActiveCar->getComponent<sky::CarController>() : nullptr;
    const char* fault = !car                                     ? "there is no car near the pilot"
                        : !car->enabled() || !gm->carControlsCanvas || !gm->carControlsCanvas->activeInHierarchy()
                            ? "nobody drives the car (its controls are not shown)"
                            : nullptr;
    if (fault) {
        if (why) *why = fault;
        return nullptr;
    }
    return car;
}

// A name's place here is its bit in DriveState::held, and the names are also those of the objects
// under the car's canvas.
constexpr const char* kCarControls[] = {"Gas", "Brake", "Left", "Right"};

struct WalkState : Autopilot::ModeState {
    float best = 1e30f;  // nearest flat distance so far, metres
    double bestAt = 0.0;  // when it was reached
};

struct DriveState : Autopilot::ModeState {
    sky::Ref<sky::Object> car;  // the car driven
    unsigned held = 0;          // which of Gas, Brake, Left, Right are held (bits)
    bool arriving = false;      // at the target, braking to rest
};

}  // namespace

std::string Autopilot::beginWalk(const Plane&) {
    std::string why;
    if (!onFootPilot(&why)) return why;
    // The clock must start now: left at zero, the first frames could already look blocked.
    beginState<WalkState>().bestAt = world_.time().time;
    return "";
}

void Autopilot::walkToTarget(const Plane&) {
    sky::CharacterController* walker = onFootPilot(nullptr);
    if (!walker || !target_) {
        event("autopilot off: the pilot is no longer on foot");
        disengage();
        return;
    }
    const glm::vec3 to = target_->transform().position() - walker->transform().position();
    const glm::vec2 flat{to.x, to.z};
    const float distance = glm::length(flat);
    const double now = world_.time().time;
    auto& s = modeState<WalkState>();
    // Only a gain of more than 5 cm counts as progress, so jitter against a wall does not restart
    // the blocked timer.
    if (distance < s.best - 0.05f) {
        s.best = distance;
        s.bestAt = now;
    }
    // There, or against it (a plane, a wall) and getting no nearer.
    const bool blocked = now - s.bestAt >= walkBlocked;
    if (distance <= walkArrival || blocked) {
        (void)sky::automationRelease(*walker->joystick);
        event(fmt::format("walked to {} ({:.1f} m from it{})", target_->name, distance, blocked ? ", blocked" : ""));
        disengage();
        return;
    }
    // The stick walks relative to the view: up is where the camera looks.
    const glm::vec3 ahead = walker->viewCamera ? walker->viewCamera->transform().forward() : walker->transform().forward();
    glm::vec2 fwd{ahead.x, ahead.z};
    // A camera looking straight down has no direction on the ground, so +Z stands in.
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : glm::vec2(0.0f, 1.0f);
    // With the view along +Z and the target towards +X, right is (1, 0) and the stick goes fully
    // to the right.
    const glm::vec2 right{fwd.y, -fwd.x};
    const glm::vec2 dir = glm::normalize(flat);
    (void)sky::automationStick(*walker->joystick, glm::dot(dir, right), glm::dot(dir, fwd));
}

// Presses or releases a control only when that changes what is held, so it can be called each
// frame. The name must be one of kCarControls, or the press is not remembered.
void Autopilot::holdCarControl(const char* name, bool down) {
    auto* s = dynamic_cast<DriveState*>(state_.get());
    if (!s) return;  // only drive-to holds the car's controls
    GameManager* gm = GameManager::instance.get();
    sky::Object* canvas = gm && gm->carControlsCanvas ? gm->carControlsCanvas.get() : nullptr;
    sky::Object* control = canvas ? canvas->findDeep(name) : nullptr;
    if (!control) return;
    unsigned bit = 0;
    for (unsigned i = 0; i < 4; ++i)
        if (std::string_view(kCarControls[i]) == name) bit = 1u << i;
    const bool held = (s->held & bit) != 0;
    if (down == held) return;
    // The bit flips only if the control took the change; a refused one is tried again on the next
    // call.
    if ((down ? sky::automationDown(*control) : sky::automationUp(*control)).empty()) s->held ^= bit;
}

void Autopilot::releaseCar() {
    for (const char* c : kCarControls) holdCarControl(c, false);
    // Forgets the presses even if the controls have vanished and could not be released.
    if (auto* s = dynamic_cast<DriveState*>(state_.get())) s->held = 0;
}

std::string Autopilot::beginDrive(const Plane&) {
    std::string why;
    sky::CarController* car = drivenCar(&why);
    if (!car) return why;
    // Kept so that changing to another car ends the drive instead of steering the new one.
    beginState<DriveState>().car = &car->object();
    return "";
}

void Autopilot::driveToTarget(const Plane&) {
    sky::CarController* car = drivenCar(nullptr);
    auto& s = modeState<DriveState>();
    if (!car || &car->object() != s.car.get() || !target_) {
        releaseCar();
        event("autopilot off: nobody drives the car");
        disengage();
        return;
    }
    const sky::Transform& t = car->transform();
    const glm::vec3 to = target_->transform().position() - t.position();
    const float distance = glm::length(glm::vec2(to.x, to.z));
    const float v = car->forwardSpeed();
    // Once arriving, it stays so: rolling back out of the radius does not start the drive again.
    if (s.arriving || distance <= driveArrival) {
        s.arriving = true;
        holdCarControl("Gas", false);
        holdCarControl("Left", false);
        holdCarControl("Right", false);
        // The brake is let go at 0.3 m/s, which counts as standing.
        holdCarControl("Brake", v > 0.3f);
        if (v <= 0.3f) {
            releaseCar();
            event(fmt::format("drove to {} ({:.1f} m short)", target_->name, distance));
            disengage();
        }
        return;
    }
    const float error = sky::math::deltaAngle(headingOf(t.forward()), headingOf(to));
    // Steering is on or off: inside the deadband neither side is held, which stops the wheel from
    // flicking left and right.
    holdCarControl("Left", error < -steerDeadband);
    holdCarControl("Right", error > steerDeadband);
    // Slow for sharp turns and for the arrival.
    const float wanted = std::min(driveSpeed * (std::abs(error) > 45.0f ? 0.4f : 1.0f), distance * driveSlowdown);
    holdCarControl("Gas", v < wanted);
    // Between the wanted speed and 3 m/s above it the car coasts, so gas and brake do not
    // alternate.
    holdCarControl("Brake", v > wanted + 3.0f);
}

}  // namespace app
