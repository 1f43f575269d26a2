#pragma once
// What each quick level is, fixed by the game's rules rather than by the scene: its plane, the
// engine power factor, whether the plane waits in the air until the throttle is opened, the racers'
// speed, the 15-second timer, the landing cinematic and the hand hint. The courses themselves (start,
// rings, finish, racers' paths, landing path) are scene content.
#include <array>

namespace quick {

enum class Hint {
    None,
    ThrottleOnEngine,     // "handThrottle" once the engine runs; hidden once the throttle is opened
    ThrottleAfterScene,   // "handThrottle" when the cut-scene ends
    HideOnEngine,         // the hand goes once the engine runs
};

struct LevelRules {
    int plane;          // index into Planes; -1 keeps the plane chosen before
    float powerFactor;  // m_MaxEnginePower is multiplied by this
    bool heldStart;     // airborne, frozen in place until the throttle reaches kReleaseThrottle
    float racerSpeed;   // units/s of the AI racers once released; 0: no race
    bool timer;         // the 15-second timer runs ("TimeCheck" rings restore it)
    bool landing;       // a landing cinematic follows the finish
    Hint hint;
};

inline constexpr std::array<LevelRules, 10> kLevels{{
    {4, 5.0f, false, 0.0f, false, false, Hint::ThrottleOnEngine},
    {4, 10.0f, true, 0.0f, false, true, Hint::ThrottleAfterScene},
    {4, 5.0f, true, 90.0f, false, false, Hint::None},
    {0, 5.0f, false, 0.0f, false, true, Hint::HideOnEngine},
    {3, 12.0f, true, 140.0f, false, false, Hint::None},
    {1, 10.0f, true, 0.0f, true, false, Hint::None},
    {2, 5.0f, true, 90.0f, false, false, Hint::None},
    {0, 5.0f, false, 0.0f, false, true, Hint::None},
    {1, 5.0f, true, 0.0f, true, false, Hint::None},
    {2, 12.0f, true, 140.0f, false, false, Hint::None},
}};
/// Any other index.
inline constexpr LevelRules kOtherLevel{-1, 5.0f, false, 0.0f, false, false, Hint::None};

inline const LevelRules& rules(int level) {
    return level >= 0 && level < static_cast<int>(kLevels.size()) ? kLevels[static_cast<std::size_t>(level)] : kOtherLevel;
}

/// Seconds on the timer of a timed level.
inline constexpr float kTimerSeconds = 15.0f;
/// The throttle slider's value that lets a held plane go.
inline constexpr float kReleaseThrottle = 0.2f;
/// The propeller speed a held plane starts with (the engine counts as started).
inline constexpr int kHeldPropellerSpeed = 35;
/// Past the end of its path a racer flies round a circle this wide (units) rather than stopping.
inline constexpr float kRacerCircleRadius = 400.0f;
/// AI display models a racer is drawn from: planesDummy[1] .. planesDummy[4].
inline constexpr int kFirstRacerModel = 1, kLastRacerModel = 4;

// The reward: (level + 1) x kLevelReward + speed + rings x kRingReward + the time bonus
// (kTimeBonusBase - seconds, credited up to kTimeBonusBase s, shown up to kTimeBonusShownUpTo s)
// + kChecklistItemReward per checklist item done.
inline constexpr int kLevelReward = 500;
inline constexpr int kRingReward = 20;
inline constexpr float kTimeBonusBase = 1000.0f;
inline constexpr float kTimeBonusShownUpTo = 600.0f;
inline constexpr int kChecklistItemReward = 50;

/// Seconds from the finish to the panel, with and without the landing cinematic.
inline constexpr float kPanelDelayAfterLanding = 8.0f;
inline constexpr float kPanelDelay = 4.0f;
/// Seconds from a racer winning to the failed panel.
inline constexpr float kRaceLostDelay = 2.0f;
/// The framing camera's field of view during the landing cinematic, degrees.
inline constexpr float kLandingFieldOfView = 40.0f;
/// Seconds from the first win sound to the second.
inline constexpr float kSecondWinSoundDelay = 1.0f;

}  // namespace quick
