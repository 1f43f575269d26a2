#pragma once
// The built-in pilot of scripts, bots and the headless demo. It flies the active plane only through
// the player's own controls (the engine button held down, the throttle slider, the on-screen
// joystick and the gear button); it reads the plane's state the way a pilot reads instruments.
//
// Modes: takeoff (start the engine if needed, roll, lift off, climb to a safe height, hold level),
// mission (a story level from its plane on the ground: checklist, engine, take-off, then whatever
// the guide line points at, to the landing gate; it reports the level's outcome),
// fly-to (fly toward an object), fly-through (pass the plane's centre through an object's centre,
// then hold level), circuit (from the air: back to the runway, land, stop), course (the current
// quick level: release a held plane or take off, fly every ring in order and the finish, fast
// enough to beat its racers and its timer), player (a story or quick level flown from what the
// screen shows alone, autopilot_player.cpp), walk-to (the pilot on foot walks to an object
// through the on-foot joystick), drive-to (the car drives to an object through its pedals and
// steering buttons), off (stick centred, throttle kept). The modes live in one table
// (autopilot.cpp), each with its own state (one struct per mode, made fresh when the mode begins),
// so a new mode is one row and one state. It is a world system, so its hands move at the start of
// every frame.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "app/autopilot/screen_view.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"

namespace sky {
class Joystick;
class Object;
class World;
}  // namespace sky

namespace app {

/// The first object named `name`, a root or anywhere below one; nullptr when none.
sky::Object* findAnywhere(sky::World& w, std::string_view name);

class Autopilot : public sky::WorldSystem {
public:
    struct Plane;  // what the pilot sees this frame
    /// One way of flying: a row of the mode table.
    struct Mode {
        std::string_view name;
        bool takesTarget;  // the mode moves relative to an object (MODE PATH)
        bool flies;        // the mode needs the active plane and the runway (each frame too)
        /// Sets the mode up for the plane as it is; "" or why it cannot be flown from here.
        std::string (Autopilot::*begin)(const Plane&);
        /// Moves one frame; null for "off". A mode that does not fly gets an empty Plane.
        void (Autopilot::*fly)(const Plane&);
        /// Runs before the plane is read each frame; true when it has taken the frame (the
        /// mission's landing copy flies on without the player's plane). Null: none.
        bool (Autopilot::*watch)() = nullptr;
    };
    /// What one mode keeps between frames; each mode's own derives from it, in the mode's file.
    struct ModeState {
        virtual ~ModeState() = default;
    };
    /// Every mode, "off" included.
    static std::span<const Mode> modes();
    /// The mode of that name, or nullptr.
    static const Mode* findMode(std::string_view name);
    /// "takeoff, fly-to PATH, ..., off" for messages.
    static std::string modeList();

    /// Where the current mode has got to.
    enum class Phase { Idle, Checklist, StartingEngine, Rolling, Climbing, Cruising, Joining, Final, Flare, Rollout, Stopped };

    explicit Autopilot(sky::World& world);

    /// Switches mode by name (see modes(); a mode that takes a target needs `target`). Returns ""
    /// or why the mode cannot be flown (unknown mode, no target, no active plane, circuit from the
    /// ground).
    std::string engage(const std::string& mode, sky::Object* target);

    /// The mode's name; "off" when not flying.
    std::string_view mode() const;
    bool engaged() const { return mode_ != nullptr; }
    Phase phase() const { return phase_; }
    static const char* phaseName(Phase p);

    /// Called with one line for each thing that happens (engine started, lift-off, touchdown...).
    std::function<void(const std::string&)> onEvent;

    // ---- flying technique (units/s, metres, degrees) ----------------------------------------
    float safeHeight = 80.0f;         // climb-out and cruise height above the runway
    float circuitHeight = 90.0f;      // height flown back to the runway
    float maxBank = 40.0f;            // banks asked for in turns
    float finalBank = 18.0f;          // banks allowed on the final approach
    float glideSlope = 3.5f;          // degrees of the final descent
    float touchdownInset = 250.0f;    // touchdown point past the runway start
    float cruiseFactor = 1.35f;       // cruise speed as a multiple of take-off speed
    float approachMargin = 3.5f;      // approach this much below take-off speed
    float minimumApproach = 21.5f;    // never slower (gravity returns below 20)
    float rotateMargin = 1.5f;        // lift the nose this much above take-off speed
    float gearUpHeight = 20.0f;
    float passRadius = 25.0f;         // fly-through: nearer than this counts as through (else go round)
    float raceMargin = 1.35f;         // course: the racers' speed times this
    float timedCourseSpeed = 120.0f;  // course: speed of a timed level (rings 15 s apart at most)
    float courseSpeed = 90.0f;        // course: speed of the other levels
    float courseTurnAccel = 14.0f;    // course: sideways acceleration a gate's turn is flown at (m/s^2)
    float courseClimb = 20.0f;        // course: climb or descent asked for at most (m/s)
    float raceSpeed = 190.0f;         // player: speed while a rival is ahead on a course
    float rivalSpeed = 60.0f;         // player: a plane seen moving faster than this on a course is a rival
    float groundReading = 15.0f;      // player: a readout below this at the start is on the ground
    float extendSeconds = 6.0f;       // player: flown on at most this long to make room for a turn
    float coursePaceFactor = 2.0f;    // player: a course without a rival or a clock at most this times take-off speed
    float timerMargin = 4.0f;         // player: a timed course's ring is made with this many seconds left
    float starReach = 500.0f;         // player: a star ahead nearer than this is flown through,
    float starAside = 60.0f;          // ... between rings when this near the line to the next ring
    float starBeforeRing = 120.0f;    // ... and at least this far before it
    float escortLetGo = 220.0f;       // player: a star is given up when the escort is this far ahead
    float engineProbeSeconds = 1.5f;  // player: the throttle is opened this long to see whether the engine runs
    float escortJump = 50.0f;         // player: a guide line's end moving farther in a frame has jumped
    float ringMargin = 4.0f;          // player: rings of a story level flown this much over take-off speed
    float escortSmoothing = 4.0f;     // mission: seconds the escort's weave is smoothed over
    float escortGap = 60.0f;          // mission: followed this far behind its smoothed course,
    float escortAbove = 20.0f;        // ... this high above it
    float escortCatchUp = 0.15f;      // mission: pace asked for per metre out of place,
    float escortCatchUpMost = 12.0f;  // ... at most this much over the escort's pace
    float escortWeaveMost = 70.0f;    // mission: a plane too fast for the escort weaves at most this
    float escortWeaveSeconds = 4.0f;  // ... many degrees off its way, to each side for this long,
    float escortBank = 50.0f;         // ... with banks up to this
    float escortRejoin = 100.0f;      // mission: farther past the escort than this, turn back to it
    float walkArrival = 1.5f;         // walk-to: this near (flat metres) is there
    float walkBlocked = 1.0f;         // walk-to: no step nearer for this long (s) is as near as it gets
    float driveArrival = 5.0f;        // drive-to: this near is there; the car is then braked to rest
    float driveSpeed = 12.0f;         // drive-to: cruising speed, units/s
    float driveSlowdown = 0.6f;       // drive-to: speed asked for per metre left (slows on arrival)
    float steerDeadband = 4.0f;       // drive-to: heading errors below this leave the wheel straight
    /// After a take-off, cruise this long and then fly a circuit (the window's demo).
    bool circuitAfterTakeoff = false;
    float cruiseBeforeCircuit = 8.0f;

    void beginFrame() override;

private:
    struct Runway {
        glm::vec3 start{0.0f}, end{0.0f}, dir{0.0f, 0.0f, 1.0f};
        float top = 0.0f;
    };

    bool readPlane(Plane& p);
    bool findRunway();
    void event(const std::string& what);
    void setPhase(Phase p);

    void disengage();
    // The rows of the mode table.
    std::string beginTakeoff(const Plane& p);
    std::string beginToward(const Plane& p);
    std::string beginCircuit(const Plane& p);
    std::string beginOff(const Plane& p);
    std::string beginCourse(const Plane& p);
    void flyCourse(const Plane& p);
    // The quick level's next gate: its first ring still to fly, else its finish; null when done.
    sky::Object* nextGate(const Plane& p) const;
    /// The speed the turns at `gate` and the gate after it can be flown at.
    float cornerSpeed(const Plane& p, const sky::Object& gate) const;
    // Steers the plane's centre onto `point` at `speed`, climbing or sinking at most maxClimb m/s.
    void steerThrough(const Plane& p, glm::vec3 point, float speed, float maxClimb);
    void flyTakeoff(const Plane& p);
    void flyToTarget(const Plane& p);
    void flyThrough(const Plane& p);
    // The player mode (autopilot_player.cpp): flies from the screen view alone.
    struct PlayerState;
    std::string beginPlayer(const Plane& p);
    void flyPlayer(const Plane& p);
    // The stick and throttle asked for, moved on the controls the screen shows.
    void hands(PlayerState& s);
    // One tap at a time on a control shown; true when it was tapped.
    bool playerTap(PlayerState& s, const ScreenView::Widget& w, const std::string& what);
    // The outcome card: reported, and the mode ends; false while none shows.
    bool playerOutcome(const ScreenView& v);
    // The instruction line, reported once typed out.
    void playerReads(PlayerState& s, const ScreenView& v);
    // The plane as the screen shows it: where it is drawn, its motion, the HUD's readouts.
    Plane playerPlane(PlayerState& s, const ScreenView& v);
    void playerGear(PlayerState& s, const ScreenView& v, const Plane& p);
    // The start card, the checklist, the engine, the take-off run; true while they take the frame.
    bool playerOnGround(PlayerState& s, const ScreenView& v, const Plane& p);
    bool playerReady(PlayerState& s, const ScreenView& v, const Plane& p);
    bool playerEngine(PlayerState& s, const ScreenView& v, const Plane& p);
    bool playerRoll(PlayerState& s, const Plane& p);
    // In the air: what to fly at (ring, gate, guide line's end, escort, star) and how.
    struct PlayerAim;
    void playerFly(PlayerState& s, const ScreenView& v, const Plane& p, float cruise);
    void playerTower(PlayerState& s, const ScreenView& v, const Plane& p);
    PlayerAim guidedAim(const ScreenView& v, const Plane& p) const;
    static PlayerAim courseAim(const ScreenView& v, const Plane& p);
    static const ScreenView::Thing* nearestSeen(const ScreenView& v, glm::vec3 at, std::initializer_list<const char*> looks, float within);
    // A star ahead near the way (behind an escort, between rings, before a still aim) takes the aim.
    void playerStar(PlayerState& s, const ScreenView& v, const Plane& p, PlayerAim& aim, bool escort) const;
    bool starOnTheWay(const PlayerState& s, const ScreenView& v, const Plane& p, const PlayerAim& aim, bool escort, glm::vec3 to) const;
    void lookForRing(PlayerState& s, const Plane& p, float cruise);
    void circleForRunway(PlayerState& s, const Plane& p, std::optional<glm::vec3> zone, float cruise);
    float playerCourseSpeed(PlayerState& s, const ScreenView& v, const Plane& p, const PlayerAim& aim);
    void flyAtAim(PlayerState& s, const ScreenView& v, const Plane& p, const PlayerAim& aim, float cruise, bool zoneInSight);
    // A guide line's end that moves is an escort: its smoothed course and pace, updated; false
    // while it does not move. playerEscort flies behind it (with a landing zone in sight at least
    // at take-off speed).
    bool trackEscort(PlayerState& s, glm::vec3 end);
    void playerEscort(PlayerState& s, const Plane& p, glm::vec3 end, float cruise, bool zoneInSight);
    // The mission mode (autopilot_mission.cpp).
    std::string beginMission(const Plane& p);
    void flyMission(const Plane& p);
    bool missionChecklist(const Plane& p);
    void missionWatch();
    bool missionLanding();
    void steerAt(const Plane& p, glm::vec3 point, float cruise);
    void holdOff(const Plane& p, glm::vec3 gate, float cruise);
    // Follows an escort jet along its course, matching its pace.
    void followEscort(const Plane& p, const sky::Object& jet, float cruise);
    std::string beginWalk(const Plane& p);
    std::string beginDrive(const Plane& p);
    void walkToTarget(const Plane& p);
    void driveToTarget(const Plane& p);
    // Holds or lets go of one of the car's controls (by its object under the controls canvas).
    void holdCarControl(const char* name, bool down);
    void releaseCar();
    // Take-off steps shared by the modes that may start on the ground; true while they run.
    bool takingOff(const Plane& p);

    void takeoff(const Plane& p);
    void flyTo(const Plane& p, glm::vec3 point, float height);
    void circuit(const Plane& p);
    // Attitude asked of the stick: bank right and nose up, degrees.
    void hold(const Plane& p, float heading, float height, float speed, float maxBankDeg);
    void holdTrack(const Plane& p, float heading, float verticalSpeed, float speed, float maxBankDeg);
    void pressGear(const Plane& p, bool wantDown);
    // The circuit's size grows with the plane's speeds: its turns and its straight final (metres).
    float turnRadius(const Plane& p) const;
    float finalLength(const Plane& p) const;
    void apply();

    sky::World& world_;
    const Mode* mode_ = nullptr;  // null: off
    Phase phase_ = Phase::Idle;
    sky::Ref<sky::Object> target_;
    sky::Ref<sky::Object> plane_;
    sky::Ref<sky::Joystick> stick_;
    Runway runway_;
    bool runwayKnown_ = false;
    bool holdingEngine_ = false;
    bool touchedDown_ = false;
    bool gearLowered_ = false;
    float heading_ = 0.0f;       // heading held after take-off, degrees
    float turnBackSide_ = 0.0f;  // steering back to a point behind: +1 right, -1 left, 0 not
    float stickX_ = 0.0f, stickY_ = 0.0f, throttle_ = 0.0f;
    float vsIntegral_ = 0.0f;
    float throttleIntegral_ = 0.0f;
    float gearCooldown_ = 0.0f;  // seconds before the gear button may be pressed again
    double modeStart_ = 0.0;
    double cruiseStart_ = -1.0;
    bool lastOnGround_ = true;
    // The mode's own state, and the one a mode being begun has made (taken over once it is engaged).
    std::unique_ptr<ModeState> state_, nextState_;
    template <class S>
    S& beginState() {
        nextState_ = std::make_unique<S>();
        return static_cast<S&>(*nextState_);
    }
    template <class S>
    S& modeState() {
        return static_cast<S&>(*state_);
    }
};

}  // namespace app
