// GameManager: the quick levels. Setting a course's plane up (held in the air or on the runway,
// with its cut-scene and racers), the release by the throttle, the hand hint, the finish and its
// reward. The level's rules are in QuickLevelRules.h; the courses are scene content.
#include <string>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/PlaneParts.h"
#include "game/aircraft/PropellerManager.h"
#include "game/cameras/CameraMultiTarget.h"
#include "game/characters/TypingEffect.h"
#include "game/gameplay/CourseParts.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/SpeedReadout.h"
#include "game/gameplay/QuickLevelRules.h"
#include "game/gameplay/gameplay_util.h"
#include "game/menus/MenuScript.h"
#include "game/monetisation/AnalyticsEvents.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/ProgressRanges.h"
#include "game/objectives/PathFollower.h"
#include "platform/cutscene/cutscene_player.h"
#include "platform/path/spline.h"
#include "engine/core/saturate.h"

using gameplay::setActive;

namespace {

constexpr const char* kStartInstruction =
    "Follow crew instructions and safety demonstrations.Remain seated with your seatbelt fastened during "
    "turbulence.Use the call button for assistance when needed.";
// Used both to start the hand's animation and to ask whether it is already running, so the two
// uses cannot drift apart.
constexpr const char* kHandThrottle = "handThrottle";


// Empties slot 0 but keeps the list's size, so other targets keep their indexes. A null camera or
// an empty list is left alone.
void clearFramingTarget(CameraMultiTarget* cam) {
    if (cam && !cam->Targets.empty()) cam->Targets[0] = nullptr;
}

// The sign is tested before the cast to size_t, because -1 would otherwise turn into a huge index.
// Out of range and a null parent both give null.
sky::Object* childAt(sky::Object* o, int i) {
    return o && i >= 0 && static_cast<std::size_t>(i) < o->childCount() ? o->child(static_cast<std::size_t>(i)) : nullptr;
}

// The hand is switched on before its animation is played, as the animator sits on that same
// object.
void playHand(const sky::Ref<sky::Object>& hand) {
    if (!hand) return;
    hand->setActive(true);
    if (auto* anim = hand->getComponent<sky::Animator>()) anim->play(kHandThrottle);
}

}  // namespace

// The order of the children under smallLevelsParent is the order of the quick levels: levelNum 0
// is the first child.
sky::Object* GameManager::currentCourse() const { return smallLevelsParent ? childAt(smallLevelsParent.get(), levelNum) : nullptr; }

// Null covers two cases, no course for this level and a course without CourseParts. The caller
// reports both as one error.
CourseParts* GameManager::courseParts() const {
    sky::Object* course = currentCourse();
    return course ? course->getComponent<CourseParts>() : nullptr;
}

// Sets a whole course up in one go: find the course, choose the plane, start the cut-scene if
// there is one, then hold the plane if the rules say so. The player takes over later, in
// CutSceneFinished or ThrottleValue.
void GameManager::ActivePlaneForSmallLevel() {
    const quick::LevelRules& rules = quick::rules(levelNum);
    for (const auto& o : stuffToHideForSmallLevelsMode) setActive(o, false);
    if (MenuScript* ms = MenuScript::instance.get()) setActive(ms->pauseBtn, true);
    sky::Object* course = currentCourse();
    CourseParts* parts = courseParts();
    // Past this test course is not null either, since parts was found on it, which is why it is
    // used below without a check.
    if (!parts) {
        sky::logError("quick level {}: the scene has no course for it ({} courses)", levelNum,
                      smallLevelsParent ? smallLevelsParent->childCount() : 0);
        return;
    }
    // A negative plane in the rules means the course has no fixed one, and the planeNum already
    // chosen is kept.
    if (rules.plane >= 0) planeNum = rules.plane;
    if (rules.timer) {
        timeSpent = quick::kTimerSeconds;
        // Shows the parent of the text, so the whole timer box appears and not just the digits.
        if (sky::Object* box = smallLevelText ? smallLevelText->object().parent() : nullptr) box->setActive(true);
    }
    sky::Object* start = parts->jetPos.get();
    // Everything the start needs is tested before the first plane is touched, so on an error the
    // planes stay as they were.
    if (!start || planeNum < 0 || planeNum >= static_cast<int>(Planes.size()) || !Planes[planeNum]) {
        sky::logError("quick level {}: no start (jetPos) on its course, or no plane {}", levelNum, planeNum);
        return;
    }
    setActive(dummyPlaneCam, false);
    isEnteredInPlane = true;
    // All planes are hidden first, so that one from an earlier choice does not stay next to the
    // course's plane.
    for (const auto& p : Planes) setActive(p, false);
    activePlaneNum = planeNum;
    activeJet = Planes[planeNum];
    sky::Object& plane = *activeJet;
    // Multiplies the controller's value in place, so running the setup twice on one plane
    // compounds the factor: 1.5 would become 2.25.
    if (auto* ac = plane.getComponent<AeroplaneController>()) ac->m_MaxEnginePower *= rules.powerFactor;
    activePlayer = activeJet;
    const PlaneParts* planeParts = plane.getComponent<PlaneParts>();
    sky::Object* holder = planeParts ? planeParts->holder.get() : nullptr;
    // The holder's place is noted before the plane is activated or posed. ThrottleValue puts the
    // holder back there on release.
    if (holder) jetChildPos = holder->transform().localPosition();

    sky::CutScenePlayer* player = parts->cutScene.get();
    PlaneActivation(planeNum, sky::Ref<sky::Object>(*start), player != nullptr);
    if (player) {
        // The listener is added before the player's object is switched on, so a scene that stops
        // early is still noticed. The returned handle is kept because CutSceneFinished needs it to
        // remove the listener.
        cutSceneListener = player->listenStopped([this](sky::CutScenePlayer& p) { CutSceneFinished(p); });
        setActive(smallLevelCutScenes, true);
        player->object().setActive(true);
    }
    setActive(EnterExitAeroplaneBtn, false);
    course->setActive(true);
    // The minimap and the map button work here as in the story's flights.
    setActive(map, true);
    setActive(mapOutline, true);

    auto* animator = plane.getComponent<sky::Animator>();
    // A held start keeps the plane in place in its flying pose until ThrottleValue releases it.
    // Other courses skip this block.
    if (rules.heldStart) {
        setActive(tutorialHand, false);
        if (animator) animator->setEnabled(true);
        if (auto* engine = plane.getComponent<PropellerManager>()) {
            engine->speed = quick::kHeldPropellerSpeed;
            engine->startRotation = true;
        }
        // Under the holder the lights move together with the body when the pose shifts it.
        if (sky::Object* lights = planeParts ? planeParts->lights.get() : nullptr; lights && holder) lights->setParent(holder);
        // With a cut-scene the pose waits for CutSceneFinished, so the layer does not mix into the
        // scene's own animation.
        if (!player && animator) animator->setLayerWeight(1, 1.0f);
        // Position is frozen but rotation is not. ThrottleValue lifts this, and until then the
        // plane cannot fall or drift.
        if (auto* rb = plane.getComponent<sky::RigidBody>()) rb->constraints = sky::Freeze::Position;
        // A racer speed above zero is what marks a course as a race.
        if (rules.racerSpeed > 0.0f) spawnRacers(*parts);
    }
    // The clock of the reward starts with the plane on its course, not at the level button.
    smalllevelCompTime = 0.0f;
    // Distance is measured from the plane's place on the course, so both values are reset together
    // once it stands there.
    distanceTravelled = 0.0f;
    vehiclePosForFlightReward = plane.transform().position();
    if (auto* engine = plane.getComponent<sky::AudioSource>()) engine->play();
}

// Creates the opponents on their start points and keeps them in opponentPlane. Faulty entries are
// skipped one by one, so the race can run with fewer racers.
void GameManager::spawnRacers(const CourseParts& course) {
    // Drops the references to earlier racers, so ThrottleValue speeds up those of this race alone.
    opponentPlane.clear();
    if (course.racerStarts.empty()) {
        sky::logError("quick level {}: a race needs its racers' starts (\"OpponentPos\") on its course", levelNum);
        return;
    }
    // One line for each kind of content error, however many racers it hits.
    bool loggedPath = false, loggedModel = false, loggedAnimator = false;
    for (std::size_t j = 0; j < course.racerStarts.size(); ++j) {
        sky::Object* at = course.racerStarts[j].get();
        // Starts and paths are matched by index. With 4 starts and 3 paths, racer 3 gets a null
        // path and is skipped.
        sky::Ref<sky::Spline> path = j < course.racerPaths.size() ? course.racerPaths[j] : nullptr;
        if (!at || !path) {
            // exchange returns the flag's former value and sets it to true, so the first such
            // racer is logged and later ones pass in silence.
            if (!std::exchange(loggedPath, true)) sky::logError("quick level {}: racer {} has no start or no path (\"RacePath\")", levelNum, j);
            continue;
        }
        // Drawn anew for each racer, so two racers may look the same.
        const int a = world().random().range(quick::kFirstRacerModel, quick::kLastRacerModel + 1);
        if (a >= static_cast<int>(planesDummy.size()) || !planesDummy[a]) {
            if (!std::exchange(loggedModel, true)) sky::logError("quick level {}: there is no AI model {} for a racer", levelNum, a);
            continue;
        }
        const sky::Transform& t = at->transform();
        sky::Object& racer = world().instantiate(planesDummy[a], t.position(), t.rotation());
        ReadyAiPlane(racer, path, 0.0f);
        if (auto* follower = racer.getComponent<PathFollower>()) follower->circleRadius = quick::kRacerCircleRadius;
        if (auto* hum = racer.getComponent<sky::AudioSource>(); hum && hum->clip) hum->play();  // heard as it races
        if (auto* anim = racer.getComponent<sky::Animator>()) {
            anim->setEnabled(true);
            // Layer 1 holds the flying pose, as it does for the player's own held plane.
            anim->setLayerWeight(1, 1.0f);
        } else if (!std::exchange(loggedAnimator, true)) {
            sky::logError("quick level {}: the AI model {} has no animator for its flying pose", levelNum, a);
        }
        // Kept so that ThrottleValue can give each racer its racerSpeed at the moment the player's
        // plane is released. That is what makes the start fair.
        opponentPlane.emplace_back(racer);
    }
}

// Hands over from the cut-scene to the player. The camera, HUD, instruction card, pose and hint
// are set up here because they would otherwise show during the scene.
void GameManager::CutSceneFinished(sky::CutScenePlayer& obj) {
    // Removed before the object is switched off, so a stop reported by that step cannot run this
    // method again.
    obj.unlistenStopped(cutSceneListener);
    cutSceneListener = 0;
    setActive(smallLevelCutScenes, false);
    obj.object().setActive(false);
    if (oribitCam) {
        oribitCam->setActive(true);
        if (CameraMultiTarget* cam = orbitFraming.get(); cam && planeNum >= 0 && planeNum < static_cast<int>(Planes.size())) {
            // The framing camera may have an empty list, and slot 0 has to exist before it is
            // written. Entries beyond the first are kept.
            if (cam->Targets.empty()) cam->Targets.resize(1);
            cam->Targets[0] = Planes[planeNum];
        }
    }
    // The HUD first: the card lives on it, and a text on a hidden canvas types nothing.
    setActive(canvasPlane, true);
    // Panel and text are made ready in this order: shown first, then the story is filled in, then
    // the typing starts.
    setActive(StartIntructionPanel, true);
    if (StartIntructionText)
        if (auto* typing = StartIntructionText->getComponent<TypingEffect>()) {
            typing->story = kStartInstruction;
            typing->instructionFull = kStartInstruction;
            typing->startTyping();
        }
    // A held plane waits in its flying pose (a plane without a cut-scene takes it at the start).
    if (quick::rules(levelNum).heldStart)
        if (auto* anim = activeJet ? activeJet->getComponent<sky::Animator>() : nullptr) anim->setLayerWeight(1, 1.0f);
    // This hint is given here alone, so it suits courses that have a cut-scene. The engine hints
    // are handled in smallLevelHandHint.
    if (quick::rules(levelNum).hint == quick::Hint::ThrottleAfterScene) playHand(tutorialHand);
    // The player takes over only now: the reward's clock starts here.
    smalllevelCompTime = 0.0f;
}

// Gives the hint tied to the engine start, once per level. smallLevelPlayOnce is shared with
// ThrottleValue, where it means that a held plane has been released, so a held course must not use
// an engine hint or its release would count as done.
void GameManager::smallLevelHandHint() {
    if (!isSmallLevelsMode || smallLevelPlayOnce) return;
    switch (quick::rules(levelNum).hint) {
        case quick::Hint::HideOnEngine:
            setActive(tutorialHand, false);
            smallLevelPlayOnce = true;
            break;
        case quick::Hint::ThrottleOnEngine: {
            auto* anim = tutorialHand ? tutorialHand->getComponent<sky::Animator>() : nullptr;
            // A hand that is already showing the throttle gesture is not restarted, which would
            // make it jump back to its first frame.
            if (!anim || !anim->isInState(kHandThrottle)) playHand(tutorialHand);
            smallLevelPlayOnce = true;
            break;
        }
        // Other hints leave smallLevelPlayOnce untouched, so on a held course it is still free to
        // mark the release.
        default: break;
    }
}

// On a held course the first value at or above kReleaseThrottle starts the flight. On other
// courses it does no more than put the throttle hint away.
void GameManager::ThrottleValue(float val) {
    if (!isSmallLevelsMode || val < quick::kReleaseThrottle) return;
    const quick::LevelRules& rules = quick::rules(levelNum);
    if (!rules.heldStart) {
        // The throttle hint has done its job once the throttle is open.
        if (rules.hint == quick::Hint::ThrottleOnEngine && smallLevelPlayOnce) setActive(tutorialHand, false);
        return;
    }
    // Throttle values keep coming after the release. Without this test each of them would move the
    // holder and reset the racers' speed again.
    if (smallLevelPlayOnce || !activeJet) return;
    setActive(tutorialHand, false);
    smallLevelPlayOnce = true;
    sky::Object& plane = *activeJet;
    // The pose layer lets go; the state machine keeps running, as the gear is animated on it.
    if (auto* anim = plane.getComponent<sky::Animator>()) anim->setLayerWeight(1, 0.0f);
    if (auto* rb = plane.getComponent<sky::RigidBody>()) {
        // Lifts the freeze set at the start. The body is then woken, because one that has been
        // still may be asleep and would not react to gravity or thrust.
        rb->constraints = sky::Freeze::None;
        rb->wakeUp();
    }
    if (const PlaneParts* parts = plane.getComponent<PlaneParts>(); parts && parts->holder)
        parts->holder->transform().setLocalPosition(jetChildPos);
    // The racers have waited for this point, so a player who hesitates at the throttle does not
    // lose ground.
    for (const auto& racer : opponentPlane)
        if (auto* f = racer ? racer->getComponent<PathFollower>() : nullptr) f->speed = rules.racerSpeed;
}

// The framing camera lets go of the plane before the failure is announced. It is reached both when
// a racer finishes and when the player arrives after one.
void GameManager::raceLost() {
    clearFramingTarget(orbitFraming.get());
    LevelFailedWithDelay("Opponent Has Won The Race! Try Again", quick::kRaceLostDelay);
}

void GameManager::OpponentReachedFinish() {
    // Recorded even if the level is already decided, because LevelCompleteSmallLevelsMode reads
    // it.
    opponentReached = true;
    // Waiting for the player to reach the finish too would leave a player who never gets there
    // (flown off, or idling) in a race that never ends: the first racer home decides it.
    if (isSmallLevelsMode && !levelFinished && !LevelGotFailed && !jetDestroyed) raceLost();
}

void GameManager::LevelCompleteSmallLevelsMode() {
    // A plane that crashed (or whose level failed) on its way through the finish completes nothing.
    if (levelFinished || LevelGotFailed || jetDestroyed) return;
    // OpponentReachedFinish usually decides the race itself, and then the test above has returned.
    // This covers a flag that is set while the level is still open.
    if (opponentReached) {
        raceLost();
        return;
    }
    levelFinished = true;
    // Has to come before the plane is hidden below, as it reads the speed and the audio source of
    // activeJet. It follows levelFinished, so the coins are credited once.
    CalculateSmallLevelCompStats();
    setActive(orbitConfetti, true);
    if (quick::rules(levelNum).landing) {
        timeDelayToShowPanel = quick::kPanelDelayAfterLanding;
        spawnDummyPlaneForLanding = true;
        setActive(activeJet, false);
        if (orbitFraming)
            if (auto* cam = orbitFraming->getComponent<sky::Camera>()) cam->fieldOfView = quick::kLandingFieldOfView;
    } else {
        clearFramingTarget(orbitFraming.get());
        timeDelayToShowPanel = quick::kPanelDelay;
    }
    setActive(PrelevelComplete, true);
    setActive(canvasPlane, false);
    // Both branches above have set the delay. The interim panel stays up for that time, then the
    // named method replaces it with the reward panel.
    invoke("ActiveCompletePanelLater", timeDelayToShowPanel);
    AnalyticsEvents::SendEvent(world(), AnalyticsEvents::UserCompletedOneOFSmallLevels);
}

// Fills the two result columns, then computes the reward from the same values, stores progress and
// credits the coins. smallLevelReward is left for CompRewardEffect to count up to.
void GameManager::CalculateSmallLevelCompStats() {
    // In long long: a script-set level index of 2147483647 must not overflow the sums.
    const long long L = levelNum;
    const auto* ac = activeJet ? activeJet->getComponent<AeroplaneController>() : nullptr;
    // The speed is a result row and is also paid out one coin per unit. With no controller it
    // counts as 0.
    const int v = ac ? sky::saturateCast<int>(ac->airPlaneSpeed()) : 0;
    const long long k = checkPointsCollectedSmallLevels;
    const float t = smalllevelCompTime;
    // Falls as the time grows: with a base of 100, 40 seconds leave 60. It goes negative past the
    // base, so each use tests the time first.
    const int timeBonus = sky::saturateCast<int>(quick::kTimeBonusBase - t);
    // The doors decide first: left open they give tier 1 whatever else is done. Closed doors give
    // 2, or 3 with both belt and lights. Index 0 of the tables is a filler, so the tier can be
    // used directly.
    const int checklistTier = !doorsClosed ? 1 : (fastenSeatBelt && lightsOn) ? 3 : 2;
    static const char* const kTierName[] = {"", "Beginner", "Partital", "Completed"};
    static const char* const kTierReward[] = {"", "50", "100", "150"};

    // The rows are level, speed, rings, time and checklist. The reward text below uses the same
    // order, one line each, so that both columns line up on the panel.
    if (smallLevelStatsCountText)
        smallLevelStatsCountText->text = std::to_string(L + 1) + "\n" + gameplay::resultRowSpeedText(v) + "\n" +
                                         std::to_string(k) + "\n" + std::to_string(sky::saturateCast<int>(t)) + "s\n" + kTierName[checklistTier];
    if (smallLevelStatsRewardText)
        smallLevelStatsRewardText->text = std::to_string((L + 1) * quick::kLevelReward) + "\n" + std::to_string(v) + "\n" +
                                          std::to_string(k * quick::kRingReward) + "\n" +
                                          std::to_string(t <= quick::kTimeBonusShownUpTo ? timeBonus : 0) + "\n" +
                                          kTierReward[checklistTier];

    // Each checklist flag counts as 0 or 1. With 100 per level, 10 per ring, 50 per item and a
    // time base of 60, level index 1, speed 200, 5 rings, 40 seconds and a full checklist give 200
    // + 200 + 50 + 20 + 150 = 620.
    const long long R = (L + 1) * quick::kLevelReward + v + k * quick::kRingReward + (t <= quick::kTimeBonusBase ? timeBonus : 0) +
                        quick::kChecklistItemReward * (int(doorsClosed) + int(fastenSeatBelt) + int(lightsOn));

    auto& prefs = world().prefs();
    // A replay of an earlier level never lowers the progress; a later one opens the level after it.
    ProgressRanges::raiseTo(prefs, ProgressKeys::SmallLevels, L + 1, ProgressRanges::kMaxSmallLevels);
    const int coins = ProgressRanges::coinsEarned(static_cast<double>(R));
    // Taken from the limited coin amount, not from R, so the panel counts up to what is really
    // credited.
    smallLevelReward = static_cast<float>(coins);
    ProgressRanges::creditCoins(prefs, coins);
    MenuScript* ms = MenuScript::instance.get();
    if (ms) {
        ms->updateTotalCoinsText();
        setActive(ms->controlTower, false);
    }
    // Silences the engine, so it does not run on under the win sound.
    if (auto* audio = activeJet ? activeJet->getComponent<sky::AudioSource>() : nullptr) audio->setEnabled(false);
    if (ms) gameplay::playOnce(*this, &MenuScript::winSound);
    // The second sound is started by name after a delay. It is not tied to the menu here, as
    // secondWinSound does its own test.
    invoke("secondWinSound", quick::kSecondWinSoundDelay);
    setActive(tutorialHand, false);
}

void GameManager::describeQuickLevels(sky::Describer& d) {
    SKY_REF(d, smallLevelsParent);
    d.field("smallLevelCutScenes", smallLevelCutScenes);
    SKY_REF(d, stuffToHideForSmallLevelsMode);
    d.field("smallLevelText", smallLevelText);
    d.field("smallLevelStatsCountText", smallLevelStatsCountText);
    d.field("smallLevelStatsRewardText", smallLevelStatsRewardText);
    // Progress of the current run is described next to the scene's references: the hint flag, the
    // racers and the saved holder position change during a level.
    d.field("smallLevelPlayOnce", smallLevelPlayOnce);
    d.field("opponentPlane", opponentPlane);
    d.field("jetChildPos", jetChildPos);
    d.field("timeDelayToShowPanel", timeDelayToShowPanel);
    SKY_REF(d, PrelevelComplete);
    // ActiveCompletePanelLater and secondWinSound, which this code starts by name, are registered
    // in describeOutcome and not here.
    d.op("ActivePlaneForSmallLevel", &GameManager::ActivePlaneForSmallLevel);
    d.op("ThrottleValue", &GameManager::ThrottleValue);
    d.op("LevelCompleteSmallLevelsMode", &GameManager::LevelCompleteSmallLevelsMode);
    d.op("OpponentReachedFinish", &GameManager::OpponentReachedFinish);
    d.op("CalculateSmallLevelCompStats", &GameManager::CalculateSmallLevelCompStats);
}
