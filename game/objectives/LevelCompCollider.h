#pragma once
// The landing zone of a story level: on the approach it asks once for a landing speed (in the
// runway level it plays the runway-busy episode instead), on the water level it lets a slow touch
// of the water pass, and when the landing copy rolls in it decides the level: complete, failed,
// or first a passenger walks off.
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace sky {
class Collider;
}
class EditorPath;

class LevelCompCollider : public sky::Component {
    SKY_COMPONENT(LevelCompCollider)
public:
    /// The approach is checked this often (seconds) ...
    static constexpr float kCheckSeconds = 1.0f;
    /// ... and the warning given nearer than this (units).
    static constexpr float kWarnDistance = 1100.0f;
    /// The runway plane starts rolling when the player is nearer than this (runway level).
    static constexpr float kRunwayBusyDistance = 800.0f;
    /// The runway plane's speed when it starts to roll away (units/s).
    static constexpr float kRunwayPlaneSpeed = 5.0f;
    /// Seconds between the two runway-busy messages.
    static constexpr float kRunwayBusyWait = 8.0f;
    /// Seconds from the landing reaction to the completion, or from the walk-off to it.
    static constexpr float kCompleteDelay = 2.0f;
    static constexpr float kWalkOffDelay = 4.0f;
    static constexpr float kCloseDelay = 0.1f;
    /// The rescue levels' completion panel follows this many seconds after their message.
    static constexpr float kRescueDelay = 5.0f;
    /// The framing camera's downward padding while a passenger walks off.
    static constexpr float kWalkOffPadDown = 15.0f;
    /// A plane that has flown and then stands still (slower than this, units/s) on the ground
    /// away from the zone for this many seconds is told how to go on, and again this often.
    static constexpr float kStoppedSpeed = 1.0f;
    static constexpr float kStoppedPromptSeconds = 3.0f;
    static constexpr float kStoppedRepeatSeconds = 20.0f;

    bool showSpeedReduceWarning = false;
    /// The drawn gate in the air that starts the landing when flown through (set in content). The
    /// guide line and the destination sign lead to it while it shows.
    sky::Ref<sky::Object> approachGate;
    /// The passenger's walk-off from the landed plane (the zone's "Waypoints", set in content);
    /// unset on a zone nobody walks off at.
    sky::Ref<EditorPath> walkOffPath;

    void onFrame() override;
    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
    void onTriggerStay(sky::Collider& other) override;
    void describe(sky::Describer& d) override;

    void levelCompCall();
    void CloseIns();
    sky::Sequence level6Ins();
    void activateBusinessMan();
    void activatePresident();
    void activateFemale();
    void activateBusinessManLevel6();
    void activateFemaleLevel8();

private:
    void approachCheck();
    // The plane stopped outside the zone: take off again, the zone is this far.
    void stoppedCheck(float dt);
    void landingReaction();
    // Puts passenger `p` at the zone's first waypoint and walks it along walkOffPath.
    void walkOff(sky::Object* p, bool group);
    float delay = 0.0f;
    bool playOnce = false;
    bool showStopIns = false;
    bool hasFlown_ = false;   // the player's plane has left the ground in this mission
    float stoppedFor_ = 0.0f;  // seconds it has stood still since
};
