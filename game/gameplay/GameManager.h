#pragma once
// The controller of the game scene: the state of a play and the references to the scene's players,
// vehicles, cameras, panels and level objects. Every field is public, as content sets them the way a
// scene editor would. One header; the operations live in one source file per concern
// (GameManager_<concern>.cpp).
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/core/template.h"
#include "game/gameplay/StoryLevelRules.h"

namespace sky {
class Spline;
class AudioSource;
class Button;
class Image;
class Text;
class Animator;
class CutScenePlayer;
}  // namespace sky
class CameraMultiTarget;
class CourseParts;

class GameManager : public sky::Component {
    SKY_COMPONENT(GameManager)
public:
    static inline sky::Ref<GameManager> instance;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;
    void describe(sky::Describer& d) override;

    // ---- state of a play ------------------------------------------------------------------
    int levelNum = 0;
    int onGoingLevel = 0;
    bool isSmallLevelsMode = false;
    bool isMissionFlight = false;
    sky::Ref<sky::Object> activeJet;
    sky::Ref<sky::Object> activePlayer;
    int activePlaneNum = 0;
    int planeNum = 0;
    bool engineStrted = false;
    bool CompletelyOutFromCar = true;
    bool shouldCheckEnterExitBtn = true;
    bool LevelGotFailed = false;
    int checkPointsCollected = 0;
    int checkPointsCollectedSmallLevels = 0;
    float timeSpent = 0.0f;
    bool opponentReached = false;
    bool spawnDummyPlaneForLanding = false;
    bool dummyForLandSpawned = false;
    sky::Ref<sky::Object> landingPlane;
    bool runLevel6DisCheckOnce = false;
    bool jetDestroyed = false;
    bool crashedInWater = false;
    bool level5WaterCollision = false;
    bool tyresClosed = false;
    bool inAir = false;
    int charIndex = 1;
    sky::Ref<sky::Object> nearestMission;
    sky::Ref<sky::Object> nearestPlane;
    sky::Ref<sky::Object> dummyObj;
    sky::Ref<sky::Object> ActiveCar;
    sky::Ref<sky::Object> ActiveCarWayPoints;
    sky::Ref<sky::Object> playerSitPosition;
    sky::Ref<sky::Object> playerStandPosition;

    // ---- scene references (set in content) -------------------------------------------------
    sky::Ref<sky::Object> Player;
    /// The pilot's "Model": the chosen character is put under it.
    sky::Ref<sky::Object> playerModelHolder;
    sky::Ref<sky::Object> playerControls;
    sky::Ref<sky::Object> PlayerCam;
    sky::Ref<sky::Object> oribitCam;
    /// The framing camera of oribitCam (on its child "Camera"): what the flight and landing shots frame.
    sky::Ref<CameraMultiTarget> orbitFraming;
    /// The confetti under it, started when a quick level is completed.
    sky::Ref<sky::Object> orbitConfetti;
    sky::Ref<sky::Object> dummyPlaneCam;
    sky::Ref<sky::Object> canvasUI;
    sky::Ref<sky::Object> canvasPlane;
    sky::Ref<sky::Object> planesPanel;
    sky::Ref<sky::Object> freeFlightPanel;
    sky::Ref<sky::Button> missionBtn;
    sky::Ref<sky::Object> EnterExitBtn;
    sky::Ref<sky::Object> EnterExitAeroplaneBtn;
    sky::Ref<sky::Image> engImg;
    sky::Ref<sky::Object> holdForImg;
    sky::Ref<sky::Text> enginebtnDownText;
    std::vector<sky::Ref<sky::Object>> levelStartGO;
    std::vector<sky::Ref<sky::Object>> levelEndPos;
    std::vector<sky::Ref<sky::Object>> playerPosNearLevels;
    sky::Ref<sky::Object> levelsOnMap;
    sky::Ref<sky::Object> StarsInEnv;
    sky::Ref<sky::Object> map;
    sky::Ref<sky::Object> mapOutline;
    sky::Ref<sky::Object> miniMap;
    sky::Ref<sky::Object> mapGuideLine;
    sky::Ref<sky::Object> locationSign;
    sky::Ref<sky::Object> tutorialHand;
    sky::Ref<sky::Object> StartIntructionPanel;
    sky::Ref<sky::Object> StartIntructionText;

    // ---- core operations -------------------------------------------------------------------
    void updateStarsText();
    void PlaneActivation(int planeNum, sky::Ref<sky::Object> pos, bool hasCutScene);
    void DelayForCam();
    // Effects and crash templates, set in content.
    sky::Template splashWater;
    sky::Template jetExplosion;
    std::vector<sky::Template> characterRagdolls;
    std::vector<sky::Template> planesDummy;
    sky::Ref<sky::Text> smallLevelText;  // the quick levels' 15-second timer
    void describeCore(sky::Describer& d);

    // ---- outcome (GameManager_outcome.cpp) -------------------------------------------------
    // The first outcome of a scene wins; every later call of any outcome operation does nothing.
    /// Complete the story level now, after a loading interstitial.
    void LevelComplete();
    /// Credit stars and coins now, show the complete panel after `delay` s of game time and an interstitial.
    void LevelCompleteWithDelay(float delay);
    /// Fail now, showing `Text` as the reason.
    void LevelFailed(const std::string& Text);
    /// Fail now with reason `Text`; the panel shows after `delay` s of game time.
    void LevelFailedWithDelay(const std::string& Text, float delay);
    /// Stars (1 + checklist + star), star images, best stars, next level and coins of a story level.
    void CalculateLevelCompStats();
    void ShowCompletePanel();
    void DelayForComp();
    void DelayForComAction();
    void Delay2();
    void showLevelFinishAds();
    void ActivePanelBanners();
    /// Quick levels: the complete panel with the counting reward, after an interstitial.
    void ActiveCompletePanelLater();
    void ActiveCompletePanelLaterAction();
    /// Counts `smallLevelRewardText` up to `smallLevelReward`, then stops the controller's sequences.
    sky::Sequence CompRewardEffect();
    /// Plays `MenuScript.coinsSound` every `coinsSoundInterval` real seconds until stopped.
    sky::Sequence PlayCoinsSound();
    /// Plays `MenuScript.winSound2` once.
    void secondWinSound();
    /// Shows the best stars of story level i on child i of `levelsOnMap` (its `MapLevelStars`).
    void refreshMapStars();
    /// Lists the outcome's fields and named operations; describe() calls it.
    void describeOutcome(sky::Describer& d);

    sky::Ref<sky::Object> levelCompletePanel;  // child 0: story layout, child 1: quick-level layout
    sky::Ref<sky::Object> levelCompStoryLayout, levelCompQuickLayout;  // those two layouts
    sky::Ref<sky::Object> levelFailedPanel;
    sky::Ref<sky::Text> levelFailedReasonText;
    sky::Ref<sky::Text> levelCompCheckListText;
    sky::Ref<sky::Text> levelCompGetStarText;
    sky::Ref<sky::Text> levelCompCoinsText;
    sky::Ref<sky::Object> levelCompStars;  // three star images as children 0, 1, 2
    std::vector<sky::Ref<sky::Image>> levelCompStarImages;  // those images, first star first
    sky::Ref<sky::Text> smallLevelRewardText;
    sky::Ref<sky::Text> starCollectedText;  // the mission star line of the task list ("1/1" once taken)
    sky::Ref<sky::Object> PrelevelComplete;  // the short completion banner before the quick-level panel
    /// Coins of a story level = (level index + 1) x stars x this.
    float levelCompCoinsPerStar = 1500.0f;
    /// The reward counter jumps to the exact reward once it is within this many coins of it.
    float rewardCountSnap = 10.0f;
    /// Real seconds between coin sounds while the reward counts up.
    float coinsSoundInterval = 0.15f;

    // ---- cockpit (GameManager_cockpit.cpp) -------------------------------------------------
    sky::Ref<sky::Object> seatBeltText;
    sky::Ref<sky::Object> doorsText;
    sky::Ref<sky::Object> lightsOnText;
    sky::Ref<sky::Object> missionTasks;
    sky::Ref<sky::Object> gearOnBtn;
    /// The mark on the gear button that shows the plane's gear folds.
    sky::Ref<sky::Object> gearFoldsMark;
    sky::Ref<sky::Object> gearOffBtn;
    sky::Ref<sky::Object> orthoCam1;
    sky::Ref<sky::Object> orthoCam2;
    sky::Ref<sky::Object> mapBigBtn;
    std::vector<sky::Ref<sky::Object>> objectsToHide;
    /// Images switched off while the big map shows (their objects stay active).
    std::vector<sky::Ref<sky::Object>> bigMapHiddenImages;
    sky::Ref<sky::Object> level5WaterComp;

    void FastenSeatBelt();
    void DoorsClosed();
    void LightsOn();
    void LightsOff();
    void PlaneLightsFunc(int num);
    void ChangeGears();
    void CloseGears();
    void OnMapClick();
    void OnEngineStartPointerDown();
    void OnEngineStartPointerUp();
    void applyBreaks();
    /// The start-instruction panel's button: a loading interstitial, and the panel closes.
    void InstructionPlay();

    void describeCockpit(sky::Describer& d);

    // ---- level objectives (game/objectives/) --------------------------------------------------
    sky::Template splashWater2;             // the looping water skim, found as "WaterHitLoop(Clone)"
    std::vector<sky::Template> FireWorks;   // one is shown in front of the camera when a star is taken
    sky::Ref<sky::Text> planeNameText;      // the free-flight panel's plane name
    sky::Ref<sky::Object> level4CheckPoints;
    sky::Ref<sky::Object> level8CheckPoints;
    sky::Ref<sky::Object> level3F16Jet;
    sky::Ref<sky::Object> level7F16Jet;
    void describeObjectives(sky::Describer& d);

    // ---- confirming the character (GameManager_selection.cpp) -----------------------------
    /// The character models, in the menu's order; the chosen one goes under `playerModelHolder`.
    std::vector<sky::Ref<sky::Object>> characters;
    /// The planes standing on the apron, one per parking spot in the spots' order.
    std::vector<sky::Ref<sky::Object>> parkedPlanes;
    /// The quick-level courses: child i is quick level i, its CourseParts the start, rings and the rest.
    sky::Ref<sky::Object> smallLevelsParent;
    std::vector<sky::Ref<sky::Object>> stuffToHideForSmallLevelsMode;
    /// Starts the play with character `num`: a quick level's plane, or the pilot on the airport.
    void SelectCharacter(int num);
    /// Puts the quick level's plane on its course's start.
    void ActivePlaneForSmallLevel();
    /// The animator of the chosen character model.
    sky::Ref<sky::Animator> playerAnimator;

    // ---- the plane selection (GameManager_selection.cpp) -----------------------------------
    /// "FreeFlight" or "Mission" opens the plane selection at the parked plane; other names do nothing.
    void GetUiClick(const std::string& name);
    /// Shows plane `num` as a display model where the parked plane stands.
    void PlaneSelection(int num);
    /// Buys the plane on show for coins, or shows notEnoughCoinsPanel.
    void jetUnlock();
    /// A rewarded ad whose reward unlocks the plane on show when the ad was asked for.
    void PlaneRewardedAdShow();
    /// Unlocks the plane on show.
    void PlaneRewardGiven();
    void ClosePlaneSelection();
    /// Flies the plane on show from where the parked plane stood.
    void SelectPlane();
    /// True when "Jet" + num holds "Unlocked".
    bool planeOwned(int num) const;
    /// The play button for an owned plane, the buy and ad buttons (and the price) otherwise.
    void showShopButtons(int num);
    /// The selection entry `num` marked, every other one plain.
    void markEntry(int num);
    /// Points the showroom camera at dummyObj with that model's distances (`adjust`: from close up).
    void aimSelectionCam(bool adjust);
    void openPlaneSelection();
    /// The cockpit checklist back to "No" and "0/1"; the mission task list shown or not.
    void resetChecklist(bool tasksShown);
    /// The environment stars not yet taken: during a mission only the level's own (another's
    /// would count as its third), else all.
    void showStars(bool mission);
    void showUnlocked(int num);
    /// Stores plane `num` as owned (saved at once) and shows it so when it is the plane on show.
    void grantPlane(int num);
    /// Enables or disables the pilot's capsule.
    void setPlayerCapsule(bool on);
    void describeSelection(sky::Describer& d);

    // ---- vehicle changes (GameManager_vehicles.cpp) ----------------------------------------
    /// The car package's camera rig and controls canvas.
    sky::Ref<sky::Object> carCamRig;
    /// Its lens's "Effects": where effects in view of the car camera are put.
    sky::Ref<sky::Object> carCamEffects;
    sky::Ref<sky::Object> carControlsCanvas;
    /// A drive or free flight longer than this (units) pays; one coin per distancePerCoin units.
    float distanceRewardMinimum = 100.0f;
    float distancePerCoin = 10.0f;
    /// Stop commands sent to a car the pilot leaves, and the seconds between them.
    int carStopCommands = 4;
    float carStopInterval = 0.2f;
    /// How far the pilot moves along its own x when it starts to leave the car (units).
    float carExitNudge = 0.105f;
    /// Where the on-foot camera is put beside a pilot who left a plane.
    glm::vec3 planeExitCamOffset{25.0f, 0.0f, 0.0f};
    glm::vec3 planeExitCamEuler{0.0f, 100.0f, 0.0f};
    /// Seconds between the two halves of leaving a plane.
    float planeExitDelay = 0.1f;

    /// Into the car (the walk to its door starts) or out of it.
    void EnterExitCar();
    void startWalkAnimation();
    /// At the door: the boarding animation.
    void EnterInCar();
    void openCarDoor();
    void closeCarDoor();
    /// Stop commands to the car the pilot left, carStopInterval apart.
    sky::Sequence applyBreaksToVechicle();
    /// Out of a plane that stands on the ground.
    void ExitFromPlane();
    void PointerUpDelay();
    /// Pays a drive or a free flight by distance (nothing up to distanceRewardMinimum), then starts counting again.
    void payDistanceReward();
    void describeVehicles(sky::Describer& d);
    // ---- story missions (GameManager_story.cpp) ---------------------------------------------
    sky::Ref<sky::Object> level2businessMan;
    sky::Ref<sky::Object> level3President;  // a group: each child walks
    sky::Ref<sky::Object> level4Female;
    sky::Ref<sky::Object> level6businessMan;
    sky::Ref<sky::Object> level6RoamingPlanes;
    sky::Ref<sky::Object> level6RunwayPlane;
    sky::Ref<sky::Object> level7Package;
    sky::Ref<sky::Object> level8Female;
    sky::Ref<sky::Object> level9Man;
    sky::Ref<sky::Object> level10Crashed;
    /// What each story level does, by level index (content fills one per row).
    std::vector<StoryLevelRules> storyLevelRules;
    /// The rules of story level `level`; a level without a row does nothing special.
    const StoryLevelRules& storyRules(int level) const;
    /// The rules of the level being played (levelNum).
    const StoryLevelRules& storyRules() const { return storyRules(levelNum); }
    /// The landing cinematic's path of each story level.
    std::vector<sky::Ref<sky::Spline>> path;
    /// Time limits of the two rescue levels (seconds), the rows' timeLimitField.
    float Level9TimeInSec = 0.0f;
    float level10TimeInSec = 0.0f;
    /// The runway counts as clear once the runway plane is this far from the landing zone (units).
    float runwayClearDistance = 150.0f;
    /// Seconds between two runway checks.
    float runwayCheckSeconds = 0.5f;
    /// The landing copy flies its path this fast (units/s).
    float landingCopySpeed = 50.0f;
    /// Seconds from a story level's time running out to the failure panel.
    float outOfTimeDelay = 2.5f;
    /// The story level's set-up, run by SelectPlane for a mission: objects, guidance, start text.
    void MissionSetup();
    /// Counts a story level's time limit down in RemainingTimeText and fails the level at 0.
    sky::Sequence LevelTime(float levelTime);
    /// Turns a display model into an AI plane flying `path` at `speed` (landing copy and racers).
    void ReadyAiPlane(sky::Object& plane, sky::Ref<sky::Spline> path, float speed);
    /// Per-frame steps of story flights: the runway clearance and the landing cinematic.
    void storyFrame(float dt);
    void describeStory(sky::Describer& d);

    // ---- quick levels (GameManager_quickLevels.cpp) ------------------------------------------
    /// Child 0 holds one cut-scene object (with a CutScenePlayer) per quick level, for the first levels.
    sky::Ref<sky::Object> smallLevelCutScenes;
    /// The two columns of the quick-level result table.
    sky::Ref<sky::Text> smallLevelStatsCountText;
    sky::Ref<sky::Text> smallLevelStatsRewardText;
    /// The cut-scene's stopped event hands over the player that stopped.
    void CutSceneFinished(sky::CutScenePlayer& obj);
    /// The throttle slider's value: the first push past the release point lets a held plane go.
    void ThrottleValue(float val);
    /// The player's plane reached the finish: the race is lost, or the level complete.
    void LevelCompleteSmallLevelsMode();
    /// An AI racer reached the finish: a race still being flown is lost there and then.
    void OpponentReachedFinish();
    /// Fills the result table and credits the reward.
    void CalculateSmallLevelCompStats();
    /// The hand hint once the engine runs (the per-frame step 4 in a quick level).
    void smallLevelHandHint();
    /// The AI racers of a race, waiting at their starts on their paths.
    void spawnRacers(const CourseParts& course);
    /// The course of quick level levelNum, or nullptr.
    sky::Object* currentCourse() const;
    /// Its parts, or nullptr (no course, or one content built without them).
    CourseParts* courseParts() const;
    /// A racer got to the finish first: "Opponent Has Won The Race! Try Again".
    void raceLost();
    void describeQuickLevels(sky::Describer& d);

    // ---- per-play state the operations share -----------------------------------------------
    float EnginePointerDownTime = 3.0f;
    bool isEnteredInPlane = false;
    bool isEnteredInCar = false;
    float delay = 0.0f;
    float distanceTravelled = 0.0f;
    glm::vec3 vehiclePosForFlightReward{0.0f};
    bool levelFinished = false;
    int levelCompStarsEarned = 1;
    bool fastenSeatBelt = false;
    bool doorsClosed = false;
    bool lightsOn = false;
    int lightsCount = 0;
    float smalllevelCompTime = 0.0f;
    bool smallLevelPlayOnce = false;
    float delayForDisCheck = 0.0f;
    int totalStars = 0;
    std::vector<sky::Ref<sky::Object>> opponentPlane;
    glm::vec3 jetChildPos{0.0f};
    float timeDelayToShowPanel = 0.0f;
    float smallLevelReward = 0.0f;
    int cutSceneListener = 0;  // the stopped-event subscription of the level's cut-scene
    sky::Ref<sky::Object> dummyPlane;
    sky::Ref<sky::Object> tempPlane;
    sky::Ref<sky::Text> SpeedText;
    std::vector<sky::Ref<sky::Object>> Planes;
    std::vector<sky::Ref<sky::Object>> planesBtns;
    /// Parallel to planesBtns: each entry's lock icon (hidden once the plane is owned) and its
    /// selection marker.
    std::vector<sky::Ref<sky::Object>> planeLocks;
    std::vector<sky::Ref<sky::Image>> planeMarkers;
    std::vector<sky::Ref<sky::Object>> activePlaneLights;
    sky::Ref<sky::Text> totalStarsCollectedText1;
    sky::Ref<sky::Text> totalStarsCollectedText2;
    sky::Ref<sky::Text> RemainingTimeText;
};
