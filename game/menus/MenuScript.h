#pragma once
// The menus' controller and the holder of the UI objects, texts and sound clips the rest of the
// game shares (reached through MenuScript::instance). The statics carry choices across reloads.
#include <memory>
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

    static inline MenuScript* instance = nullptr;
    static inline bool shouldRestart = false;
    static inline int modeNum = 0;
    static inline int levelNum = 0;
    static inline int WheatherNum = 0;

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;
    void describe(sky::Describer& d) override;

    // ---- shared UI --------------------------------------------------------------------------
    sky::Ref<sky::Text> insText;
    sky::Ref<sky::Text> alitiudeText;
    float jetAltitude = 0.0f;
    sky::Ref<sky::Object> controlTower;
    sky::Ref<sky::Object> controlTowerOn;
    sky::Ref<sky::Object> controlTowerOff;
    sky::Ref<sky::Object> music;
    sky::Ref<sky::Text> totalCoinsText1;
    sky::Ref<sky::Text> totalCoinsText2;
    sky::Ref<sky::Object> pauseBtn;
    sky::Ref<sky::Object> pausePanel;

    // ---- sound clips --------------------------------------------------------------------------
    Clip clickClip, wooshClip, doorOpen, doorClose, winSound, checkPointSound, loseSound, rewardSound,
        seatBeltDoorSound, winSound2, coinsSound;

    /// Writes "TotalCoins" with thousands separators into both coin counters.
    void updateTotalCoinsText();

    // ---- menu flow (MenuScript_flow.cpp, with the menu work) ---------------------------------
};
