// MenuScript: the menu flow (named buttons, character choice and purchase, mode, level and
// weather), entering a level, pause, the scene reloads and the free-flight reward.
#include <climits>
#include <cmath>
#include <string_view>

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
#include "game/progress/ProgressRanges.h"
#include "platform/browser/system_browser.h"

namespace {

// Empty references are passed over, so the callers below can switch panels without testing each
// one first.
void setActive(const sky::Ref<sky::Object>& o, bool on) {
    if (o) o->setActive(on);
}

// The parent of the showroom's models: shown and hidden as a whole.
void setShowroom(const MenuScript& m, bool on) {
    // Only the first model that has a parent is used, because the parent carries all of them. With
    // no such model the call does nothing.
    for (const auto& c : m.charactersReal)
        if (c && c->parent()) {
            c->parent()->setActive(on);
            return;
        }
}

// Can be null, so the callers test it. Where a step is meant to follow an ad, they run that step
// directly when there is no controller.
AdsController* ads() { return AdsController::Instance.get(); }

}  // namespace

// ---- named buttons ----------------------------------------------------------------------------

// One function per named button; a new button is one function and one row of kButtons.
struct MenuScript::Buttons {
    static void menuPlay(MenuScript& m) {
        setActive(m.fakeLoading, true);
        setActive(m.modeSelectionPanel, true);
        setShowroom(m, false);
        setActive(m.charSelectionPanel, false);
        m.click();
    }

    // "Sound" sits on the pause panel, where "Resume" applies the setting; "Sound0" in the menus
    // applies it at once.
    static void toggleSound(MenuScript& m, bool applyNow) {
        auto& prefs = m.world().prefs();
        // The stored value is inverted: 0 means sound on and 1 means sound off. A missing key
        // reads as 0, so a new game starts with sound.
        if (prefs.getInt(ProgressKeys::Sound, 0) == 0) {
            prefs.setInt(ProgressKeys::Sound, 1);
            m.setSoundIcons(false);
            if (applyNow) m.setAudioPaused(true);
        } else {
            prefs.setInt(ProgressKeys::Sound, 0);
            m.setSoundIcons(true);
            if (applyNow) m.setAudioPaused(false);
            // The click is played only when sound is switched on, and after the audio has been let
            // go again, so that it can be heard in the menus.
            m.click();
        }
    }
    static void soundOnPause(MenuScript& m) { toggleSound(m, false); }
    static void soundInMenus(MenuScript& m) { toggleSound(m, true); }

    static void restart(MenuScript& m) {
        // A level left from the pause panel still has the time scale at 0, so it is put back
        // before the reload.
        m.world().time().timeScale = 1.0f;
        shouldRestart = true;
        m.click();
        setActive(m.loadingScreen, true);
        m.reloadGameScene();
    }

    static void menu(MenuScript& m) {
        // This has to come before delaymainmenu: its wait counts game time, which stands still at
        // the scale of 0 that pause sets, and the reload would never come.
        m.world().time().timeScale = 1.0f;
        m.click();
        setActive(m.loadingScreen, true);
        m.reloadPending_ = true;  // the reload is on its way; the loading screen must not start a level
        m.delaymainmenu();
        AnalyticsEvents::SendEvent(m.world(), AnalyticsEvents::UserClickedMenu);
    }

    static void retry(MenuScript& m) {
        // Both branches leave the choice in a static, since this object's own fields start again
        // with the scene. In quick mode a levelNum of 5 becomes 4 here.
        if (modeNum == 0) {
            --levelNum;
        } else if (GameManager* gm = GameManager::instance.get()) {
            // The same story level again, whatever "OnGoingLevel" holds now.
            replayStoryLevel = gm->onGoingLevel;
        }
        m.click();
        shouldRestart = true;
        setActive(m.loadingScreen, true);
        m.reloadGameScene();
    }

    static void resume(MenuScript& m) {
        m.world().time().timeScale = 1.0f;
        m.click();
        // With the sound switched off, the audio simply stays paused as pause left it.
        if (!m.prefersSoundOff()) m.setAudioPaused(false);
        setActive(m.music, false);
        setActive(m.pausePanel, false);
        m.click();
        // From here on pause accepts a press again and a loss of focus can pause the level.
        m.paused_ = false;
        if (auto* a = ads()) a->HideAllBanners();
        AnalyticsEvents::SendEvent(m.world(), AnalyticsEvents::UserClickedResume);
    }

    static void pause(MenuScript& m) {
        if (m.paused_) return;  // a second press (the key, say) must not stack a second countdown
        m.click();
        // This silences all gameplay sound at once. The pause music would fall silent with it, so
        // its source is told below to ignore the listener's pause.
        m.setAudioPaused(true);
        if (!m.prefersSoundOff() && m.music) {
            m.music->setActive(true);
            if (auto* src = m.music->getComponent<sky::AudioSource>()) src->ignoreListenerPause = true;
        }
        // Time stops before the ad is asked for, so the level does not run on behind it. The panel
        // itself comes later, from PauseAction.
        m.world().time().timeScale = 0.0f;
        m.paused_ = true;
        if (auto* a = ads()) {
            a->HideAllBanners();
            a->ShowInterstitialAd_Loading(adCallback(m, &MenuScript::PauseAction));
        } else {
            // Without ads no callback would ever arrive, and the game would stay frozen with no
            // panel to resume from.
            m.PauseAction();
        }
    }

    static void backLevelSelection(MenuScript& m) {
        setActive(m.levelSelectionPanel, false);
        setActive(m.modeSelectionPanel, true);
        m.click();
    }

    static void backModeSelection(MenuScript& m) {
        setActive(m.modeSelectionPanel, false);
        setActive(m.charSelectionPanel, true);
        // The showroom is not switched along with the selection panel, so it is brought back by
        // itself, as menuPlay hid it by itself.
        setShowroom(m, true);
        m.click();
    }

    static void backWheatherSelection(MenuScript& m) {
        setActive(m.WheatherSlectionPanel, false);
        setActive(m.levelSelectionPanel, true);
        m.click();
    }
};

namespace {

struct NamedButton {
    std::string_view name;
    void (*press)(MenuScript&);
};

// The names are literals and the functions are static, so the table owns nothing and stays valid
// for the whole run. A name should appear once, as the search stops at the first match.
const NamedButton kButtons[] = {
    {"MenuPlay", MenuScript::Buttons::menuPlay},
    {"Sound", MenuScript::Buttons::soundOnPause},
    {"Sound0", MenuScript::Buttons::soundInMenus},
    {"Restart", MenuScript::Buttons::restart},
    {"Menu", MenuScript::Buttons::menu},
    {"Retry", MenuScript::Buttons::retry},
    {"Resume", MenuScript::Buttons::resume},
    {"Pause", MenuScript::Buttons::pause},
    {"BackLevelSelection", MenuScript::Buttons::backLevelSelection},
    {"BackModeSelection", MenuScript::Buttons::backModeSelection},
    {"BackWheatherSelection", MenuScript::Buttons::backWheatherSelection},
};

}  // namespace

void MenuScript::OnUiBtnClick(const std::string& name) {
    // The whole name is compared, case included, so "Sound" does not catch "Sound0".
    for (const NamedButton& b : kButtons)
        if (b.name == name) return b.press(*this);
}

void MenuScript::PauseOnFocusLoss() {
    // MenuPlay switches pauseBtn on, so its being visible stands for a level in play. A pending
    // reload is left alone because the level is about to go away.
    if (paused_ || reloadPending_ || !pauseBtn || !pauseBtn->activeInHierarchy()) return;
    OnUiBtnClick("Pause");
}

// ---- characters -------------------------------------------------------------------------------

void MenuScript::CharacterSelection(int num) {
    if (num < 0 || num >= static_cast<int>(characterBtns.size())) {
        sky::logError("CharacterSelection: there is no character {} (the menu has {})", num, characterBtns.size());
        return;
    }
    charNum = num;
    // Everything is switched off first, so the earlier selection need not be known. The highlight
    // and model lists may be shorter than the button list, which is why each index is checked
    // against its own list.
    for (std::size_t i = 0; i < characterBtns.size(); ++i) {
        if (i < characterHighlights.size()) setActive(characterHighlights[i], false);
        if (i < charactersReal.size()) setActive(charactersReal[i], false);
    }
    if (num < static_cast<int>(characterHighlights.size())) setActive(characterHighlights[num], true);
    if (num < static_cast<int>(charactersReal.size())) setActive(charactersReal[num], true);
    click();
    // Only the exact Unlocked text counts as owned; any other stored value shows the lock and the
    // price. characterUnlock writes the same text.
    if (world().prefs().getString(ProgressKeys::Char(num)) == ProgressKeys::Unlocked) {
        setActive(menuPlayBtn, true);
        setActive(charLockBtn, false);
    } else {
        setActive(menuPlayBtn, false);
        setActive(charLockBtn, true);
        if (charLockPriceText && num < static_cast<int>(charPrices.size()))
            charLockPriceText->text = sky::formatN0(charPrices[num]);
    }
}

void MenuScript::characterUnlock() {
    // CharacterSelection checks the number against the buttons, not the prices, so a character
    // without a price can be selected and has to be stopped here.
    if (charNum < 0 || charNum >= static_cast<int>(charPrices.size())) {
        sky::logError("characterUnlock: character {} has no price (the menu has {})", charNum, charPrices.size());
        return;
    }
    auto& prefs = world().prefs();
    const int price = charPrices[charNum];
    const int coins = prefs.getInt(ProgressKeys::TotalCoins, 0);
    // A balance equal to the price is enough: 500 coins buy a character costing 500 and leave 0,
    // while 499 open the panel and change nothing.
    if (coins < price) {
        setActive(notEnoughCoinsPanel, true);
        return;
    }
    prefs.setInt(ProgressKeys::TotalCoins, coins - price);
    // The counters show the stored balance, so they are refreshed only after the new one has been
    // written.
    updateTotalCoinsText();
    prefs.setString(ProgressKeys::Char(charNum), std::string(ProgressKeys::Unlocked));
    // CharacterSelection is not run again after a purchase, so its buttons for an owned character
    // are set here.
    setActive(charLockBtn, false);
    setActive(menuPlayBtn, true);
    if (charNum < static_cast<int>(characterLocks.size())) setActive(characterLocks[charNum], false);
    click();
}

// ---- entering a level -------------------------------------------------------------------------

void MenuScript::ModeClick(int num) {
    // Story mode goes straight to GetInLevel and keeps the weather last chosen. Quick mode gets
    // there through LevelClick and WheatherClick.
    modeNum = num;
    if (num != 0) {
        if (GameManager* gm = GameManager::instance.get()) gm->isSmallLevelsMode = false;
        GetInLevel();
    } else {
        setActive(levelSelectionPanel, true);
        setActive(modeSelectionPanel, false);
        // No callback is passed, as nothing waits for this ad; the level panel is already open.
        if (auto* a = ads()) a->ShowInterstitialAd_Loading();
    }
    click();
}

void MenuScript::LevelClick(int num) {
    levelNum = num;
    // The running GameManager holds its own level number and mode, so they are set beside the
    // static, which is there for the next start of the scene.
    if (GameManager* gm = GameManager::instance.get()) {
        gm->levelNum = num;
        gm->isSmallLevelsMode = true;
    }
    setActive(fakeLoading, true);
    setActive(WheatherSlectionPanel, true);
}

void MenuScript::WheatherClick(int Num) {
    setActive(fakeLoading, false);
    // The weather must be stored before GetInLevel, which has the weather system apply it.
    WheatherNum = Num;
    GetInLevel();
}

void MenuScript::GetInLevel() {
    click();
    if (auto* a = ads()) {
        a->HideAllBanners();
        // The loading screen is handed over as the ad's callback, so the lines below do not wait
        // for it.
        a->ShowInterstitialAd_Loading(adCallback(*this, &MenuScript::ActiveLoading));
    } else {
        ActiveLoading();
    }
    // The operation is called by its name, so the compiler does not notice if it is renamed in the
    // weather system.
    if (WheatherSystem) sky::callOp(*WheatherSystem, "WheatherHandling");
    AnalyticsEvents::SendEvent(world(), AnalyticsEvents::UserClickedPlay);
}

void MenuScript::ActiveLoading() { setActive(loadingScreen, true); }

void MenuScript::loadScene() { setActive(loadingScreen, true); }

void MenuScript::MenuPlay() {
    // The visible pause button is also what lets PauseOnFocusLoss act from now on.
    setActive(pauseBtn, true);
    setActive(menuPanel, false);
    setActive(menuCam, false);
    if (GameManager* gm = GameManager::instance.get()) gm->SelectCharacter(charNum);
    else sky::logError("MenuPlay: the scene has no GameManager; no level starts");
}

// ---- pause ----------------------------------------------------------------------------------------

void MenuScript::PauseAction() {
    // Pause has already stopped time, but an ad may have run since then, so the scale is set again
    // before the panel opens.
    world().time().timeScale = 0.0f;
    setActive(pausePanel, true);
    if (auto* a = ads()) {
        a->ShowBannerAd(2);
        a->ShowBannerAd(3);
    }
    AnalyticsEvents::SendEvent(world(), AnalyticsEvents::UserClickedPause);
}

// ---- reloads ----------------------------------------------------------------------------------

void MenuScript::reloadGameScene() {
    // The load is asynchronous and this scene runs on until it is done. The flag goes up first so
    // that meanwhile the loading screen starts no level and a loss of focus does not pause.
    reloadPending_ = true;
    world().loadSceneAsync(world().activeSceneIndex());
}

void MenuScript::delaymainmenu() { startSequence(delayedReload()); }

sky::Sequence MenuScript::delayedReload() {
    co_await sky::waitSeconds(menuReloadDelay);
    reloadGameScene();
}

// ---- free flight and links --------------------------------------------------------------------

void MenuScript::showFreeFlightReward(float reward, float dis) {
    // NaN compares false with everything, so the test for a negative value alone would let it
    // through.
    if (!std::isfinite(reward) || reward < 0.0f) reward = 0.0f;  // a reward never takes coins away
    // Shown as credited: no more than a balance can hold.
    const int coins = ProgressRanges::coinsEarned(std::ceil(static_cast<double>(reward)));
    // Built by appending: GCC 12 warns falsely on a literal + string here (-Wrestrict).
    std::string shown = coins == ProgressRanges::kMaxCoins ? sky::formatF0(coins) : sky::formatF0(reward);
    shown.insert(shown.begin(), 'x');
    std::string distance = "[ ";
    distance += sky::formatF1(dis);
    distance += " km ]";
    if (freeFlightReward) freeFlightReward->text = std::move(shown);
    if (freeFlightDis) freeFlightDis->text = std::move(distance);
    if (flightRewardUI) {
        // Switching the popup off first makes it activate afresh even if it is still showing from
        // an earlier flight.
        flightRewardUI->setActive(false);
        flightRewardUI->setActive(true);
    }
    auto& prefs = world().prefs();
    // The credit goes in before the counters are refreshed, because they read the stored balance.
    ProgressRanges::creditCoins(prefs, coins);
    updateTotalCoinsText();
    if (rewardSound)
        if (auto* src = getComponent<sky::AudioSource>()) src->playOneShot(rewardSound);
}

void MenuScript::openURL(const std::string& url) { sky::systemBrowser(world()).open(url); }
