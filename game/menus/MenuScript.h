#pragma once
// The menus' controller and the holder of the UI objects, texts and sound clips the rest of the
// game shares (reached through MenuScript::instance). The statics carry choices across reloads of
// the game scene; everything else starts again from the scene's values.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace sky {
class Text;
struct AudioClip;
}  // namespace sky

class MenuScript : public sky::Component {
    SKY_COMPONENT(MenuScript)
public:
    using Clip = std::shared_ptr<const sky::AudioClip>;

    static inline sky::Ref<MenuScript> instance;
    /// The next start of the game scene re-enters a level directly instead of showing the menu.
    static inline bool shouldRestart = false;
    /// 0 quick levels, anything else story mode.
    static inline int modeNum = 0;
    /// The quick level last entered.
    static inline int levelNum = 0;
    /// 0 day, 1 cloudy, 2 night.
    static inline int WheatherNum = 0;
    /// The story level the next start of the game scene puts the pilot at instead of the saved
    /// "OnGoingLevel" (-1: the saved one). "Retry" sets it rather than lowering the key, so a
    /// retry never costs saved progress; the --start shortcut sets it too.
    static inline int replayStoryLevel = -1;
    /// The choices above as a new game starts with them (a new world is a new game).
    static void resetChoices();

    void onCreate() override;
    void onActivate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;
    void describe(sky::Describer& d) override;

    // ---- menu panels and objects -------------------------------------------------------------
    sky::Ref<sky::Object> menuPanel;
    sky::Ref<sky::Object> menuCam;
    sky::Ref<sky::Object> charSelectionPanel;
    sky::Ref<sky::Object> modeSelectionPanel;
    sky::Ref<sky::Object> levelSelectionPanel;
    sky::Ref<sky::Object> WheatherSlectionPanel;
    sky::Ref<sky::Object> fakeLoading;
    sky::Ref<sky::Object> loadingScreen;
    /// One per character, and parallel to it each one's selection highlight and lock icon.
    std::vector<sky::Ref<sky::Object>> characterBtns;
    std::vector<sky::Ref<sky::Object>> characterHighlights;
    std::vector<sky::Ref<sky::Object>> characterLocks;
    /// The showroom's models, parallel to characterBtns; their parent is the showroom.
    std::vector<sky::Ref<sky::Object>> charactersReal;
    sky::Ref<sky::Object> menuPlayBtn;
    sky::Ref<sky::Object> charLockBtn;
    sky::Ref<sky::Text> charLockPriceText;
    std::vector<int> charPrices;
    sky::Ref<sky::Object> notEnoughCoinsPanel;
    /// The quick-level buttons, by quick-level number (each carries a Button), and parallel to
    /// them their lock icons, hidden when the level opens.
    std::vector<sky::Ref<sky::Object>> levels;
    std::vector<sky::Ref<sky::Object>> levelLocks;
    /// The on and off icons of every sound button, parallel.
    std::vector<sky::Ref<sky::Object>> soundOnImg;
    std::vector<sky::Ref<sky::Object>> soundOffImg;
    sky::Ref<sky::Text> totalCoinsText1;
    sky::Ref<sky::Text> totalCoinsText2;
    int charNum = 0;
    /// The weather system (its WheatherHandling operation applies WheatherNum); none: no weather.
    sky::Ref<sky::Component> WheatherSystem;

    // ---- in-game objects ---------------------------------------------------------------------
    sky::Ref<sky::Object> pauseBtn;
    sky::Ref<sky::Object> pausePanel;
    /// Pause and level-end music; active while gameplay sound is paused.
    sky::Ref<sky::Object> music;
    sky::Ref<sky::Object> flightRewardUI;
    sky::Ref<sky::Text> freeFlightReward;
    sky::Ref<sky::Text> freeFlightDis;
    sky::Ref<sky::Text> alitiudeText;
    float jetAltitude = 0.0f;
    /// Seconds of game time between "Menu" and the reload it asks for.
    float menuReloadDelay = 0.1f;

    // ---- held for the rest of the game -------------------------------------------------------
    sky::Ref<sky::Text> insText;
    sky::Ref<sky::Object> controlTower;
    sky::Ref<sky::Object> controlTowerOn;
    sky::Ref<sky::Object> controlTowerOff;
    sky::Ref<sky::Object> jetLockBtn;
    sky::Ref<sky::Object> jetPlayBtn;
    sky::Ref<sky::Object> jetRewardedBtn;
    sky::Ref<sky::Text> jetLockPriceText;
    std::vector<int> jetPrices;

    // ---- sound clips --------------------------------------------------------------------------
    Clip clickClip, wooshClip, doorOpen, doorClose, winSound, checkPointSound, loseSound, rewardSound,
        seatBeltDoorSound, winSound2, coinsSound;

    // ---- operations (MenuScript_flow.cpp) -----------------------------------------------------
    /// The named buttons ("MenuPlay", "Sound", "Sound0", "Restart", "Menu", "Retry", "Resume",
    /// "Pause", "BackLevelSelection", "BackModeSelection", "BackWheatherSelection"); any other
    /// name does nothing. Each is a row of the table in MenuScript_flow.cpp.
    void OnUiBtnClick(const std::string& name);
    /// The named buttons' actions (MenuScript_flow.cpp).
    struct Buttons;
    /// Selects and shows character `num`; an index without a button is logged and ignored.
    void CharacterSelection(int num);
    /// Buys the selected character with coins, or shows notEnoughCoinsPanel.
    void characterUnlock();
    /// 0: the quick levels' panel; otherwise story mode, entered at once.
    void ModeClick(int num);
    /// Chooses quick level `num` and opens the weather panel.
    void LevelClick(int num);
    /// Chooses the weather and enters the level.
    void WheatherClick(int Num);
    /// The loading ad, the weather, then the loading screen.
    void GetInLevel();
    void ActiveLoading();
    void loadScene();
    /// Hides the menu and starts the chosen level through GameManager.SelectCharacter.
    void MenuPlay();
    /// Shows the pause panel once the pause's loading ad is over.
    void PauseAction();
    /// Credits a free flight's reward (coins, rounded up) and shows the popup.
    void showFreeFlightReward(float reward, float dis);
    /// Writes "TotalCoins" with thousands separators into both coin counters.
    void updateTotalCoinsText();
    /// Opens an http or https address in the system browser; anything else is refused.
    void openURL(const std::string& url);
    /// Starts the timed sequence that waits menuReloadDelay seconds of game time, then reloads
    /// the game scene.
    void delaymainmenu();
    /// The window lost focus or was minimised: pause as "Pause" does, when a level is being
    /// played and not already paused. Only the player resumes.
    void PauseOnFocusLoss();

    /// True once a reload of the game scene has been asked for (the loading screen then only waits).
    bool reloadPending() const { return reloadPending_; }
    /// True from "Pause" until "Resume".
    bool paused() const { return paused_; }

private:
    void click();
    void setSoundIcons(bool on);
    void setAudioPaused(bool on);
    void reloadGameScene();
    bool prefersSoundOff() const;
    void unlockQuickLevelButtons();
    sky::Sequence delayedReload();

    bool reloadPending_ = false;
    bool paused_ = false;
};
