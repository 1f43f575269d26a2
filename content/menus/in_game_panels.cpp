// The in-game panels: the pause button, the pause panel and its music, and the popups.
#include <cmath>

#include "content/audio/stock_sounds.h"
#include "content/hud/hud_sprites.h"
#include "content/menus/menu_build.h"
#include "content/menus/menu_parts.h"
#include "content/menus/menus.h"
#include "engine/audio/audio_source.h"
#include "engine/input/action_binding.h"
#include "game/menus/MenuScript.h"

namespace content {

namespace {

using namespace content::menu_ui;

// A popup card over a dim backdrop with a title and an "OK" button that closes it.
sky::Object& popup(sky::Object& canvas, const std::string& name, const std::string& titleText, sky::Object*& cardOut) {
    sky::Object& root = filled(canvas, name);
    image(root, kBackdrop);
    sky::Object& c = roundedCard(root, "Card", {0.5f, 0.5f}, {560, 360});
    label(node(c, "Title", {0.5f, 1.0f}, {520, 60}, {0, -45}), titleText, 38.0f, sky::TextAnchor::MiddleCenter, kGold);
    sky::Button& ok = menuButton(node(c, "OkBtn", {0.5f, 0.0f}, {220, 72}, {0, 56}), "OK", 30.0f, false);
    ok.isBack = true;
    ok.onClick.listen([r = sky::Ref<sky::Object>(root)] {
        if (r) r->setActive(false);
    });
    root.setActive(false);
    cardOut = &c;
    return root;
}


}  // namespace

namespace menu_build {

void buildPause(sky::World& world, MenuScript& ms) {
    sky::Object& inGame = canvasRoot(world, "canvasInGame", kInGameCanvasOrder);
    // The top-right corner of the plane's HUD, in its units and safe area (its map button sits below).
    auto& inGameCanvas = *inGame.getComponent<sky::Canvas>();
    inGameCanvas.fitReference = false;
    inGameCanvas.minDpPerUnit = 0.75f;
    inGameCanvas.useSafeArea = true;
    inGameCanvas.safeMargin = 12.0f;
    sky::Object& pauseBtn = node(inGame, "pauseBtn", {1.0f, 1.0f}, {72, 64}, {0, 0});
    pauseBtn.getComponent<sky::RectTransform>()->pivot = {1.0f, 1.0f};
    image(pauseBtn, {0.15f, 0.22f, 0.3f, 0.85f}, kHudPill);  // rimmed like the HUD, for the night sky
    auto& pb = pauseBtn.addComponent<sky::Button>();
    pb.clickVolume = 0.0f;
    pb.onClick.bind(ms, "OnUiBtnClick", std::string("Pause"));
    iconImage(node(pauseBtn, "Icon", {0.5f, 0.5f}, {36, 36}), "pause");
    pauseBtn.addComponent<sky::ActionBinding>("Pause");  // Esc, a gamepad's Start
    pauseBtn.setActive(false);
    ms.pauseBtn = pauseBtn;

    sky::Object& canvas = pageCanvas(world, "canvasPause", kPauseCanvasOrder);
    sky::Object& panel = filled(canvas, "pausePanel");
    image(panel, kBackdrop);
    // Left of the middle, so Resume is the first control a pad's focus finds: the sky buttons
    // stand right of it (addWeatherLookButtons), and the banners at the top and the bottom edges
    // clear it on the smallest page.
    sky::Object& c = roundedCard(panel, "Card", {0.5f, 0.5f}, {560, 410}, {-90, 0});
    // The title leaves the card's top corners to the ghost switch (addGhostSwitchToPause).
    label(node(c, "Title", {0.5f, 1.0f}, {320, 70}, {0, -55}), "Paused", 52.0f);
    struct Row {
        const char* name;
        const char* caption;
        const char* op;
        const char* icon;
        sky::Color color;
        float y;
    };
    const Row rows[3] = {{"ResumeBtn", "Resume", "Resume", "play", kAccent, 45},
                         {"RetryBtn", "Retry", "Retry", "retry", kButton, -50},
                         {"MenuBtn", "Menu", "Menu", "home", kButton, -145}};
    for (const Row& r : rows) {
        sky::Object& b = node(c, r.name, {0.5f, 0.5f}, {320, 80}, {-30, r.y});
        menuButton(b, "", 32.0f, true, r.color).onClick.bind(ms, "OnUiBtnClick", std::string(r.op));
        label(node(b, "Caption", {0.5f, 0.5f}, {200, 70}, {20, 0}), r.caption, 34.0f);
        iconImage(node(b, "Icon", {0.0f, 0.5f}, {40, 40}, {50, 0}), r.icon);
    }
    soundButton(c, ms, "Sound", {1.0f, 0.5f}, {-70, 45});
    panel.setActive(false);
    ms.pausePanel = panel;

    sky::Object& music = world.createObject("music");
    auto& src = music.addComponent<sky::AudioSource>();
    src.clip = content::stockSound("pause-music");
    src.bus = sky::AudioBus::Music;
    src.loop = true;
    src.volume = 0.5f;
    src.playOnActivate = true;
    music.setActive(false);
    ms.music = music;
}

void buildPopups(sky::World& world, MenuScript& ms) {
    sky::Object& canvas = pageCanvas(world, "canvasPopups", kPopupCanvasOrder);
    sky::Object* c = nullptr;
    sky::Object& reward = popup(canvas, "flightRewardUI", "Free Flight Reward", c);
    iconImage(node(*c, "Coin", {0.5f, 0.5f}, {56, 56}, {-110, 55}), "coin", kGold);
    ms.freeFlightReward = label(node(*c, "freeFlightReward", {0.5f, 0.5f}, {220, 70}, {40, 55}), "x0", 52.0f,
                                sky::TextAnchor::MiddleLeft, kGold);
    ms.freeFlightDis = label(node(*c, "freeFlightDis", {0.5f, 0.5f}, {400, 40}, {0, 0}), "", 28.0f);
    ms.totalCoinsText2 = label(node(*c, "totalCoinsText2", {0.5f, 0.5f}, {200, 34}, {110, -40}), "0", 24.0f,
                               sky::TextAnchor::MiddleLeft, kMuted);
    label(node(*c, "TotalCaption", {0.5f, 0.5f}, {200, 34}, {-95, -40}), "Total coins:", 24.0f,
          sky::TextAnchor::MiddleRight, kMuted);
    ms.flightRewardUI = reward;

    sky::Object& poor = popup(canvas, "notEnoughCoinsPanel", "Not Enough Coins", c);
    iconImage(node(*c, "Coin", {0.5f, 0.5f}, {64, 64}, {0, 50}), "coin", kGold);
    label(node(*c, "Line", {0.5f, 0.5f}, {500, 40}, {0, -15}), "Fly free flights and levels to earn more.", 24.0f,
          sky::TextAnchor::MiddleCenter, kMuted);
    ms.notEnoughCoinsPanel = poor;
}

}  // namespace menu_build

}  // namespace content
