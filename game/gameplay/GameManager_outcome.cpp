// GameManager: how a level ends. The first outcome of a scene wins (levelFinished); a story
// completion is also refused once a failure is under way (LevelGotFailed). Completing credits
// stars and coins and stores progress; every panel comes up behind a loading interstitial.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/saturate.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MapLevelStars.h"
#include "game/menus/MenuScript.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/AnalyticsEvents.h"
#include "game/progress/DataPersistanceForLevelCompStars.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/ProgressRanges.h"

namespace {

// Takes the reference as it is, so a panel or button that the scene does not set is skipped and
// the rest of the level end still runs.
void setActive(const sky::Ref<sky::Object>& o, bool on) {
    if (o) o->setActive(on);
}

// The string comes by value and is moved into the text, so a temporary from rewardText is not
// copied again. An unset text drops it.
void setText(const sky::Ref<sky::Text>& t, std::string s) {
    if (t) t->text = std::move(s);
}

// The panel's next step runs after the loading interstitial; with no facade in the scene it
// runs at once, so a level can still end.
void afterLoadingAd(GameManager& gm, void (GameManager::*step)()) {
    if (auto* ads = AdsController::Instance.get()) {
        // Returns before the step has run: the step is handed to the ad call as a callback. Code
        // after afterLoadingAd therefore must not count on the panel being up.
        ads->ShowInterstitialAd_Loading(adCallback(gm, step));
        return;
    }
    sky::logWarning("GameManager: no AdsController in the scene; the level-end step runs without an ad");
    (gm.*step)();
}

void hideAllBanners() {
    if (auto* ads = AdsController::Instance.get()) ads->HideAllBanners();
}

// Looked up again at each use and may be null, so callers test it before they touch a member.
MenuScript* menu() { return MenuScript::instance.get(); }

// "x" and the amount with thousands separators, as coin rewards are shown.
template <class N>
std::string rewardText(N amount) {
    // An amount of 1500 becomes "x1,500". It is a template because the callers pass both int and
    // float amounts.
    std::string s = sky::formatN0(amount);
    s.insert(s.begin(), 'x');
    return s;
}

}  // namespace

// ---- deciding ---------------------------------------------------------------------------------

void GameManager::LevelComplete() {
    if (LevelGotFailed || levelFinished) return;
    // Set before the ad is asked for, not when the panel appears. A second outcome that arrives
    // while the ad is up then finds the level already decided.
    levelFinished = true;
    hideAllBanners();
    afterLoadingAd(*this, &GameManager::ShowCompletePanel);
}

// Runs after the ad of LevelComplete. It counts the stars and credits the coins itself, whereas
// the delayed route has done so before its wait.
void GameManager::ShowCompletePanel() {
    // Comes before the panel is shown, so its texts and star images are already filled in when it
    // appears.
    CalculateLevelCompStats();
    setActive(levelCompletePanel, true);
    setActive(activeJet, false);
    ActivePanelBanners();
    AnalyticsEvents::SendEvent(world(), AnalyticsEvents::UserCompletedLevel);
}

// The delayed form of LevelComplete, in three steps: this method decides and credits, DelayForComp
// asks for the ad after the wait, and DelayForComAction shows the panel.
void GameManager::LevelCompleteWithDelay(float delay) {
    if (LevelGotFailed || levelFinished) return;
    levelFinished = true;
    CalculateLevelCompStats();  // credited now; only the panel waits
    // The next step is named by a string, the same one describeOutcome registers, so renaming the
    // method means changing both places.
    invoke("DelayForComp", delay);
}

void GameManager::DelayForComp() {
    hideAllBanners();
    afterLoadingAd(*this, &GameManager::DelayForComAction);
}

// Does the work of ShowCompletePanel without CalculateLevelCompStats. Calling that here as well
// would add the stars and credit the coins a second time.
void GameManager::DelayForComAction() {
    // Hides the parent of the instruction text, so whatever else sits under that parent goes with
    // it.
    if (auto* m = menu(); m && m->insText) setActive(sky::Ref<sky::Object>(m->insText->object().parent()), false);
    setActive(levelCompletePanel, true);
    setActive(activeJet, false);
    ActivePanelBanners();
    AnalyticsEvents::SendEvent(world(), AnalyticsEvents::UserCompletedLevel);
}

namespace {
// Pause music: shown on the end panels while the player has sound on, heard through the pause.
void startEndMusic(sky::World& world) {
    auto* m = menu();
    // A stored 0 means sound is on, and 0 is also the default, so a player who never touched the
    // setting hears the music.
    if (!m || world.prefs().getInt(ProgressKeys::Sound, 0) != 0) return;
    setActive(m->music, true);
    if (m->music)
        if (auto* src = m->music->getComponent<sky::AudioSource>()) src->ignoreListenerPause = true;
}

void hideTower() {
    if (auto* m = menu()) setActive(m->controlTower, false);
}
}  // namespace

// Unlike the completing methods this tests levelFinished alone, so a failure already under way
// (LevelGotFailed) can still reach its panel. The panel is shown at once, and only the banners
// wait for the ad.
void GameManager::LevelFailed(const std::string& Text) {
    if (levelFinished) return;
    levelFinished = true;
    // Written before the panel is shown, so the player does not see an earlier reason on it.
    setText(levelFailedReasonText, Text);
    hideTower();
    setActive(levelFailedPanel, true);
    setActive(tutorialHand, false);
    setActive(activeJet, false);
    startEndMusic(world());
    showLevelFinishAds();
    AnalyticsEvents::SendEvent(world(), AnalyticsEvents::UserFailedTheLevel);
}

// Takes the level's outcome now and leaves the panel to Delay2. The plane stays visible during the
// wait, as it is hidden in Delay2.
void GameManager::LevelFailedWithDelay(const std::string& Text, float delay) {
    if (levelFinished) return;
    levelFinished = true;
    setText(levelFailedReasonText, Text);
    hideTower();
    setActive(tutorialHand, false);
    invoke("Delay2", delay);
}

// The second half of LevelFailedWithDelay. It does not test levelFinished, because its own first
// half has set that flag and a test would stop the panel.
void GameManager::Delay2() {
    setActive(levelFailedPanel, true);
    setActive(activeJet, false);
    startEndMusic(world());
    showLevelFinishAds();
    AnalyticsEvents::SendEvent(world(), AnalyticsEvents::UserFailedTheLevel);
}

// Clears the banners first and brings the panel's own ones up after the interstitial, so that the
// two do not show together.
void GameManager::showLevelFinishAds() {
    hideAllBanners();
    afterLoadingAd(*this, &GameManager::ActivePanelBanners);
}

// The last ad step of both outcomes. The routes in this class hide all banners before their
// interstitial, so these two start from an empty screen.
void GameManager::ActivePanelBanners() {
    auto* ads = AdsController::Instance.get();
    if (!ads) return;
    ads->ShowBannerAd(2);
    ads->ShowBannerAd(3);
}

// ---- rewards ----------------------------------------------------------------------------------

void GameManager::CalculateLevelCompStats() {
    // Stars are added to levelCompStarsEarned, not set: from a starting value of 1, a full
    // checklist and a collected star give 3. With the coins credited below, this method has to run
    // once per level end, which levelFinished ensures for its two callers here.
    if (doorsClosed && fastenSeatBelt && lightsOn) {
        setText(levelCompCheckListText, "Yes");
        levelCompStarsEarned += 1;
    } else {
        setText(levelCompCheckListText, "No");
    }
    // The displayed text is the record of the star. resetChecklist writes "0/1" and GetUiClick
    // writes "1/1" for a star taken earlier, so a change of that format has to be made here too.
    if (starCollectedText && starCollectedText->text == "1/1") {
        setText(levelCompGetStarText, "Yes");
        levelCompStarsEarned += 1;
    } else {
        setText(levelCompGetStarText, "No");
    }

    auto hideStar = [this](std::size_t i) {
        if (i < levelCompStarImages.size() && levelCompStarImages[i]) levelCompStarImages[i]->setEnabled(false);
    };
    // Images are hidden from the end: 2 stars hide index 2, and 1 or fewer hide indexes 1 and 2.
    // Index 0 is left as it is, and a short image list is tolerated.
    if (levelCompStarsEarned == 2) hideStar(2);
    if (levelCompStarsEarned <= 1) {
        hideStar(1);
        hideStar(2);
    }

    auto& prefs = world().prefs();
    if (!isSmallLevelsMode) {
        const int stars = std::clamp(levelCompStarsEarned, 0, ProgressRanges::kMaxStars);
        if (auto* best = DataPersistanceForLevelCompStars::instance.get()) {
            // Writes only when the stored value is lower, so a 1-star replay of a level with 3
            // stars keeps the 3.
            if (best->Load(levelNum) < stars) best->SaveData(levelNum, stars);
        } else {
            sky::logError("GameManager: no DataPersistanceForLevelCompStars in the scene; best stars not stored");
        }
        // Follows the save, because the map reads its stars back from the same store.
        refreshMapStars();
        // The last level that progress may point to. With 10 end positions and a higher
        // kMaxOnGoingLevel it is 9: finishing level 3 raises progress to 4, and finishing 9 keeps
        // it at 9. An empty table gives -1, which no level index passes.
        const int last = std::min(static_cast<int>(levelEndPos.size()) - 1, ProgressRanges::kMaxOnGoingLevel);
        // Replaying an earlier level never takes the saved progress back; a level index outside
        // the table (set by a script) moves nothing.
        if (levelNum >= 0 && levelNum <= last)
            ProgressRanges::raiseTo(prefs, ProgressKeys::OnGoingLevel, levelNum < last ? levelNum + 1 : levelNum, last);
    }

    // In double from the start: levelNum + 1 in int overflows at the largest level index. Shown
    // as credited: clamped to the coins a balance can hold.
    const int coins = ProgressRanges::coinsEarned(
        std::ceil((static_cast<double>(levelNum) + 1.0) * levelCompStarsEarned * levelCompCoinsPerStar));
    // With levelNum 4, 3 stars and 50 coins per star the sum is 5 * 3 * 50 = 750, shown as "x750"
    // if it lies within the range coinsEarned allows.
    setText(levelCompCoinsText, rewardText(coins));
    // Credited before the menu refreshes its total, so the refresh comes after the new balance is
    // stored.
    ProgressRanges::creditCoins(prefs, coins);
    if (auto* m = menu()) m->updateTotalCoinsText();

    hideTower();
    if (auto* m = menu(); m && m->winSound)
        if (auto* src = getComponent<sky::AudioSource>()) src->playOneShot(m->winSound);
    setActive(tutorialHand, false);
}

// A child's position under levelsOnMap is used as its level index, so reordering the map's
// children would put stars on the wrong levels.
void GameManager::refreshMapStars() {
    if (!levelsOnMap) return;
    auto* best = DataPersistanceForLevelCompStars::instance.get();
    if (!best) return;
    for (std::size_t i = 0; i < levelsOnMap->childCount(); ++i) {
        const auto* stars = levelsOnMap->child(i)->getComponent<MapLevelStars>();
        if (!stars) continue;
        // Limited to the images the entry has: a stored 3 with two images lights two. Stars are
        // switched on here and not off, which fits a record that only rises.
        const int n = std::min<int>(best->Load(static_cast<int>(i)), static_cast<int>(stars->filledStars.size()));
        for (int s = 0; s < n; ++s) setActive(stars->filledStars[static_cast<std::size_t>(s)], true);
    }
}

// ---- quick-level panel ------------------------------------------------------------------------

void GameManager::ActiveCompletePanelLater() {
    // The first step of the quick-level panel, started by name from LevelCompleteSmallLevelsMode
    // after its delay. The interim panel goes away before the ad comes up.
    setActive(PrelevelComplete, false);
    hideAllBanners();
    afterLoadingAd(*this, &GameManager::ActiveCompletePanelLaterAction);
}

void GameManager::ActiveCompletePanelLaterAction() {
    setActive(levelCompletePanel, true);
    // Story and quick levels share levelCompletePanel and differ in which of these two layouts is
    // active.
    setActive(levelCompStoryLayout, false);
    setActive(levelCompQuickLayout, true);
    // The coin sound starts first, so a reward the counter shows at once also stops it at once.
    startSequence(PlayCoinsSound());
    startSequence(CompRewardEffect());
    setActive(activeJet, false);
    startEndMusic(world());
    ActivePanelBanners();
    AnalyticsEvents::SendEvent(world(), AnalyticsEvents::UserCompletedLevel);
}

// Counts the shown reward up over several frames. The coins are already credited by then, so
// stopping this early costs the player nothing.
sky::Sequence GameManager::CompRewardEffect() {
    float c = 0.0f;
    // Each step covers a share of what is left, so the count slows as it nears the reward.
    // Stopping within rewardCountSnap ends that long tail, and the exact amount is written after
    // the loop.
    while (c < smallLevelReward - rewardCountSnap) {
        // Unscaled time keeps the count moving while the game is paused. The upper limit of 1
        // stops a long frame from overshooting the reward.
        const float f = std::clamp(world().time().unscaledDeltaTime, 0.0f, 1.0f);
        // With a reward of 1000 and frames of 0.02 s, c goes 0, 20, 39.6, shown rounded up as
        // "x20" and "x40".
        c += (smallLevelReward - c) * f;
        setText(smallLevelRewardText, rewardText(std::ceil(c)));
        co_await sky::nextFrame();
    }
    setText(smallLevelRewardText, rewardText(smallLevelReward));
    // PlayCoinsSound loops without an end of its own, and this is what stops it. Other sequences
    // started on this manager would stop with it.
    stopAllSequences();
}

sky::Sequence GameManager::PlayCoinsSound() {
    const sky::Ref<sky::AudioSource> src(getComponent<sky::AudioSource>());  // looked up once
    while (true) {
        // Waits first, so a count that ends within one interval makes no coin sound. Real seconds
        // keep the rhythm while game time stands still.
        co_await sky::waitRealSeconds(coinsSoundInterval);
        if (auto* m = menu(); m && m->coinsSound && src) src->playOneShot(m->coinsSound);
    }
}

// Called by name from CalculateSmallLevelCompStats after a delay, so that it follows winSound
// instead of covering it.
void GameManager::secondWinSound() {
    if (auto* m = menu(); m && m->winSound2)
        if (auto* src = getComponent<sky::AudioSource>()) src->playOneShot(m->winSound2);
}

// ---- description ------------------------------------------------------------------------------

void GameManager::describeOutcome(sky::Describer& d) {
    d.field("levelFinished", levelFinished);
    d.field("levelCompStarsEarned", levelCompStarsEarned);
    d.field("smallLevelReward", smallLevelReward);
    d.field("levelCompCoinsPerStar", levelCompCoinsPerStar);
    d.field("rewardCountSnap", rewardCountSnap);
    d.field("coinsSoundInterval", coinsSoundInterval);
    SKY_REF(d, levelCompletePanel);
    SKY_REF(d, levelCompStoryLayout);
    SKY_REF(d, levelCompQuickLayout);
    SKY_REF(d, levelFailedPanel);
    SKY_REF(d, levelFailedReasonText);
    SKY_REF(d, levelCompCheckListText);
    SKY_REF(d, levelCompGetStarText);
    SKY_REF(d, levelCompCoinsText);
    SKY_REF(d, levelCompStars);
    SKY_REF(d, levelCompStarImages);
    SKY_REF(d, smallLevelRewardText);
    d.field("starCollectedText", starCollectedText);
    // These strings include the ones passed to invoke: DelayForComp, Delay2,
    // ActiveCompletePanelLater and secondWinSound. They have to stay in step with those calls.
    d.op("LevelComplete", &GameManager::LevelComplete);
    d.op("LevelCompleteWithDelay", &GameManager::LevelCompleteWithDelay);
    d.op("LevelFailed", &GameManager::LevelFailed);
    d.op("LevelFailedWithDelay", &GameManager::LevelFailedWithDelay);
    d.op("CalculateLevelCompStats", &GameManager::CalculateLevelCompStats);
    d.op("ShowCompletePanel", &GameManager::ShowCompletePanel);
    d.op("DelayForComp", &GameManager::DelayForComp);
    d.op("DelayForComAction", &GameManager::DelayForComAction);
    d.op("Delay2", &GameManager::Delay2);
    d.op("showLevelFinishAds", &GameManager::showLevelFinishAds);
    d.op("ActivePanelBanners", &GameManager::ActivePanelBanners);
    d.op("ActiveCompletePanelLater", &GameManager::ActiveCompletePanelLater);
    d.op("ActiveCompletePanelLaterAction", &GameManager::ActiveCompletePanelLaterAction);
    d.op("secondWinSound", &GameManager::secondWinSound);
}
