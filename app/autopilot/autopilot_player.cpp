// The player mode: a story or quick level flown from the screen alone, as a person plays it. Each
// frame it reads the screen view (screen_view.h) and nothing else: it closes the start card, works
// the checklist rows that read "No", tries the throttle and else holds the engine button until its
// countdown goes, rolls with the stick back until the plane lifts (learning the take-off speed),
// and then flies at what it sees: the ring or the approach gate nearest the guide line's end, else
// that end itself (an escort when it moves, followed behind); on a course the ring drawn or shown
// on the minimap, then the finish, paced by the clock and the turns; a star ahead by the way is
// taken on the side; a runway it is told to wait for is circled until the tower clears it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autopilot_plane.h"
#include "app/autopilot/screen_view.h"

namespace app {

namespace {

float bearing(glm::vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }
float flat(glm::vec3 v) { return glm::length(glm::vec2(v.x, v.z)); }
float turn(float from, float to) { return std::remainder(to - from, 360.0f); }
// Below this height (m) the turns stay gentle.
constexpr float kGentleHeight = 20.0f;

// The checklist rows and the switches in each, in the order a thumb works them.
constexpr struct {
    const char* row;
    const char* switches[3];
} kChecklist[] = {
    {"SeatBelt", {"Button"}},
    {"Doors", {"Button"}},
    {"Lights", {"Light1", "Light2", "Light3"}},
};

// The heading asked for to fly onto `bearing`: the turn led by its own size (closing the miss plain
// pursuit leaves), kept to the side it turns to while the bearing is nearly behind (else the
// side would flip from frame to frame and the plane fly straight on).
float leadHeading(float& side, float track, float bearing) {
    float err = turn(track, bearing);
    if (std::abs(err) > 120.0f && err * side < 0.0f) err += side * 360.0f;
    side = err >= 0.0f ? 1.0f : -1.0f;
    return track + std::clamp(err + std::clamp(err, -30.0f, 30.0f), -170.0f, 170.0f);
}

}  // namespace

// Everything the player mode remembers between frames.
struct Autopilot::PlayerState : ModeState {
    explicit PlayerState(sky::World& w) : screen(w) {}
    enum class Step { Reading, Engine, Rolling, Climbing, Flying };

    ScreenReader screen;
    Step step = Step::Reading;
    double nextTap = 0.0;            // one tap at a time, as a finger works
    bool engineHeld = false;
    bool countdownSeen = false;      // the engine's "Hold for" countdown has shown
    double engineSince = 0.0;
    float runwayHeading = 0.0f;
    float liftOffSpeed = 0.0f;       // learned at the lift-off
    float groundAltitude = -1.0f;    // the altitude readout standing on the ground (none: in the air)
    float turnSide = 1.0f;           // the way the plane last turned (1 right, -1 left)
    bool racing = false;             // a rival plane has been seen ahead on the course
    std::vector<glm::vec3> planesBefore;  // where other planes were drawn the frame before, and when
    double planesBeforeAt = 0.0;
    bool extending = false;          // too close to turn onto the aim: flying on to make room
    double extendingSince = 0.0;
    glm::vec3 extendingFor{0.0f};    // ... to come round to this
    glm::vec3 legTo{0.0f};           // a course's ring flown at, and how far it is from the one before
    float legLength = 1e9f;
    bool legKnown = false;
    float turnRate = 15.0f;          // degrees a second the plane turns at, learnt in its turns
    // A moving guide line's end is an escort: its course smoothed over the weave, and its pace.
    glm::vec3 escortCourse{0.0f}, escortVelocity{0.0f}, guideBefore{0.0f};
    double guideBeforeAt = -1.0;
    bool escortKnown = false;
    bool escorting = false;          // following it (reported once)
    float weaveSide = 1.0f;
    double weaveSince = 0.0;
    // The plane's motion, from where it is drawn frame after frame.
    glm::vec3 last{0.0f};
    double lastAt = -1.0;
    glm::vec3 velocity{0.0f};
    bool waiting = false;            // told to wait for the runway
    bool cleared = false;            // ... and then told it may land
    bool gearDown = false;           // told to keep the gear down for the landing
    glm::vec3 waitFrom{0.0f};        // where the wait was told: circled beside
    std::string lastAim;
    std::string lastSaid;            // the instruction line last read through
    std::string typing;              // ... and as it is being typed
    double typingSince = 0.0;
    glm::vec3 ringAt{0.0f}, ringAxis{0.0f};  // the last ring or gate aimed at, and its axis
    glm::vec3 guideLast{0.0f};               // the guide line's end the frame before
    double guideMovedAt = 0.0;               // ... when it last moved
    bool starChosen = false;                 // flying at a star, this one
    glm::vec3 starAt{0.0f};
};

// What to fly at this frame: a point, the axis of the ring or gate there, and what it is.
struct Autopilot::PlayerAim {
    std::optional<glm::vec3> at;
    glm::vec3 through{0.0f};
    std::string what;
    float speed = 0.0f;  // flown at this speed (0: as what it is asks)
};

void Autopilot::hands(PlayerState& s) {
    s.screen.stick(stickX_, stickY_);
    s.screen.throttle(throttle_);
}

std::string Autopilot::beginPlayer(const Plane&) {
    // Whatever is on the screen now (a cut-scene, a card, the plane): it is played from there.
    nextState_ = std::make_unique<PlayerState>(world_);
    event("player: flying from the screen");
    setPhase(Phase::Checklist);
    return "";
}

void Autopilot::flyPlayer(const Plane&) {
    PlayerState& s = modeState<PlayerState>();
    const ScreenView& v = s.screen.read();
    if (playerOutcome(v)) return;
    playerReads(s, v);
    if (!v.self || !v.widget("/canvasPlane/Joystick")) {
        // A cut-scene or a card: the controls are not on the screen. A start card is read and closed.
        if (const auto* play = v.widget("StartInstructionPanel/PlayBtn"); play && v.time >= s.nextTap) {
            s.nextTap = v.time + 0.5;
            if (s.screen.tap(*play).empty()) event("player: start card closed");
        }
        return;
    }
    const Plane p = playerPlane(s, v);
    if (playerOnGround(s, v, p)) return;
    playerGear(s, v, p);
    const float cruise = std::max(p.takeOff * cruiseFactor, p.takeOff + 8.0f);
    if (s.step == PlayerState::Step::Climbing) {
        hold(p, s.runwayHeading, safeHeight, cruise, 10.0f);
        // Clear of the ground the plane turns to what it flies at, climbing on (gently while low).
        if (p.height > gearUpHeight) {
            s.step = PlayerState::Step::Flying;
            setPhase(Phase::Cruising);
        }
        hands(s);
        return;
    }
    playerFly(s, v, p, cruise);
}

bool Autopilot::playerOutcome(const ScreenView& v) {
    // The outcome card ends the flight.
    const auto onCard = [&](const char* card) {
        return std::any_of(v.widgets.begin(), v.widgets.end(), [&](const auto& w) { return w.path.find(card) != std::string::npos; });
    };
    const bool won = onCard("/LevelCompletePanel/");
    if (!won && !onCard("/LevelFailedPanel/")) return false;
    std::string said;
    for (const auto& w : v.widgets)
        if (!w.control && w.path.find(won ? "/LevelCompletePanel/" : "/LevelFailedPanel/") != std::string::npos)
            said += (said.empty() ? "" : " | ") + w.text;
    event(fmt::format("player: level {}: {}", won ? "complete" : "failed", said));
    disengage();
    return true;
}

void Autopilot::playerReads(PlayerState& s, const ScreenView& v) {
    // What the instruction line says, once it has been typed out.
    const auto* said = v.widget("/InstructionBox/InsText");
    if (!said || said->text == s.lastSaid) return;
    if (said->text != s.typing) {
        s.typing = said->text;
        s.typingSince = v.time;
    } else if (v.time - s.typingSince > 0.5) {
        s.lastSaid = said->text;
        event("player: read \"" + said->text + "\"");
    }
}

Autopilot::Plane Autopilot::playerPlane(PlayerState& s, const ScreenView& v) {
    // The plane's motion, measured from its picture over about a tenth of a second.
    const double dt = v.time - s.lastAt;
    if (dt >= 0.1 || s.lastAt < 0.0) {
        if (s.lastAt >= 0.0 && dt > 0.0) {
            const glm::vec3 was = s.velocity;
            s.velocity = (v.self->position - s.last) / static_cast<float>(dt);
            // How fast the plane turns with the stick well over: its own turn, learnt.
            if (std::abs(stickX_) > 0.4f && flat(was) > 10.0f && flat(s.velocity) > 10.0f)
                s.turnRate = std::max(s.turnRate * 0.999f, std::abs(turn(bearing(was), bearing(s.velocity))) / static_cast<float>(dt));
        }
        s.last = v.self->position;
        s.lastAt = v.time;
    }
    Plane p;
    p.position = v.self->position;
    p.forward = v.self->facing;
    p.velocity = s.velocity;
    p.speed = v.speed.value_or(glm::length(s.velocity));
    p.forwardSpeed = p.speed;
    p.verticalSpeed = s.velocity.y;
    p.height = v.altitude.value_or(0.0f);
    p.heading = bearing(p.forward);
    p.track = flat(s.velocity) > 3.0f ? bearing(s.velocity) : p.heading;
    // Standing still the readout shows the height of the plane's middle: that much is the ground.
    if (s.step == PlayerState::Step::Reading && p.height < groundReading) s.groundAltitude = p.height;
    p.onGround = p.height <= s.groundAltitude + 1.5f;
    p.takeOff = s.liftOffSpeed > 0.0f ? s.liftOffSpeed : 30.0f;
    return p;
}

void Autopilot::playerGear(PlayerState& s, const ScreenView& v, const Plane& p) {
    // The gear goes up once clear of the ground, and down when the landing asks for it.
    if (v.saying("landing gears On")) s.gearDown = true;
    const auto gearButton = [&](const char* label) -> const ScreenView::Widget* {
        for (const auto& w : v.widgets)
            if (!w.control && w.text == label)
                if (const auto* b = v.widget(w.path.substr(0, w.path.rfind('/'))); b && b->control) return b;
        return nullptr;
    };
    // The button reads the gear's state; a tap changes it.
    if (const auto* b = gearButton(s.gearDown ? "GEAR UP" : "GEAR DOWN"); b && p.height > gearUpHeight)
        playerTap(s, *b, s.gearDown ? "gear down" : "gear up");
}

bool Autopilot::playerTap(PlayerState& s, const ScreenView::Widget& w, const std::string& what) {
    const double now = s.screen.view().time;
    if (now < s.nextTap) return false;
    s.nextTap = now + 0.15;
    if (!s.screen.tap(w).empty()) return false;
    event("player: " + what);
    return true;
}

bool Autopilot::playerOnGround(PlayerState& s, const ScreenView& v, const Plane& p) {
    // On the ground before the take-off: the start card, the checklist, the engine. A plane
    // held in the air is let go with the throttle and flown from where it hangs.
    if (s.step == PlayerState::Step::Reading && playerReady(s, v, p)) return true;
    if (s.step == PlayerState::Step::Engine && playerEngine(s, v, p)) return true;
    if (s.step == PlayerState::Step::Rolling && playerRoll(s, p)) return true;
    return false;
}

bool Autopilot::playerReady(PlayerState& s, const ScreenView& v, const Plane& p) {
    stickX_ = stickY_ = throttle_ = 0.0f;
    s.runwayHeading = p.heading;
    if (const auto* play = v.widget("StartInstructionPanel/PlayBtn")) {
        playerTap(s, *play, "start card closed");
        return true;
    }
    for (const auto& row : kChecklist) {
        const auto* value = v.widget(fmt::format("/Checklist/{}/Value", row.row));
        if (!value || value->text != "No") continue;
        for (const char* sw : row.switches) {
            if (!sw) break;
            const auto* button = v.widget(fmt::format("/Checklist/{}/{}", row.row, sw));
            if (button && button->control) {
                if (playerTap(s, *button, fmt::format("checklist {} {}", row.row, sw))) return true;
            }
        }
    }
    if (v.time < s.nextTap) return true;
    if (!p.onGround) {
        s.step = PlayerState::Step::Flying;
        setPhase(Phase::Cruising);
        event("player: in the air: throttle open");
    } else {
        s.step = PlayerState::Step::Engine;
        s.engineSince = v.time;
        setPhase(Phase::StartingEngine);
    }
    return false;
}

bool Autopilot::playerEngine(PlayerState& s, const ScreenView& v, const Plane& p) {
    // Is it running? The throttle opened for a moment tells (a tap on a running engine's
    // button would stop it). Then the button is held until its countdown has come and gone.
    const auto* button = v.widget("/canvasPlane/EngineButton");
    const bool counting = v.widget("/EngineButton/HoldFor/Countdown") != nullptr;
    s.countdownSeen = s.countdownSeen || counting;
    const bool probing = v.time - s.engineSince < engineProbeSeconds;
    const bool started = p.speed > 1.0f || (s.countdownSeen && !counting) || (!button && !probing);
    if (started) {
        if (s.engineHeld && button) (void)s.screen.release(*button);
        s.engineHeld = false;
        event("player: engine running");
        s.step = PlayerState::Step::Rolling;
        setPhase(Phase::Rolling);
        return false;
    }
    stickX_ = stickY_ = 0.0f;
    throttle_ = probing ? 1.0f : 0.0f;
    if (!probing && !s.engineHeld && button && button->control) s.engineHeld = s.screen.press(*button).empty();
    hands(s);
    return true;
}

bool Autopilot::playerRoll(PlayerState& s, const Plane& p) {
    // Full power, straight on, the stick back: the plane lifts when it is fast enough.
    throttle_ = 1.0f;
    stickX_ = std::clamp(turn(p.heading, s.runwayHeading) * 0.02f, -0.1f, 0.1f);
    stickY_ = -0.6f;
    if (!p.onGround && p.speed > 5.0f) {
        s.liftOffSpeed = p.speed;
        event(fmt::format("player: lift-off at {:.0f} KM/H", p.speed * 8.0f));
        s.step = PlayerState::Step::Climbing;
        setPhase(Phase::Climbing);
        return false;
    }
    hands(s);
    return true;
}

void Autopilot::playerFly(PlayerState& s, const ScreenView& v, const Plane& p, float cruise) {
    playerTower(s, v, p);
    PlayerAim aim = v.guideEnd ? guidedAim(v, p) : courseAim(v, p);
    // A guide line's end that moves is an escort to follow.
    const bool guided = v.guideEnd && aim.what == "guide line's end";
    if (!guided) s.escortKnown = false;
    const bool escort = guided && trackEscort(s, *v.guideEnd);
    playerStar(s, v, p, aim, escort);
    if (aim.at && glm::length(aim.through) > 0.5f) {
        s.ringAxis = aim.through;
        s.ringAt = *aim.at;
    }
    if (!aim.at && glm::length(s.ringAxis) > 0.5f) {
        lookForRing(s, p, cruise);
        return;
    }
    if (aim.what != s.lastAim && !(s.escorting && escort && aim.what != "Star")) {
        s.lastAim = aim.what;
        event("player: heading for the " + aim.what);
    }
    if (s.waiting) {
        circleForRunway(s, p, aim.at, cruise);
        return;
    }
    if (!aim.at) {
        hold(p, p.track, safeHeight, cruise, maxBank);
        hands(s);
        return;
    }
    // Near a landing zone drawn on the ground the plane must be as fast as a take-off for the
    // zone to ask for the landing.
    const bool zoneInSight = !v.seen("Zone").empty() || !v.seen("WaterZone").empty() || !v.seen("ZoneClear").empty();
    if (escort && aim.what != "Star") {
        playerEscort(s, p, *v.guideEnd, cruise, zoneInSight);
        hands(s);
        return;
    }
    s.escorting = false;
    flyAtAim(s, v, p, aim, cruise, zoneInSight);
}

void Autopilot::playerTower(PlayerState& s, const ScreenView& v, const Plane& p) {
    // Told to wait for the runway: circle where the word came, until the tower clears it.
    if (!s.waiting && !s.cleared && (v.saying("not free") || v.saying("Waiting for authorization"))) {
        s.waiting = true;
        s.waitFrom = p.position;
        event("player: told to wait: circling");
    }
    if (s.waiting && v.saying("your turn")) {
        s.waiting = false;
        s.cleared = true;
        event("player: cleared to land");
    }
}

Autopilot::PlayerAim Autopilot::guidedAim(const ScreenView& v, const Plane& p) const {
    // A drawn ring or gate by the guide line's end, else that end.
    if (const auto* t = nearestSeen(v, *v.guideEnd, {"Ring", "Finish", "ApproachGate"}, 40.0f))
        return {t->position, t->facing, t->look};
    return {glm::vec3(v.guideEnd->x, p.position.y - p.height + safeHeight, v.guideEnd->z), glm::vec3(0.0f), "guide line's end"};
}

Autopilot::PlayerAim Autopilot::courseAim(const ScreenView& v, const Plane& p) {
    // A course without a guide line: its next ring is the one drawn (one at a time), else where
    // the minimap shows it (on its rim when far: that way, at the plane's height); once no ring
    // shows, the finish, drawn or on the map.
    if (const ScreenView::Thing* t = nearestSeen(v, p.position, {"Ring"}, 1e9f)) return {t->position, t->facing, t->look};
    const auto onMap = [&](const char* sprite) -> const ScreenView::Marker* {
        const ScreenView::Marker* best = nullptr;
        for (const auto& m : v.markers)
            if (m.sprite == sprite && (!best || flat(m.position - p.position) < flat(best->position - p.position))) best = &m;
        return best;
    };
    const auto marked = [&](const ScreenView::Marker& m) {
        return PlayerAim{m.onRim ? glm::vec3(m.position.x, p.position.y, m.position.z) : m.position, glm::vec3(0.0f), "map marker"};
    };
    if (const auto* m = onMap("ring")) return marked(*m);
    if (const ScreenView::Thing* finish = nearestSeen(v, p.position, {"Finish"}, 1e9f)) return {finish->position, finish->facing, finish->look};
    if (const auto* m = onMap("icon/trophy")) return marked(*m);
    return {};
}

const ScreenView::Thing* Autopilot::nearestSeen(const ScreenView& v, glm::vec3 at, std::initializer_list<const char*> looks, float within) {
    const ScreenView::Thing* best = nullptr;
    float bestD = within;
    for (const char* look : looks)
        for (const ScreenView::Thing* t : v.seen(look))
            if (float d = flat(t->position - at); d < bestD) {
                bestD = d;
                best = t;
            }
    return best;
}

void Autopilot::playerStar(PlayerState& s, const ScreenView& v, const Plane& p, PlayerAim& aim, bool escort) const {
    // A star drawn ahead near the way is worth the detour; once chosen it is flown at until
    // taken (it goes) or passed.
    if (v.guideEnd) {
        if (flat(*v.guideEnd - s.guideLast) > 0.5f) s.guideMovedAt = v.time;
        s.guideLast = *v.guideEnd;
    }
    const ScreenView::Thing* star = nullptr;
    for (const ScreenView::Thing* t : v.guideEnd ? v.seen("Star") : std::vector<const ScreenView::Thing*>{}) {
        const glm::vec3 to = t->position - p.position;
        const bool chosen = s.starChosen && glm::distance(t->position, s.starAt) < 5.0f;
        // Behind an escort it is given up once the jet draws too far ahead.
        const bool keep = glm::dot(to, s.velocity) > 0.0f && !(escort && flat(*v.guideEnd - p.position) > escortLetGo);
        if ((chosen && keep) || (!s.starChosen && starOnTheWay(s, v, p, aim, escort, to))) star = t;
    }
    s.starChosen = star != nullptr;
    if (star) {
        s.starAt = star->position;
        // Behind an escort, at the pace that keeps the jet where it is followed.
        const float pace = flat(s.escortVelocity);
        const float gap = escort ? flat(*v.guideEnd - p.position) - escortGap : 0.0f;
        aim = {star->position, glm::vec3(0.0f), "Star",
               escort ? std::clamp(pace + gap * escortCatchUp, std::max(minimumApproach + 2.0f, pace), pace + escortCatchUpMost) : 0.0f};
    }
}

bool Autopilot::starOnTheWay(const PlayerState& s, const ScreenView& v, const Plane& p, const PlayerAim& aim, bool escort, glm::vec3 to) const {
    if (!aim.at || flat(to) > starReach || std::abs(turn(p.track, bearing(to))) > 60.0f) return false;
    if (escort) {
        // Behind an escort: one ahead by its way, while the jet is near enough to keep in range.
        const float pace = std::max(flat(s.escortVelocity), 1.0f);
        const glm::vec2 way = glm::vec2(s.escortVelocity.x, s.escortVelocity.z) / pace;
        const float aside = std::abs(way.x * to.z - way.y * to.x);
        return glm::dot(glm::vec2(to.x, to.z), way) > 0.0f && aside < starAside && v.guideEnd &&
               flat(*v.guideEnd - p.position) < escortLetGo;
    }
    const glm::vec3 toAim = *aim.at - p.position;
    if (aim.what == "Ring") {
        // Between rings (flown in order): one by the line to the next ring, well before it, so
        // that the ring is still met square after it.
        const glm::vec2 line = glm::vec2(toAim.x, toAim.z) / std::max(flat(toAim), 1.0f);
        const float along = glm::dot(glm::vec2(to.x, to.z), line);
        const float aside = std::abs(line.x * to.z - line.y * to.x);
        return along > 0.0f && along < flat(toAim) - starBeforeRing && aside < starAside;
    }
    // A still guide line's end: one well before what is flown at.
    return v.time - s.guideMovedAt > 3.0 && flat(to) < flat(toAim) - 100.0f;
}

void Autopilot::lookForRing(PlayerState& s, const Plane& p, float cruise) {
    // Out of sight, the next ring lies the way the last one faced; nothing there yet, the
    // plane circles and looks round. Either way clear of the hills.
    const glm::vec3 ahead = s.ringAt + s.ringAxis * 600.0f;
    if (s.lastAim != "way the last ring faced") event("player: looking for the next ring");
    s.lastAim = "way the last ring faced";
    const bool there = flat(ahead - p.position) < 200.0f;
    hold(p, there ? p.track + 40.0f : bearing(ahead - p.position), safeHeight, cruise, maxBank);
    hands(s);
}

void Autopilot::circleForRunway(PlayerState& s, const Plane& p, std::optional<glm::vec3> zone, float cruise) {
    // A circle beside where the wait was told, away from the zone.
    const glm::vec3 away = zone ? glm::vec3(s.waitFrom.x - zone->x, 0.0f, s.waitFrom.z - zone->z) : glm::vec3(0.0f);
    const glm::vec3 c = s.waitFrom + (flat(away) > 1.0f ? glm::normalize(away) * 600.0f : glm::vec3(0.0f));
    const glm::vec3 from = p.position - c;
    const float a = std::atan2(from.x, from.z) + glm::radians(40.0f);
    const glm::vec3 next = c + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * 400.0f;
    hold(p, bearing(next - p.position), safeHeight, cruise, maxBank);
    hands(s);
}

float Autopilot::playerCourseSpeed(PlayerState& s, const ScreenView& v, const Plane& p, const PlayerAim& target) {
    // A course: from the first sight of a rival plane nearer the next ring than this one, a
    // race flown at full speed. A plane slower than a racer (parked, or traffic round the
    // airport) is no rival.
    const glm::vec3 aim = *target.at;
    const float mine = glm::distance(p.position, aim);
    const float dt = static_cast<float>(v.time - s.planesBeforeAt);
    std::vector<glm::vec3> planes;
    for (const ScreenView::Thing* t : v.seen("PlanePaint")) {
        planes.push_back(t->position);
        float moved = 1e9f;
        for (glm::vec3 q : s.planesBefore) moved = std::min(moved, glm::distance(q, t->position));
        // ... nor one on the ground (the ground is the plane's height below it, as the readout tells).
        const bool flying = t->position.y > p.position.y - p.height + kGentleHeight;
        const bool racer = flying && !s.planesBefore.empty() && dt > 0.0f && moved / dt > rivalSpeed;
        if (!s.racing && racer && glm::distance(t->position, aim) < mine - 20.0f && glm::distance(t->position, p.position) < 1500.0f) {
            s.racing = true;
            event("player: a rival is ahead: racing");
        }
    }
    s.planesBefore = std::move(planes);
    s.planesBeforeAt = v.time;
    if (s.racing) return raceSpeed;
    // The leg from the last ring to this one: the next is likely as near, and may lie well off
    // to the side, so the leg is flown slowly enough to turn a right angle in its length. (A
    // ring known from the map alone is not yet where it is drawn: the leg waits for the sight.)
    if (target.what != "map marker" && glm::distance(aim, s.legTo) > 30.0f) {
        s.legLength = s.legKnown ? glm::distance(aim, s.legTo) : 1e9f;
        s.legTo = aim;
        s.legKnown = true;
    }
    const float legPace = std::max(0.4f * glm::radians(s.turnRate) * s.legLength, p.takeOff + ringMargin);
    // Against the clock: fast enough to make the ring with time to spare, and no faster (the
    // slower, the tighter the turn onto the ring after).
    if (v.timer && *v.timer > timerMargin)
        return std::clamp(glm::distance(p.position, aim) / (*v.timer - timerMargin), p.takeOff * cruiseFactor, courseSpeed + 30.0f);
    return std::min({courseSpeed + 30.0f, coursePaceFactor * p.takeOff, legPace});
}

void Autopilot::flyAtAim(PlayerState& s, const ScreenView& v, const Plane& p, const PlayerAim& aim, float cruise, bool zoneInSight) {
    // A gate is met square: the point aimed at slides out along its axis while far off. A ring
    // faces the way to the next, so it is met square by flying at its centre.
    glm::vec3 point = *aim.at;
    const glm::vec3 to = point - p.position;
    if (aim.what == "ApproachGate" && flat(to) > 60.0f) {
        glm::vec3 axis = glm::normalize(glm::vec3(aim.through.x, 0.0f, aim.through.z) + glm::vec3(1e-5f));
        if (glm::dot(axis, to) < 0.0f) axis = -axis;  // from whichever side the plane comes
        point -= axis * std::min(0.35f * flat(to), 300.0f);
    }
    float speed = cruise;
    if (!v.guideEnd) speed = playerCourseSpeed(s, v, p, aim);
    else if (aim.what == "Ring") speed = p.takeOff + ringMargin;  // slow, for the tightest turns between rings
    if (aim.speed > 0.0f) speed = aim.speed;
    if (zoneInSight) speed = std::max(speed, p.takeOff + 3.0f);
    const glm::vec3 go = point - p.position;
    const float b = flat(go) > 1.0f ? bearing(go) : p.track;
    if (!v.guideEnd) {
        // A course's next ring off to the side: slow enough for the plane's own turn (as learnt)
        // to bring it round onto the ring, with room to spare.
        const float off = std::sin(glm::radians(std::min(std::abs(turn(p.track, b)), 90.0f)));
        if (off > 0.1f) speed = std::clamp(0.8f * glm::radians(s.turnRate) * flat(go) / (2.0f * off), p.takeOff + ringMargin, speed);
    }
    // Too near to turn onto it: fly on to make room (for a few seconds at most), then come round.
    // The turn's size is the plane's own, as learnt from its turns so far.
    const float radius = std::max(p.speed, 1.0f) / glm::radians(s.turnRate);
    if (!s.extending && flat(go) < 1.2f * radius && std::abs(turn(p.track, b)) > 75.0f) {
        s.extending = true;
        s.extendingSince = v.time;
        s.extendingFor = *aim.at;
        event("player: too close to turn: flying on to come round");
    }
    // Done with room enough, nearly turned onto it, after a while, or for something else now
    // (a ring just passed is drawn behind for a moment before the next shows).
    if (s.extending && (flat(go) > 2.2f * radius || std::abs(turn(p.track, b)) < 30.0f || v.time - s.extendingSince > extendSeconds ||
                        flat(*aim.at - s.extendingFor) > 30.0f))
        s.extending = false;
    const float heading = s.extending ? p.track : leadHeading(s.turnSide, p.track, b);
    const float timeToGo = std::max(flat(go) / std::max(p.speed, 1.0f), 1.0f);
    const float climb = v.guideEnd && aim.what != "Star" ? 8.0f : 12.0f;  // a star is small: met at its height
    float vs = std::clamp(go.y / timeToGo, -climb, climb);
    if (p.height < 25.0f) vs = std::max(vs, 2.0f);  // never settle onto the ground
    holdTrack(p, heading, vs, speed, p.height < kGentleHeight ? 15.0f : maxBank);
    hands(s);
}

bool Autopilot::trackEscort(PlayerState& s, glm::vec3 end) {
    // The guide line's end on an escort weaves with it; its course without the weave, smoothed
    // over a few seconds, and its pace. False while it is no escort (still, or just jumped).
    const double now = s.screen.view().time;
    const float dt = s.guideBeforeAt < 0.0 ? 0.0f : static_cast<float>(now - s.guideBeforeAt);
    const glm::vec3 moved = dt > 0.0f ? (end - s.guideBefore) / dt : glm::vec3(0.0f);
    s.guideBefore = end;
    s.guideBeforeAt = now;
    // A jump is the guidance turning to something new, not a flight.
    if (!s.escortKnown || flat(moved) * dt > escortJump) {
        s.escortKnown = true;
        s.escortCourse = end;
        s.escortVelocity = glm::vec3(0.0f);
        s.weaveSince = now;
        return false;
    }
    const float blend = std::min(1.0f, dt / escortSmoothing);
    s.escortCourse += (end - s.escortCourse) * blend;
    s.escortVelocity += (glm::vec3(moved.x, 0.0f, moved.z) - s.escortVelocity) * blend;
    return flat(s.escortVelocity) >= 3.0f;  // a still end is a place, not an escort
}

void Autopilot::playerEscort(PlayerState& s, const Plane& p, glm::vec3 end, float cruise, bool zoneInSight) {
    // The smoothed course is followed at the pace it moves (as the mission mode does with the
    // same numbers). A plane too fast for that pace weaves across its way to bleed it.
    const double now = s.screen.view().time;
    const float pace = flat(s.escortVelocity);
    const glm::vec3 mean = s.escortCourse + s.escortVelocity * escortSmoothing;
    const glm::vec3 to = mean - p.position;
    const glm::vec2 way = glm::vec2(s.escortVelocity.x, s.escortVelocity.z) / pace;
    // How far behind it the plane is: from the jet itself, which the smoothed course lags while
    // it speeds up.
    const glm::vec3 toJet = end - p.position;
    const bool past = glm::dot(glm::vec2(toJet.x, toJet.z), way) < 0.0f && flat(toJet) < escortRejoin;
    const float gap = (past ? -1.0f : 1.0f) * flat(toJet) - escortGap;
    const float want = std::clamp(pace + gap * escortCatchUp, 0.0f, pace + escortCatchUpMost);
    // Never slower than the escort goes (a fast plane cannot win back what it loses): the weave
    // takes up what is too much.
    float speed = std::clamp(want, std::max(minimumApproach + 2.0f, pace), std::max(cruise, pace + escortCatchUpMost));
    if (zoneInSight) speed = std::max(speed, p.takeOff + 3.0f);  // for the zone to call the landing
    const float ratio = std::clamp(want / std::max(p.forwardSpeed, 1.0f), std::cos(glm::radians(escortWeaveMost)), 1.0f);
    const float weave = glm::degrees(std::acos(ratio));
    if (weave < 5.0f || now - s.weaveSince >= escortWeaveSeconds) {
        s.weaveSide = -s.weaveSide;
        s.weaveSince = now;
    }
    const float vs = std::clamp(0.2f * (safeHeight - p.height), -6.0f, 6.0f);
    const float base = past ? bearing(glm::vec3(way.x, 0.0f, way.y)) : bearing(to);
    const float heading = weave < 5.0f && !past ? leadHeading(s.turnSide, p.track, base) : base + s.weaveSide * weave;
    holdTrack(p, heading, vs, speed, p.height < kGentleHeight ? 25.0f : escortBank);
    if (!s.escorting) event(fmt::format("player: following the escort ({:.0f} m/s)", pace));
    s.escorting = true;
}

}  // namespace app
