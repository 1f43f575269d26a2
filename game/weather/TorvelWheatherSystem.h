#pragma once
// The weather-mode selector: applies the mode chosen in the menu (MenuScript::WheatherNum: 0 day,
// 1 cloudy, 2 night) when a level is entered, keeps the weather panel's cloudy and night buttons
// locked until a rewarded ad unlocks them for good ("Cloudy" / "Night" = 1), and switches the look
// at once after a rewarded ad.
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"

namespace sky {
class Button;
}

class TorvelWheatherSystem : public sky::Component {
    SKY_COMPONENT(TorvelWheatherSystem)
public:
    std::vector<sky::Ref<sky::Object>> snowVfx;
    std::vector<sky::Ref<sky::Object>> rainVfx;
    sky::MaterialPtr nightSky, daySky, rainSky;
    /// The sun.
    sky::Ref<sky::Object> directionLight;
    /// Switch the look at once, each after a rewarded ad.
    sky::Ref<sky::Button> DayBtn, cloudyBtn, NightBtn;
    /// The watch-ad overlays; each is a child of the mode button it locks.
    sky::Ref<sky::Button> WatchAdCloudyBtn, WatchAdNightBtn;
    sky::Ref<TorvelWheatherSystem> WheatherSystem;
    /// Lamps that burn by night only (runway edge lights, lit windows): on with the night look,
    /// off with the day and cloudy looks.
    std::vector<sky::Ref<sky::Object>> nightLights;

    void onStart() override;
    void describe(sky::Describer& d) override;

    /// Applies MenuScript::WheatherNum; any other number than 0, 1, 2 changes nothing.
    void WheatherHandling();
    /// Shows a locked mode's watch-ad overlay (its button not interactable), hides an unlocked one's.
    void ModeBtnHandling();
    void DayRewardShow();
    void CloudyRewardShow();
    void NightRewardShow();
    void DayReward();
    void CloudyReward();
    void NightReward();
    void SelectionCloudyAdShow();
    void SelectionNightAdShow();
    void SelectionCloudyGiveReward();
    void SelectionNightGiveReward();

    /// Name of the scene's sky material now ("" when none is set).
    std::string skyName() const;

private:
    void setSky(const sky::MaterialPtr& m);
    static void setAll(const std::vector<sky::Ref<sky::Object>>& objects, bool on);
    void setSun(bool on);
    void modeButton(std::string_view key, const sky::Ref<sky::Button>& overlay);
    void unlock(std::string_view key, const sky::Ref<sky::Button>& overlay);
    void showRewarded(void (TorvelWheatherSystem::*reward)());
};
