// MenuScript: the menu flow (named buttons, character choice and purchase, mode, level and
// weather), entering a level, pause, the scene reloads and the free-flight reward.
#include <climits>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/AnalyticsEvents.h"
#include "game/progress/ProgressKeys.h"
#include "platform/browser/system_browser.h"

namespace {

void setActive(const sky::Ref<sky::Object>& o, bool on) {
    // Lets a scene leave a reference unset: that step is then skipped and the rest of the flow
    // goes on.
    if (o) o->setActive(on);
}

// The parent of the showroom's models: shown and hidden as a whole.
void setShowroom(const MenuScript& m, bool on) {
    // Stops at the first model that has a parent, which relies on all the models sharing that one
    // parent.
    for (const auto& c : m.charactersReal)
        if (c && c->parent()) {
            c->parent()->setActive(on);
            return;
        }
}

// Looked up at each use. Null means there is no ads controller, and a caller that hands over a
// callback must then run that next step itself.
AdsController* ads() { return AdsController::Instance.get(); }

}  // namespace

// ---- named buttons ----------------------------------------------------------------------------

void MenuScript::OnUiBtnClick(const std::string& name) {
    auto& prefs = world().prefs();
    auto& time = world().time();
    if (name == "MenuPlay") {
        // Stays up behind the mode, level and weather choices until WheatherClick turns it off.
        setActive(fakeLoading, true);
        setActive(modeSelectionPanel, true);
        setShowroom(*this, false);
        setActive(charSelectionPanel, false);
        click();
    } else if (name == "Sound" || name == "Sound0") {
        // "Sound" sits on the pause panel, where "Resume" applies the setting; "Sound0" in the
        // menus applies it at once.
        const bool menus = name == "Sound0";
        // Stored 0 is sound on, so the first press writes 1 and turns it off. Switching off is
        // silent; switching on clicks, and in the menus the audio is running again before that
        // click plays.
        if (prefs.getInt(ProgressKeys::Sound, 0) == 0) {
            prefs.setInt(ProgressKeys::Sound, 1);
            setSoundIcons(false);
            if (menus) setAudioPaused(true);
        } else {
            prefs.setInt(ProgressKeys::Sound, 0);
            setSoundIcons(true);
            if (menus) setAudioPaused(false);
            click();
        }
    } else if (name == "Restart") {
        time.timeScale = 1.0f;
        // Read by onStart after the reload, which then enters a level instead of staying in the
        // menu.
        shouldRestart = true;
        click();
        setActive(loadingScreen, true);
        reloadGameScene();
    } else if (name == "Menu") {
        // Must come before delaymainmenu: its wait counts game time, so at the pause's time scale
        // of 0 it would not end and the reload would not come.
        time.timeScale = 1.0f;
        click();
        setActive(loadingScreen, true);
        reloadPending_ = true;  // the reload is on its way; the loading screen must not start a level
        delaymainmenu();
        AnalyticsEvents::SendEvent(world(), AnalyticsEvents::UserClickedMenu);
    } else if (name == "Retry") {
        if (modeNum == 0) {
            // Offsets the step forward that onStart takes after the reload: level 3 becomes 2 here
            // and 3 again there, and level 0 passes through -1.
            --levelNum;
        } else if (GameManager* gm = GameManager::instance.get()) {
            // The same story level again, whatever "OnGoingLevel" holds now.
            replayStoryLevel = gm->onGoingLevel;
        }
        click();
        shouldRestart = true;
        setActive(loadingScreen, true);
        reloadGameScene();
    } else if (name == "Resume") {
        time.timeScale = 1.0f;
        click();
        // Reads the preference rather than a remembered state, because "Sound" on the pause panel
        // only stores the choice; this is where it takes effect.
        if (!prefersSoundOff()) setAudioPaused(false);
        setActive(music, false);
        setActive(pausePanel, false);
        click();
        // Allows the next "Pause", which returns early while this is still true.
        paused_ = false;
        if (auto* a = ads()) a->HideAllBanners();
        AnalyticsEvents::SendEvent(world(), AnalyticsEvents::UserClickedResume);
    } else if (name == "Pause") {
        if (paused_) return;  // a second press (the key, say) must not stack a second countdown
        click();
        setAudioPaused(true);
        // The rest of the sound has just been paused, so the music's source is told to ignore that
        // pause. With sound switched off the music is not started at all.
        if (!prefersSoundOff() && music) {
            music->setActive(true);
            if (auto* src = music->getComponent<sky::AudioSource>()) src->ignoreListenerPause = true;
        }
        // The game freezes and counts as paused now, before the ad is asked for, not when the
        // panel appears. Presses that arrive while the ad is up therefore fall to the paused_ test
        // above.
        time.timeScale = 0.0f;
        paused_ = true;
        if (auto* a = ads()) {
            a->HideAllBanners();
            // The panel opens from the ad's callback; without an ads controller it opens directly,
            // so the pause does not depend on ads.
            a->ShowInterstitialAd_Loading(adCallback(*this, &MenuScript::PauseAction));
        } else {
            PauseAction();
        }
    } else if (name == "BackLevelSelection") {
        // Each back button undoes one step of the flow: it hides its own panel and shows the one
        // before. Going back to the characters also brings back the showroom that "MenuPlay" hid.
        setActive(levelSelectionPanel, false);
        setActive(modeSelectionPanel, true);
        click();
    } else if (name == "BackModeSelection") {
        setActive(modeSelectionPanel, false);
        setActive(charSelectionPanel, true);
        setShowroom(*this, true);
        click();
    } else if (name == "BackWheatherSelection") {
        setActive(WheatherSlectionPanel, false);
        setActive(levelSelectionPanel, true);
        click();
    }
}

void MenuScript::PauseOnFocusLoss() {
    // MenuPlay shows the pause button, so its being visible stands for a level in play. A pending
    // reload is left alone, since pausing would stop the game time that the delayed reload is
    // waiting on.
    if (paused_ || reloadPending_ || !pauseBtn || !pauseBtn->activeInHierarchy()) return;
    OnUiBtnClick("Pause");
}

// ---- characters -------------------------------------------------------------------------------

void MenuScript::CharacterSelection(int num) {
    // Checked before charNum is written, so a bad index leaves the current selection as it was.
    if (num < 0 || num >= static_cast<int>(characterBtns.size())) {
        sky::logError("CharacterSelection: there is no character {} (the menu has {})", num, characterBtns.size());
        return;
    }
    charNum = num;
    // Clears every highlight and model, then shows the chosen one, so the previous selection need
    // not be known.
    for (std::size_t i = 0; i < characterBtns.size(); ++i) {
        if (characterBtns[i] && characterBtns[i]->childCount() > 0) characterBtns[i]->child(0)->setActive(false);
        if (i < charactersReal.size()) setActive(charactersReal[i], false);
    }
    if (characterBtns[num] && characterBtns[num]->childCount() > 0) characterBtns[num]->child(0)->setActive(true);
    if (num < static_cast<int>(charactersReal.size())) setActive(charactersReal[num], true);
    click();
    if (world().prefs().getString(ProgressKeys::Char(num)) == ProgressKeys::Unlocked) {
        setActive(menuPlayBtn, true);
        setActive(charLockBtn, false);
    } else {
        setActive(menuPlayBtn, false);
        setActive(charLockBtn, true);
        // A character without a price keeps the text the label already had; the lock button still
        // shows.
        if (charLockPriceText && num < static_cast<int>(charPrices.size()))
            charLockPriceText->text = sky::formatN0(charPrices[num]);
    }
}

void MenuScript::characterUnlock() {
    if (charNum < 0 || charNum >= static_cast<int>(charPrices.size())) {
        sky::logError("characterUnlock: character {} has no price (the menu has {})", charNum, charPrices.size());
        return;
    }
    auto& prefs = world().prefs();
    const int price = charPrices[charNum];
    const int coins = prefs.getInt(ProgressKeys::TotalCoins, 0);
    // Having exactly the price is enough: 500 coins buy a character priced at 500 and leave 0. On
    // a shortfall nothing is stored.
    if (coins < price) {
        setActive(notEnoughCoinsPanel, true);
        return;
    }
    prefs.setInt(ProgressKeys::TotalCoins, coins - price);
    updateTotalCoinsText();
    // This key is what CharacterSelection and onStart read to tell an unlocked character. Neither
    // of them runs again now, so the buttons and the lock icon are updated by hand below.
    prefs.setString(ProgressKeys::Char(charNum), std::string(ProgressKeys::Unlocked));
    setActive(charLockBtn, false);
    setActive(menuPlayBtn, true);
    if (charNum < static_cast<int>(characterBtns.size()) && characterBtns[charNum] &&
        characterBtns[charNum]->childCount() > 1)
        characterBtns[charNum]->child(1)->setActive(false);
    click();
}

// ---- entering a level -------------------------------------------------------------------------

void MenuScript::ModeClick(int num) {
    // Static, so it survives the reload and tells onStart and "Retry" which mode to return to.
    modeNum = num;
    if (num != 0) {
        if (GameManager* gm = GameManager::instance.get()) gm->isSmallLevelsMode = false;
        GetInLevel();
    } else {
        setActive(levelSelectionPanel, true);
        setActive(modeSelectionPanel, false);
        // No callback is passed: the level panel is already open and nothing waits for this ad.
        if (auto* a = ads()) a->ShowInterstitialAd_Loading();
    }
    click();
}

void MenuScript::LevelClick(int num) {
    // Kept twice: the static carries the number over a reload, while the GameManager's copy and
    // mode flag serve the present scene.
    levelNum = num;
    if (GameManager* gm = GameManager::instance.get()) {
        gm->levelNum = num;
        gm->isSmallLevelsMode = true;
    }
    setActive(fakeLoading, true);
    setActive(WheatherSlectionPanel, true);
}

void MenuScript::WheatherClick(int Num) {
    setActive(fakeLoading, false);
    // Must be set before GetInLevel, which calls the weather system's operation.
    WheatherNum = Num;
    GetInLevel();
}

void MenuScript::GetInLevel() {
    click();
    if (auto* a = ads()) {
        a->HideAllBanners();
        // The loading screen waits for the ad's callback, or comes up at once without a
        // controller. The weather and the analytics event below are part of this same call and do
        // not wait for it.
        a->ShowInterstitialAd_Loading(adCallback(*this, &MenuScript::ActiveLoading));
    } else {
        ActiveLoading();
    }
    if (WheatherSystem) sky::callOp(*WheatherSystem, "WheatherHandling");
    AnalyticsEvents::SendEvent(world(), AnalyticsEvents::UserClickedPlay);
}

void MenuScript::ActiveLoading() { setActive(loadingScreen, true); }

void MenuScript::loadScene() { setActive(loadingScreen, true); }

void MenuScript::MenuPlay() {
    // PauseOnFocusLoss takes this button as the sign that a level is being played.
    setActive(pauseBtn, true);
    setActive(menuPanel, false);
    setActive(menuCam, false);
    if (GameManager* gm = GameManager::instance.get()) gm->SelectCharacter(charNum);
    else sky::logError("MenuPlay: the scene has no GameManager; no level starts");
}

// ---- pause ----------------------------------------------------------------------------------------

void MenuScript::PauseAction() {
    // Set again although "Pause" already did: this may run later as an ad's callback, and it can
    // also be called as an operation of its own.
    world().time().timeScale = 0.0f;
    setActive(pausePanel, true);
    if (auto* a = ads()) {
        // These banners stay until "Resume" hides them all.
        a->ShowBannerAd(2);
        a->ShowBannerAd(3);
    }
    AnalyticsEvents::SendEvent(world(), AnalyticsEvents::UserClickedPause);
}

// ---- reloads ----------------------------------------------------------------------------------

void MenuScript::reloadGameScene() {
    // Set before the load is asked for, because an asynchronous load lets this scene go on running
    // for a while. It is not cleared here; the reloaded scene's component starts with false.
    reloadPending_ = true;
    world().loadSceneAsync(world().activeSceneIndex());
}

void MenuScript::delaymainmenu() { startSequence(delayedReload()); }

sky::Sequence MenuScript::delayedReload() {
    // Game time, so the time scale must be above 0 for the wait to end.
    co_await sky::waitSeconds(menuReloadDelay);
    reloadGameScene();
}

// ---- free flight and links --------------------------------------------------------------------

void MenuScript::showFreeFlightReward(float reward, float dis) {
    // NaN and infinity count as 0 too, as neither converts to a coin count. The popup still
    // appears.
    if (!std::isfinite(reward) || reward < 0.0f) reward = 0.0f;  // a reward never takes coins away
    // Built by appending: GCC 12 warns falsely on a literal + string here (-Wrestrict).
    std::string shown = sky::formatF0(reward);
    shown.insert(shown.begin(), 'x');
    // A distance of 3.27 reads "[ 3.3 km ]".
    std::string distance = "[ ";
    distance += sky::formatF1(dis);
    distance += " km ]";
    if (freeFlightReward) freeFlightReward->text = std::move(shown);
    if (freeFlightDis) freeFlightDis->text = std::move(distance);
    if (flightRewardUI) {
        // Off and on again, so a popup still showing from an earlier reward is activated anew.
        flightRewardUI->setActive(false);
        flightRewardUI->setActive(true);
    }
    auto& prefs = world().prefs();
    // A reward of 12.2 credits 13. The sum is made in long long and capped: 2147483640 coins plus
    // 20 would pass the int range, so 2147483647 is stored instead of a wrapped negative number.
    const long long total = prefs.getInt(ProgressKeys::TotalCoins, 0) + static_cast<long long>(std::ceil(reward));
    prefs.setInt(ProgressKeys::TotalCoins, static_cast<int>(std::min<long long>(total, INT_MAX)));
    updateTotalCoinsText();
    if (rewardSound)
        if (auto* src = getComponent<sky::AudioSource>()) src->playOneShot(rewardSound);
}

void MenuScript::openURL(const std::string& url) { sky::systemBrowser(world()).open(url); }
