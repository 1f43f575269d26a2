// MenuScript: the singleton, the start of the menus in every load of the game scene (default
// unlocks, quick-level buttons, sound state, lock icons, the restart path) and the shared readouts.
#include "game/menus/MenuScript.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/number_format.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/monetisation/AdsController.h"
#include "game/progress/ProgressKeys.h"

// Only missing keys are written, so saved values survive. The first character and the first jet
// are therefore open on a fresh profile.
void MenuScript::onCreate() {
    instance = this;
    auto& prefs = world().prefs();
    for (const std::string& key : {ProgressKeys::Char(0), ProgressKeys::Jet(0)})
        if (!prefs.hasKey(key)) prefs.setString(key, std::string(ProgressKeys::Unlocked));
    unlockQuickLevelButtons();
}

void MenuScript::unlockQuickLevelButtons() {
    // Quick level i is open when i <= "SmallLevels"; a huge or corrupt value opens at most the
    // buttons there are, a negative one still the first (the key keeps its value until a level
    // is finished).
    const long long open = world().prefs().getInt(ProgressKeys::SmallLevels, 0);
    // With 10 buttons a stored 3 opens four of them (0 to 3), -5 opens one and 99 opens ten. The
    // lower bound is itself capped by the list size, because std::clamp needs its bounds in order;
    // an empty list gives 0.
    const auto n = static_cast<std::size_t>(std::clamp(open + 1, std::min(1LL, static_cast<long long>(levels.size())),
                                                       static_cast<long long>(levels.size())));
    for (std::size_t i = 0; i < n; ++i) {
        if (!levels[i]) continue;
        if (auto* b = levels[i]->getComponent<sky::Button>()) b->interactable = true;
        // The lock list may be shorter than the button list or have gaps; the button opens
        // regardless.
        if (i < levelLocks.size() && levelLocks[i]) levelLocks[i]->setActive(false);
    }
}

// The FromSplash flag works once: it is set back to 0 even when there is no ads controller, so
// later activations do not ask for the interstitial again.
void MenuScript::onActivate() {
    auto& prefs = world().prefs();
    if (prefs.getInt(ProgressKeys::FromSplash, 0) == 1) {
        if (auto* ads = AdsController::Instance.get()) ads->ShowInterstitialAd();
        prefs.setInt(ProgressKeys::FromSplash, 0);
    }
    // Game time runs at normal speed whenever the menus become active, whatever scale was set
    // before.
    world().time().timeScale = 1.0f;
}

// Applies the saved sound choice and the character locks first, because the restart path below can
// return early.
void MenuScript::onStart() {
    const bool off = prefersSoundOff();
    setSoundIcons(!off);
    setAudioPaused(off);

    auto& prefs = world().prefs();
    // Locks are only ever hidden here, never shown, so content must start with them visible. The
    // loop ends at the shorter of the two lists.
    for (std::size_t i = 0; i < charactersReal.size() && i < characterLocks.size(); ++i)
        if (prefs.getString(ProgressKeys::Char(static_cast<int>(i))) == ProgressKeys::Unlocked && characterLocks[i])
            characterLocks[i]->setActive(false);

    if (shouldRestart) {
        // Cleared before any branch runs, so one request causes one restart and the next start
        // shows the menus normally.
        shouldRestart = false;
        // Any mode other than 0 restarts through ModeClick(1), and the quick-level steps below are
        // skipped.
        if (modeNum != 0) {
            ModeClick(1);
            return;
        }
        // The next quick level, when there is one and it is open ("Retry" lowered levelNum, so
        // it replays the same one); otherwise the mode selection.
        if (levelNum < static_cast<int>(levels.size()) - 1 &&
            levelNum + 1 <= prefs.getInt(ProgressKeys::SmallLevels, 0)) {
            // With 10 levels, levelNum 3 and SmallLevels 4, level 4 starts. From level 9, the
            // last, the condition fails and the code goes on to the mode selection. After a retry
            // levelNum is already one lower, so this step brings it back to the same level.
            ++levelNum;
            LevelClick(levelNum);
            // Switched off after LevelClick, so the overlay is hidden whatever that call did with
            // it, and before the stored WheatherNum is passed on in place of a new choice by the
            // player.
            if (fakeLoading) fakeLoading->setActive(false);
            WheatherClick(WheatherNum);
            return;
        }
        OnUiBtnClick("MenuPlay");
    }
    // Reached on a normal start or when no next quick level could be opened; the two restart paths
    // that return skip the banner.
    if (auto* ads = AdsController::Instance.get()) ads->ShowBannerAd(1);
}

void MenuScript::onDestroy() {
    if (instance == this) instance = nullptr;
}

void MenuScript::onFrame() {
    if (alitiudeText) alitiudeText->text = sky::formatF0(jetAltitude) + " m";
}

// The key stores "off" as any non-zero value, so a profile without it has sound.
bool MenuScript::prefersSoundOff() const { return world().prefs().getInt(ProgressKeys::Sound, 0) != 0; }

// On and off icons are paired by index and always get opposite states. Off icons past the end of
// soundOnImg are left as they are.
void MenuScript::setSoundIcons(bool on) {
    for (std::size_t i = 0; i < soundOnImg.size(); ++i) {
        if (soundOnImg[i]) soundOnImg[i]->setActive(on);
        if (i < soundOffImg.size() && soundOffImg[i]) soundOffImg[i]->setActive(!on);
    }
}

// Pauses the whole audio system rather than one source, and does nothing in a world without one.
void MenuScript::setAudioPaused(bool on) {
    if (auto* audio = world().system<sky::AudioSystem>()) audio->setPaused(on);
}

// Needs both a clip and an audio source on this same object; without either the click is silent.
void MenuScript::click() {
    if (!clickClip) return;
    if (auto* src = getComponent<sky::AudioSource>()) src->playOneShot(clickClip);
}

// Reads the saved total on every call. The labels do not follow the preference by themselves, so
// call this after changing the coins.
void MenuScript::updateTotalCoinsText() {
    const std::string coins = sky::formatN0(world().prefs().getInt(ProgressKeys::TotalCoins, 0));
    if (totalCoinsText1) totalCoinsText1->text = coins;
    if (totalCoinsText2) totalCoinsText2->text = coins;
}

// Returns the choices that the restart path in onStart reads to their defaults, so the next start
// opens the plain menus. replayStoryLevel uses -1 for none because 0 is a real level index.
void MenuScript::resetChoices() {
    shouldRestart = false;
    modeNum = 0;
    levelNum = 0;
    WheatherNum = 0;
    replayStoryLevel = -1;
}

void MenuScript::describe(sky::Describer& d) {
    d.field("shouldRestart", shouldRestart);
    d.field("modeNum", modeNum);
    d.field("levelNum", levelNum);
    d.field("WheatherNum", WheatherNum);
    d.field("replayStoryLevel", replayStoryLevel);
    SKY_REF(d, menuPanel);
    SKY_REF(d, menuCam);
    SKY_REF(d, charSelectionPanel);
    SKY_REF(d, modeSelectionPanel);
    SKY_REF(d, levelSelectionPanel);
    SKY_REF(d, WheatherSlectionPanel);
    SKY_REF(d, fakeLoading);
    SKY_REF(d, loadingScreen);
    SKY_REF(d, characterBtns);
    SKY_REF(d, characterHighlights);
    SKY_REF(d, characterLocks);
    SKY_REF(d, charactersReal);
    SKY_REF(d, menuPlayBtn);
    SKY_REF(d, charLockBtn);
    SKY_REF(d, charLockPriceText);
    d.field("charPrices", charPrices);
    SKY_REF(d, notEnoughCoinsPanel);
    SKY_REF(d, levels);
    SKY_REF(d, levelLocks);
    SKY_REF(d, soundOnImg);
    SKY_REF(d, soundOffImg);
    SKY_REF(d, totalCoinsText1);
    SKY_REF(d, totalCoinsText2);
    d.field("charNum", charNum);
    SKY_REF(d, pauseBtn);
    SKY_REF(d, pausePanel);
    SKY_REF(d, music);
    SKY_REF(d, flightRewardUI);
    SKY_REF(d, freeFlightReward);
    SKY_REF(d, freeFlightDis);
    SKY_REF(d, alitiudeText);
    d.field("jetAltitude", jetAltitude);
    d.field("menuReloadDelay", menuReloadDelay);
    SKY_REF(d, insText);
    SKY_REF(d, controlTower);
    d.field("controlTowerOn", controlTowerOn);
    d.field("controlTowerOff", controlTowerOff);
    SKY_REF(d, jetLockBtn);
    SKY_REF(d, jetPlayBtn);
    SKY_REF(d, jetRewardedBtn);
    SKY_REF(d, jetLockPriceText);
    d.field("jetPrices", jetPrices);
    // Operations are reached through these strings, so changing one cuts off whatever calls it by
    // name, and the compiler will not notice.
    d.op("OnUiBtnClick", &MenuScript::OnUiBtnClick);
    d.op("CharacterSelection", &MenuScript::CharacterSelection);
    d.op("characterUnlock", &MenuScript::characterUnlock);
    d.op("ModeClick", &MenuScript::ModeClick);
    d.op("LevelClick", &MenuScript::LevelClick);
    d.op("WheatherClick", &MenuScript::WheatherClick);
    d.op("GetInLevel", &MenuScript::GetInLevel);
    d.op("ActiveLoading", &MenuScript::ActiveLoading);
    d.op("loadScene", &MenuScript::loadScene);
    d.op("MenuPlay", &MenuScript::MenuPlay);
    d.op("PauseAction", &MenuScript::PauseAction);
    d.op("showFreeFlightReward", &MenuScript::showFreeFlightReward);
    d.op("updateTotalCoinsText", &MenuScript::updateTotalCoinsText);
    d.op("openURL", &MenuScript::openURL);
    d.op("delaymainmenu", &MenuScript::delaymainmenu);
    d.op("PauseOnFocusLoss", &MenuScript::PauseOnFocusLoss);
}
