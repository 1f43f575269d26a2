/*
 * Switches the scene between day, cloudy and night by setting the skybox, the sun and the effect
 * groups, and unlocks the last two as menu choices. WheatherHandling applies the choice held in
 * MenuScript, while the reward methods apply a weather directly and leave that choice alone. Each
 * Show method only passes a reward method to the ad facade; the change itself happens when that
 * method is called. Unlocks live in the preferences, and ModeBtnHandling derives the button states
 * from them.
 */
#include "game/weather/TorvelWheatherSystem.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "game/menus/MenuScript.h"
#include "game/monetisation/AdsController.h"

namespace {
// These are the values WheatherHandling expects in MenuScript::WheatherNum; any other number
// leaves the scene unchanged.
constexpr int kDay = 0, kCloudy = 1, kNight = 2;
}

void TorvelWheatherSystem::onStart() {
    auto bind = [this](const sky::Ref<sky::Button>& b, const char* op) {
        // Unset buttons are skipped. The operation is given by name, so these strings must stay
        // equal to the names registered in describe.
        if (b) b->onClick.bind(*this, op);
    };
    bind(DayBtn, "DayRewardShow");
    bind(cloudyBtn, "CloudyRewardShow");
    bind(NightBtn, "NightRewardShow");
    bind(WatchAdCloudyBtn, "SelectionCloudyAdShow");
    bind(WatchAdNightBtn, "SelectionNightAdShow");
    // Brings the buttons in line with unlocks saved in earlier runs.
    ModeBtnHandling();
}

void TorvelWheatherSystem::setSky(const sky::MaterialPtr& m) {
    SKY_CHECK(m, fmt::format("TorvelWheatherSystem on {}: a sky material is not set", object().path()));
    if (auto* rs = world().system<sky::RenderSystem>()) rs->settings.skybox = m;
}

void TorvelWheatherSystem::setAll(const std::vector<sky::Ref<sky::Object>>& objects, bool on) {
    for (const auto& o : objects)
        if (o) o->setActive(on);
}

void TorvelWheatherSystem::setSun(bool on) {
    if (directionLight) directionLight->setActive(on);
}

std::string TorvelWheatherSystem::skyName() const {
    const auto* rs = world().system<sky::RenderSystem>();
    // An empty name stands for both no render system and no skybox.
    return rs && rs->settings.skybox ? rs->settings.skybox->name : std::string();
}

void TorvelWheatherSystem::WheatherHandling() {
    // Reads the shared menu choice anew on each call, so calling this after a reward method sets
    // the sky back to that choice.
    switch (MenuScript::WheatherNum) {
        case kNight:
            setSky(nightSky);
            setSun(false);
            setAll(snowVfx, true);
            setAll(nightLights, true);
            break;
        case kCloudy:
            setSky(rainSky);
            setSun(false);
            setAll(rainVfx, true);
            setAll(nightLights, false);
            break;
        case kDay:
            setSky(daySky);
            setSun(true);
            setAll(snowVfx, false);
            setAll(rainVfx, false);
            setAll(nightLights, false);
            break;
        default:
            break;
    }
}

void TorvelWheatherSystem::modeButton(std::string_view key, const sky::Ref<sky::Button>& overlay) {
    if (!overlay) return;
    // Only the value 1 unlocks; an absent key reads as 0 and so stays locked.
    const bool unlocked = world().prefs().getInt(key, 0) == 1;
    // The mode button is expected on the overlay's direct parent. If there is none, only the
    // overlay is updated.
    sky::Object* parent = overlay->object().parent();
    sky::Button* mode = parent ? parent->getComponent<sky::Button>() : nullptr;
    // Overlay and mode button are always opposites: while locked, the overlay is shown and
    // clickable and the button beneath is not; once unlocked, the overlay is hidden and the button
    // works.
    overlay->interactable = !unlocked;
    if (mode) mode->interactable = unlocked;
    overlay->object().setActive(!unlocked);
}

void TorvelWheatherSystem::ModeBtnHandling() {
    // The key strings must match those unlock writes and the constants in ProgressKeys, or a saved
    // unlock would not be found.
    modeButton("Cloudy", WatchAdCloudyBtn);
    modeButton("Night", WatchAdNightBtn);
}

void TorvelWheatherSystem::showRewarded(void (TorvelWheatherSystem::*reward)()) {
    SKY_CHECK(AdsController::Instance, "TorvelWheatherSystem: no ad facade in the scene");
    // The member pointer is bound to this component, so one helper serves previews and permanent
    // unlocks alike.
    AdsController::Instance->ShowRewardedInterstitialAd(adCallback(*this, reward));
}

void TorvelWheatherSystem::DayRewardShow() { showRewarded(&TorvelWheatherSystem::DayReward); }
void TorvelWheatherSystem::CloudyRewardShow() { showRewarded(&TorvelWheatherSystem::CloudyReward); }
void TorvelWheatherSystem::NightRewardShow() { showRewarded(&TorvelWheatherSystem::NightReward); }

void TorvelWheatherSystem::DayReward() {
    // Each of the three preview rewards sets the sky, the sun and all three effect groups, both on
    // and off, so the result does not depend on which weather was showing before. Nothing is
    // saved.
    setSky(daySky);
    setSun(true);
    setAll(snowVfx, false);
    setAll(rainVfx, false);
    setAll(nightLights, false);
}

void TorvelWheatherSystem::CloudyReward() {
    setSky(rainSky);
    setSun(false);
    setAll(snowVfx, false);
    setAll(rainVfx, true);
    setAll(nightLights, false);
}

void TorvelWheatherSystem::NightReward() {
    setSky(nightSky);
    setSun(false);
    setAll(rainVfx, false);
    setAll(snowVfx, true);
    setAll(nightLights, true);
}

void TorvelWheatherSystem::SelectionCloudyAdShow() { showRewarded(&TorvelWheatherSystem::SelectionCloudyGiveReward); }
void TorvelWheatherSystem::SelectionNightAdShow() { showRewarded(&TorvelWheatherSystem::SelectionNightGiveReward); }

void TorvelWheatherSystem::unlock(std::string_view key, const sky::Ref<sky::Button>& overlay) {
    if (overlay) {
        overlay->interactable = false;
        // The overlay must be hidden before the walk below, which starts at the overlay itself:
        // still active, its own button would be found first and made clickable again.
        overlay->object().setActive(false);
        // The nearest active button at or above the overlay: the mode button it locked.
        for (sky::Object* o = &overlay->object(); o; o = o->parent()) {
            auto* b = o->getComponent<sky::Button>();
            // Objects without a button and inactive ones are passed over; if the walk reaches the
            // top without a match, no button is changed.
            if (b && o->activeInHierarchy()) {
                b->interactable = true;
                break;
            }
        }
    }
    // Written at once, so a kill right after the ad keeps the unlock.
    world().prefs().setInt(key, 1);
    // The key has to be set before ModeBtnHandling runs, since that reads the preference back and
    // would otherwise show the overlay again.
    world().prefs().save();
    ModeBtnHandling();
}

void TorvelWheatherSystem::SelectionCloudyGiveReward() { unlock("Cloudy", WatchAdCloudyBtn); }
void TorvelWheatherSystem::SelectionNightGiveReward() { unlock("Night", WatchAdNightBtn); }

void TorvelWheatherSystem::describe(sky::Describer& d) {
    SKY_REF(d, snowVfx);
    SKY_REF(d, rainVfx);
    SKY_REF(d, nightLights);
    // Materials are exposed by name through functions, so a query sees the current one, or an
    // empty string when it is unset.
    d.computed("nightSky", [this] { return nightSky ? nightSky->name : std::string(); });
    d.computed("daySky", [this] { return daySky ? daySky->name : std::string(); });
    d.computed("rainSky", [this] { return rainSky ? rainSky->name : std::string(); });
    d.computed("sky", [this] { return skyName(); });
    SKY_REF(d, directionLight);
    SKY_REF(d, DayBtn);
    SKY_REF(d, cloudyBtn);
    SKY_REF(d, NightBtn);
    SKY_REF(d, WatchAdCloudyBtn);
    SKY_REF(d, WatchAdNightBtn);
    SKY_REF(d, WheatherSystem);
    // onStart binds five of these operations to buttons by these exact names, so a rename has to
    // be made in both places.
    d.op("WheatherHandling", &TorvelWheatherSystem::WheatherHandling);
    d.op("ModeBtnHandling", &TorvelWheatherSystem::ModeBtnHandling);
    d.op("DayRewardShow", &TorvelWheatherSystem::DayRewardShow);
    d.op("CloudyRewardShow", &TorvelWheatherSystem::CloudyRewardShow);
    d.op("NightRewardShow", &TorvelWheatherSystem::NightRewardShow);
    d.op("DayReward", &TorvelWheatherSystem::DayReward);
    d.op("CloudyReward", &TorvelWheatherSystem::CloudyReward);
    d.op("NightReward", &TorvelWheatherSystem::NightReward);
    d.op("SelectionCloudyAdShow", &TorvelWheatherSystem::SelectionCloudyAdShow);
    d.op("SelectionNightAdShow", &TorvelWheatherSystem::SelectionNightAdShow);
    d.op("SelectionCloudyGiveReward", &TorvelWheatherSystem::SelectionCloudyGiveReward);
    d.op("SelectionNightGiveReward", &TorvelWheatherSystem::SelectionNightGiveReward);
}
