#include "content/menus/menus.h"

#include <cmath>
#include <string>

#include "content/menus/character_table.h"
#include "content/menus/characters.h"
#include "content/menus/menu_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/number_format.h"
#include "engine/input/action_binding.h"
#include "engine/render/camera.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/FakeLoading.h"
#include "game/menus/LoadingScreen.h"
#include "game/menus/MenuScript.h"

namespace content {

namespace {

using namespace content::menu_ui;

// How the loading screens count and spin.
struct LoadingTuning {
    float gameStepSeconds;    // between two percent of the game scene's loading screen
    float splashStepSeconds;  // between two percent of the splash
    float fakeStepSeconds;    // between two percent of the menus' overlay
    glm::vec3 spin;           // spinner turn per frame, degrees
};
constexpr LoadingTuning kLoading{0.02f, 0.07f, 0.07f, {0.0f, 0.0f, -6.0f}};

// Where the showroom stands (in front of the terminal) and how the menu camera frames it.
struct ShowroomTuning {
    glm::vec3 at;         // the figure's feet
    float yaw;            // the figure faces this way, degrees
    glm::vec3 camera;     // menu camera position
    glm::vec3 lookAt;     // what it looks at (left of the figure, so the figure stands right of the cards)
    float fieldOfView;
};
constexpr ShowroomTuning kShowroom{{-238.0f, 0.06f, -150.0f}, -90.0f, {-242.5f, 1.45f, -150.0f},
                                   {-238.0f, 1.05f, -148.7f}, 45.0f};

// The pilot's on-foot view: behind and above the pilot where the pilot first stands.
constexpr glm::vec3 kPilotViewOffset{-5.0f, 2.6f, -3.0f};

// ---- shared pieces -------------------------------------------------------------------------

// The count, caption and spinner of a loading screen or overlay.
struct CountParts {
    sky::Text* count;
    sky::Object* spinner;
};

CountParts countBlock(sky::Object& parent, const std::string& caption, glm::vec2 offset) {
    sky::Object& block = node(parent, "Count", {0.5f, 0.5f}, {420, 260}, offset);
    sky::Object& spinner = node(block, "Spinner", {0.5f, 0.5f}, {150, 150}, {0, 40});
    image(spinner, kGold, "ring").raycastTarget = false;
    sky::Object& plane = node(spinner, "Plane", {0.5f, 0.5f}, {60, 60});
    iconImage(plane, "plane", kWhite);
    sky::Text& count = label(node(block, "countText", {0.5f, 0.0f}, {300, 60}, {0, 40}), "0 %", 40.0f,
                             sky::TextAnchor::MiddleCenter, kGold);
    label(node(block, "Caption", {0.5f, 0.0f}, {400, 40}, {0, 0}), caption, 24.0f, sky::TextAnchor::MiddleCenter, kMuted);
    return {&count, &spinner};
}

// A popup card over a dim backdrop with a title and an "OK" button that closes it.
sky::Object& popup(sky::Object& canvas, const std::string& name, const std::string& titleText, sky::Object*& cardOut) {
    sky::Object& root = filled(canvas, name);
    image(root, kBackdrop);
    sky::Object& c = roundedCard(root, "Card", {0.5f, 0.5f}, {560, 330});
    label(node(c, "Title", {0.5f, 1.0f}, {520, 60}, {0, -45}), titleText, 38.0f, sky::TextAnchor::MiddleCenter, kGold);
    sky::Button& ok = menuButton(node(c, "OkBtn", {0.5f, 0.0f}, {220, 72}, {0, 56}), "OK", 30.0f, false);
    ok.onClick.listen([r = sky::Ref<sky::Object>(root)] {
        if (r) r->setActive(false);
    });
    root.setActive(false);
    cardOut = &c;
    return root;
}

// A sound switch: the on and off icons as children, one of them shown.
sky::Object& soundButton(sky::Object& parent, MenuScript& ms, const std::string& op, glm::vec2 anchor, glm::vec2 offset) {
    sky::Object& b = node(parent, "SoundBtn", anchor, {76, 76}, offset);
    image(b, kButton, kRounded);
    auto& btn = b.addComponent<sky::Button>();
    btn.clickVolume = 0.0f;  // "Sound" clicks only when it switches the sound on
    btn.onClick.bind(ms, "OnUiBtnClick", op);
    sky::Object& on = node(b, "SoundOn", {0.5f, 0.5f}, {48, 48});
    iconImage(on, "sound");
    sky::Object& off = node(b, "SoundOff", {0.5f, 0.5f}, {48, 48});
    iconImage(off, "mute", kFail);
    off.setActive(false);
    ms.soundOnImg.emplace_back(on);
    ms.soundOffImg.emplace_back(off);
    return b;
}

sky::Object& backButton(sky::Object& parent) {
    sky::Object& b = node(parent, "BackBtn", {0.0f, 0.0f}, {180, 72}, {130, 70});
    menuButton(b, "", 28.0f);
    label(node(b, "Caption", {0.5f, 0.5f}, {110, 60}, {18, 0}), "Back", 28.0f);
    iconImage(node(b, "Icon", {0.0f, 0.5f}, {36, 36}, {36, 0}), "left");
    return b;
}

sky::Text& panelTitle(sky::Object& panel, const std::string& text) {
    return label(node(panel, "Title", {0.5f, 1.0f}, {900, 70}, {0, -130}), text, 48.0f, sky::TextAnchor::MiddleCenter, kWhite);
}

// ---- the menu's panels ---------------------------------------------------------------------

// The main card sits in the character selection panel, beside the pilot chooser: leaving the
// panel ("MenuPlay") takes both away.
sky::Object& buildMainCard(sky::Object& charPanel, MenuScript& ms, sky::Object& chooser, sky::Object& showroom) {
    sky::Object& main = filled(charPanel, "mainMenu");
    sky::Object& c = roundedCard(main, "Card", {0.0f, 0.5f}, {460, 420}, {290, -20});
    label(node(c, "Title", {0.5f, 1.0f}, {420, 90}, {0, -70}), "SKYPORT", 72.0f, sky::TextAnchor::MiddleCenter, kGold);
    label(node(c, "Tagline", {0.5f, 1.0f}, {420, 40}, {0, -130}), "Fly. Land. Repeat.", 26.0f, sky::TextAnchor::MiddleCenter, kMuted);
    sky::Object& play = node(c, "PlayBtn", {0.5f, 0.5f}, {320, 96}, {0, -20});
    sky::Button& playBtn = menuButton(play, "", 40.0f, false, kAccent);
    label(node(play, "Caption", {0.5f, 0.5f}, {200, 80}, {22, 0}), "PLAY", 42.0f);
    iconImage(node(play, "Icon", {0.0f, 0.5f}, {46, 46}, {62, 0}), "play");
    // The main card only switches to the character selection.
    playBtn.onClick.listen([m = sky::Ref<sky::Object>(main), p = sky::Ref<sky::Object>(chooser),
                            s = sky::Ref<sky::Object>(showroom)] {
        if (m) m->setActive(false);
        if (p) p->setActive(true);
        if (s) s->setActive(true);
    });
    sky::Object& web = node(c, "WebsiteBtn", {0.5f, 0.0f}, {320, 64}, {0, 62});
    menuButton(web, "skyport.example", 24.0f, false, {0.12f, 0.2f, 0.3f, 1.0f}).onClick.bind(ms, "openURL", std::string(kWebsiteUrl));
    return main;
}

void buildCharacterChooser(sky::Object& chooser, sky::Object& mainCard, sky::Object& showroom, MenuScript& ms) {
    panelTitle(chooser, "Choose your pilot").object().getComponent<sky::RectTransform>()->place({0.0f, 1.0f}, {520, 70}, {290, -130});
    for (int i = 0; i < kCharacterCount; ++i) {
        const CharacterRow& row = kCharacters[static_cast<std::size_t>(i)];
        sky::Object& b = node(chooser, "Char" + std::to_string(i), {0.0f, 1.0f}, {440, 104}, {290, -230.0f - 118.0f * i});
        image(b, kCard, kRounded);
        auto& btn = b.addComponent<sky::Button>();
        btn.clickVolume = 0.0f;
        btn.onClick.bind(ms, "CharacterSelection", i);
        sky::Object& highlight = filled(b, "Highlight");  // child 0
        image(highlight, {kAccent.r, kAccent.g, kAccent.b, 0.45f}, kRounded).raycastTarget = false;
        highlight.setActive(i == 0);
        sky::Object& lock = node(b, "Lock", {1.0f, 0.5f}, {44, 44}, {-40, 0});  // child 1
        iconImage(lock, "lock", kGold);
        sky::Object& swatch = node(b, "Suit", {0.0f, 0.5f}, {64, 64}, {52, 0});
        image(swatch, {row.suit.r, row.suit.g, row.suit.b, 1.0f}, "circle").raycastTarget = false;
        iconImage(node(swatch, "Icon", {0.5f, 0.5f}, {40, 40}), "user");
        label(node(b, "Name", {0.0f, 0.5f}, {240, 44}, {215, 14}), row.name, 28.0f, sky::TextAnchor::MiddleLeft);
        const std::string price = row.price == 0 ? "Free" : sky::formatN0(row.price) + " coins";
        label(node(b, "Price", {0.0f, 0.5f}, {240, 34}, {215, -22}), price, 22.0f, sky::TextAnchor::MiddleLeft, kGold);
        ms.characterBtns.emplace_back(b);
        ms.charPrices.push_back(row.price);
    }
    sky::Object& next = node(chooser, "menuPlayBtn", {1.0f, 0.0f}, {260, 84}, {-190, 120});
    menuButton(next, "NEXT", 36.0f, true, kAccent).onClick.bind(ms, "OnUiBtnClick", std::string("MenuPlay"));
    ms.menuPlayBtn = next;
    sky::Object& unlock = node(chooser, "charLockBtn", {1.0f, 0.0f}, {260, 84}, {-190, 120});
    image(unlock, {0.85f, 0.55f, 0.1f, 1.0f}, kRounded);
    auto& unlockBtn = unlock.addComponent<sky::Button>();
    unlockBtn.clickVolume = 0.0f;
    unlockBtn.onClick.bind(ms, "characterUnlock");
    iconImage(node(unlock, "Coin", {0.0f, 0.5f}, {40, 40}, {40, 0}), "coin", kGold);
    label(node(unlock, "Caption", {0.5f, 1.0f}, {180, 40}, {20, -24}), "UNLOCK", 28.0f);
    ms.charLockPriceText = label(node(unlock, "charLockPriceText", {0.5f, 0.0f}, {180, 36}, {20, 22}), "", 26.0f);
    unlock.setActive(false);
    ms.charLockBtn = unlock;
    sky::Button& back = *backButton(chooser).getComponent<sky::Button>();
    back.clickVolume = 1.0f;  // switching panels only: the button clicks itself
    back.onClick.listen([m = sky::Ref<sky::Object>(mainCard), p = sky::Ref<sky::Object>(chooser),
                         s = sky::Ref<sky::Object>(showroom)] {
        if (p) p->setActive(false);
        if (s) s->setActive(false);
        if (m) m->setActive(true);
    });
}

// A big choice card with an icon, a title and a line under it.
sky::Button& choiceCard(sky::Object& parent, const std::string& name, const std::string& titleText,
                        const std::string& line, const std::string& icon, float x) {
    sky::Object& c = node(parent, name, {0.5f, 0.5f}, {380, 300}, {x, -10});
    image(c, kCard, kRounded);
    auto& b = c.addComponent<sky::Button>();
    b.clickVolume = 0.0f;
    sky::Object& badge = node(c, "Badge", {0.5f, 1.0f}, {120, 120}, {0, -90});
    image(badge, kButton, "circle").raycastTarget = false;
    iconImage(node(badge, "Icon", {0.5f, 0.5f}, {70, 70}), icon);
    label(node(c, "Title", {0.5f, 0.0f}, {360, 50}, {0, 100}), titleText, 36.0f, sky::TextAnchor::MiddleCenter, kGold);
    label(node(c, "Line", {0.5f, 0.0f}, {340, 60}, {0, 48}), line, 22.0f, sky::TextAnchor::MiddleCenter, kMuted);
    return b;
}

void buildModePanel(sky::Object& panel, MenuScript& ms) {
    panelTitle(panel, "Choose a mode");
    choiceCard(panel, "QuickLevelsBtn", "Quick Levels", "Races, rings and timed flights", "trophy", -210)
        .onClick.bind(ms, "ModeClick", 0);
    choiceCard(panel, "StoryModeBtn", "Story Mode", "Ten missions from the airport", "plane", 210)
        .onClick.bind(ms, "ModeClick", 1);
    backButton(panel).getComponent<sky::Button>()->onClick.bind(ms, "OnUiBtnClick", std::string("BackModeSelection"));
}

void buildLevelPanel(sky::Object& panel, MenuScript& ms) {
    panelTitle(panel, "Quick levels");
    for (int i = 0; i < kQuickLevelCount; ++i) {
        const float x = (static_cast<float>(i % 5) - 2.0f) * 190.0f;
        const float y = i < 5 ? 70.0f : -100.0f;
        sky::Object& b = node(panel, "Level" + std::to_string(i + 1), {0.5f, 0.5f}, {160, 140}, {x, y});
        image(b, kButton, kRounded);
        auto& btn = b.addComponent<sky::Button>();
        btn.interactable = false;  // opened by "SmallLevels" when the menu starts
        btn.onClick.bind(ms, "LevelClick", i);
        label(node(b, "Number", {0.5f, 0.5f}, {140, 80}, {0, 8}), std::to_string(i + 1), 54.0f);  // child 0
        sky::Object& lock = node(b, "Lock", {0.5f, 0.0f}, {40, 40}, {0, 30});                      // child 1
        iconImage(lock, "lock", kGold);
        ms.levels.emplace_back(b);
    }
    backButton(panel).getComponent<sky::Button>()->onClick.bind(ms, "OnUiBtnClick", std::string("BackLevelSelection"));
}

void buildWeatherPanel(sky::Object& panel, MenuScript& ms) {
    backdrop(panel, "Backdrop", {0.0f, 0.0f, 0.0f, 0.88f});
    panelTitle(panel, "Choose the weather");
    const char* names[3] = {"DayBtn", "CloudyBtn", "NightBtn"};
    const char* captions[3] = {"Day", "Cloudy", "Night"};
    const sky::Color sky[3] = {{0.35f, 0.65f, 0.95f, 1.0f}, {0.45f, 0.52f, 0.6f, 1.0f}, {0.08f, 0.1f, 0.3f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        sky::Object& b = node(panel, names[i], {0.5f, 0.5f}, {300, 260}, {(i - 1) * 330.0f, -10});
        image(b, {kCard.r, kCard.g, kCard.b, 1.0f}, kRounded);
        auto& btn = b.addComponent<sky::Button>();
        btn.clickVolume = 0.0f;
        btn.onClick.bind(ms, "WheatherClick", i);
        // A small picture of the sky: the sun, a cloud, the stars.
        sky::Object& pic = node(b, "Sky", {0.5f, 1.0f}, {130, 130}, {0, -90});
        image(pic, sky[i], "circle").raycastTarget = false;
        if (i == 0) {
            image(node(pic, "Sun", {0.5f, 0.5f}, {70, 70}), {1.0f, 0.85f, 0.25f, 1.0f}, "circle").raycastTarget = false;
        } else if (i == 1) {
            const glm::vec3 puffs[3] = {{-22, -8, 44}, {14, 6, 56}, {36, -10, 38}};
            for (int k = 0; k < 3; ++k)
                image(node(pic, "Puff" + std::to_string(k), {0.5f, 0.5f}, {puffs[k].z, puffs[k].z}, {puffs[k].x, puffs[k].y}),
                      {0.92f, 0.94f, 0.97f, 1.0f}, "circle").raycastTarget = false;
        } else {
            iconImage(node(pic, "Star", {0.5f, 0.5f}, {56, 56}, {-10, 8}), "star", kGold);
            iconImage(node(pic, "Star2", {0.5f, 0.5f}, {24, 24}, {34, -26}), "star", kWhite);
        }
        label(node(b, "Caption", {0.5f, 0.0f}, {280, 60}, {0, 55}), captions[i], 38.0f);
    }
    backButton(panel).getComponent<sky::Button>()->onClick.bind(ms, "OnUiBtnClick", std::string("BackWheatherSelection"));
    panel.setActive(false);
}

// ---- loading screens ---------------------------------------------------------------------

template <class C>
void wireCount(C& c, const CountParts& parts) {
    c.countText = parts.count;
    c.rotateObj = parts.spinner;
    c.axis = kLoading.spin;
}

sky::Object& buildLoadingScreenObject(sky::Object& canvas) {
    sky::Object& screen = filled(canvas, "loadingScreen");
    image(screen, kScreen);
    label(node(screen, "Title", {0.5f, 0.5f}, {800, 110}, {0, 190}), "SKYPORT", 88.0f, sky::TextAnchor::MiddleCenter, kGold);
    auto& ls = screen.addComponent<LoadingScreen>();
    wireCount(ls, countBlock(screen, "Loading", {0, -40}));
    label(node(screen, "Tip", {0.5f, 0.0f}, {900, 40}, {0, 120}),
          "Tip: fasten the seat belt, close the doors and switch the lights on before take-off.", 24.0f,
          sky::TextAnchor::MiddleCenter, kMuted);
    ls.delayForText = kLoading.gameStepSeconds;
    ls.splashStepSeconds = kLoading.splashStepSeconds;
    return screen;
}

// ---- in-game -----------------------------------------------------------------------------

// A slow loop of soft chords for the pause and the level-end panels.
sky::AudioClipPtr pauseMusic() {
    constexpr float kBeat = 0.5f;
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    sky::Synth s(16 * kBeat * 2 + 1.0f, 7);
    for (int bar = 0; bar < 8; ++bar) {
        const int* chord = chords[bar % 4];
        for (int k = 0; k < 4; ++k) {
            sky::Note n;
            n.wave = sky::Waveform::Triangle;
            n.start = (static_cast<float>(bar) * 4 + static_cast<float>(k)) * kBeat;
            n.duration = kBeat * 1.6f;
            n.frequency = 440.0f * std::exp2((chord[k % 3] + (k == 3 ? 12 : 0) - 69) / 12.0f);
            n.gain = 0.25f;
            n.envelope = {0.02f, 0.3f, 0.4f, 0.3f};
            s.add(n);
        }
        sky::Note bass;
        bass.wave = sky::Waveform::Sine;
        bass.start = static_cast<float>(bar) * 4 * kBeat;
        bass.duration = 4 * kBeat;
        bass.frequency = 440.0f * std::exp2((chord[0] - 24 - 69) / 12.0f);
        bass.gain = 0.3f;
        bass.envelope = {0.05f, 0.5f, 0.6f, 0.4f};
        s.add(bass);
    }
    return s.makeLoopable(1.0f, false).normalize(0.5f).clip("pause-music");
}

void buildPause(sky::World& world, MenuScript& ms) {
    sky::Object& inGame = canvasRoot(world, "canvasInGame", kInGameCanvasOrder);
    sky::Object& pauseBtn = node(inGame, "pauseBtn", {1.0f, 1.0f}, {76, 64}, {-175, -50});
    image(pauseBtn, {0.15f, 0.22f, 0.3f, 0.85f}, kPill);
    auto& pb = pauseBtn.addComponent<sky::Button>();
    pb.clickVolume = 0.0f;
    pb.onClick.bind(ms, "OnUiBtnClick", std::string("Pause"));
    iconImage(node(pauseBtn, "Icon", {0.5f, 0.5f}, {36, 36}), "pause");
    pauseBtn.addComponent<sky::ActionBinding>("Pause");  // Esc, a gamepad's Start
    pauseBtn.setActive(false);
    ms.pauseBtn = pauseBtn;

    sky::Object& canvas = canvasRoot(world, "canvasPause", kPauseCanvasOrder);
    sky::Object& panel = filled(canvas, "pausePanel");
    image(panel, kBackdrop);
    sky::Object& c = roundedCard(panel, "Card", {0.5f, 0.5f}, {560, 430});
    label(node(c, "Title", {0.5f, 1.0f}, {500, 70}, {0, -55}), "Paused", 52.0f);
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
    src.clip = pauseMusic();
    src.loop = true;
    src.volume = 0.5f;
    src.playOnActivate = true;
    music.setActive(false);
    ms.music = music;
}

void buildPopups(sky::World& world, MenuScript& ms) {
    sky::Object& canvas = canvasRoot(world, "canvasPopups", kPopupCanvasOrder);
    sky::Object* c = nullptr;
    sky::Object& reward = popup(canvas, "flightRewardUI", "Free Flight Reward", c);
    iconImage(node(*c, "Coin", {0.5f, 0.5f}, {56, 56}, {-110, 35}), "coin", kGold);
    ms.freeFlightReward = label(node(*c, "freeFlightReward", {0.5f, 0.5f}, {220, 70}, {30, 35}), "x0", 52.0f,
                                sky::TextAnchor::MiddleLeft, kGold);
    ms.freeFlightDis = label(node(*c, "freeFlightDis", {0.5f, 0.5f}, {400, 40}, {0, -25}), "", 28.0f);
    ms.totalCoinsText2 = label(node(*c, "totalCoinsText2", {0.5f, 0.5f}, {400, 34}, {60, -62}), "0", 24.0f,
                               sky::TextAnchor::MiddleLeft, kMuted);
    label(node(*c, "TotalCaption", {0.5f, 0.5f}, {200, 34}, {-70, -62}), "Total coins:", 24.0f,
          sky::TextAnchor::MiddleRight, kMuted);
    ms.flightRewardUI = reward;

    sky::Object& poor = popup(canvas, "notEnoughCoinsPanel", "Not Enough Coins", c);
    iconImage(node(*c, "Coin", {0.5f, 0.5f}, {64, 64}, {0, 35}), "coin", kGold);
    label(node(*c, "Line", {0.5f, 0.5f}, {500, 40}, {0, -30}), "Fly free flights and levels to earn more.", 24.0f,
          sky::TextAnchor::MiddleCenter, kMuted);
    ms.notEnoughCoinsPanel = poor;
}

// ---- the pilot and the showroom -------------------------------------------------------------

void placePilot(sky::World& world, GameManager& gm) {
    sky::Object* spawn = world.find("/Airport/PilotSpawn");
    sky::Object& player = world.createObject("Player");
    player.tag = "Player";
    if (spawn) player.transform().setPositionAndRotation(spawn->transform().position(), spawn->transform().rotation());
    sky::Object& holder = world.createObject("Model", &player);  // child 0: the model holder
    for (int i = 0; i < kCharacterCount; ++i) {
        sky::Object& model = buildCharacterModel(world, i, &holder);
        model.setActive(false);
        gm.characters.emplace_back(model);
    }
    player.setActive(false);
    gm.Player = player;
    if (gm.PlayerCam) {
        const glm::vec3 at = player.transform().position();
        gm.PlayerCam->transform().setPosition(at + kPilotViewOffset);
        gm.PlayerCam->transform().lookAt(at + glm::vec3(0.0f, 1.2f, 0.0f));
        gm.PlayerCam->setActive(false);  // the menu camera shows until the character is confirmed
    }
    // The on-foot controls: the pause button's canvas stands in until the pilot can walk.
    if (sky::Object* inGame = world.find("/canvasInGame")) {
        sky::Object& controls = node(*inGame, "playerControls", {0.5f, 0.0f}, {10, 10});
        gm.playerControls = controls;
    }
}

sky::Object& buildShowroom(sky::World& world, MenuScript& ms) {
    sky::Object& room = world.createObject("CharacterShowroom");
    room.transform().setPositionAndRotation(kShowroom.at, glm::quat(glm::radians(glm::vec3(0.0f, kShowroom.yaw, 0.0f))));
    for (int i = 0; i < kCharacterCount; ++i) {
        sky::Object& model = buildCharacterModel(world, i, &room);
        model.setActive(i == 0);
        ms.charactersReal.emplace_back(model);
    }
    room.setActive(false);

    sky::Object& cam = world.createObject("menuCam");
    cam.transform().setPosition(kShowroom.camera);
    cam.transform().lookAt(kShowroom.lookAt);
    auto& c = cam.addComponent<sky::Camera>();
    c.fieldOfView = kShowroom.fieldOfView;
    c.farClipPlane = 6000.0f;
    c.depth = 1.0f;  // over the on-foot camera while the menu shows
    ms.menuCam = cam;
    return room;
}

}  // namespace

void buildMenus(sky::World& world, GameManager& gm, MenuScript& ms, const OutcomePanels& outcome) {
    buildPause(world, ms);
    buildPopups(world, ms);
    placePilot(world, gm);
    sky::Object& showroom = buildShowroom(world, ms);

    sky::Object& canvas = canvasRoot(world, "canvasMenu", kMenuCanvasOrder);
    sky::Object& menuPanel = filled(canvas, "menuPanel");
    ms.menuPanel = menuPanel;

    // Always on top of the menu: the coins, the sound switch.
    sky::Object& coins = node(menuPanel, "Coins", {0.0f, 1.0f}, {230, 64}, {140, -48});
    image(coins, kCard, kPill);
    iconImage(node(coins, "Icon", {0.0f, 0.5f}, {40, 40}, {36, 0}), "coin", kGold);
    ms.totalCoinsText1 = label(node(coins, "totalCoinsText1", {0.0f, 0.5f}, {160, 50}, {140, 0}), "0", 30.0f,
                               sky::TextAnchor::MiddleLeft, kGold);
    sky::Object& stars = node(menuPanel, "Stars", {0.0f, 1.0f}, {190, 64}, {370, -48});
    image(stars, kCard, kPill);
    iconImage(node(stars, "Icon", {0.0f, 0.5f}, {40, 40}, {36, 0}), "star", kGold);
    gm.totalStarsCollectedText1 = label(node(stars, "totalStarsCollectedText1", {0.0f, 0.5f}, {120, 50}, {120, 0}), "0/0",
                                        28.0f, sky::TextAnchor::MiddleLeft, kWhite);
    soundButton(menuPanel, ms, "Sound0", {1.0f, 1.0f}, {-60, -48});

    sky::Object& charPanel = filled(menuPanel, "charSelectionPanel");
    sky::Object& chooser = filled(charPanel, "Pilots");
    sky::Object& modePanel = filled(menuPanel, "modeSelectionPanel");
    sky::Object& levelPanel = filled(menuPanel, "levelSelectionPanel");
    sky::Object& weatherPanel = filled(menuPanel, "WheatherSlectionPanel");
    buildCharacterChooser(chooser, buildMainCard(charPanel, ms, chooser, showroom), showroom, ms);
    buildModePanel(modePanel, ms);
    buildLevelPanel(levelPanel, ms);
    buildWeatherPanel(weatherPanel, ms);
    chooser.setActive(false);
    modePanel.setActive(false);
    levelPanel.setActive(false);
    // The coins and sound switch stay above the panels.
    menuPanel.find("Coins")->setSiblingIndex(static_cast<int>(menuPanel.childCount()) - 1);
    menuPanel.find("Stars")->setSiblingIndex(static_cast<int>(menuPanel.childCount()) - 1);
    menuPanel.find("SoundBtn")->setSiblingIndex(static_cast<int>(menuPanel.childCount()) - 1);
    ms.charSelectionPanel = charPanel;
    ms.modeSelectionPanel = modePanel;
    ms.levelSelectionPanel = levelPanel;
    ms.WheatherSlectionPanel = weatherPanel;

    // The overlay over the mode and weather panels: it covers them, so they take no taps.
    sky::Object& fakeCanvas = canvasRoot(world, "canvasFakeLoading", kFakeLoadingCanvasOrder);
    sky::Object& fake = filled(fakeCanvas, "fakeLoading");
    image(fake, {0.02f, 0.05f, 0.1f, 0.88f});
    auto& fl = fake.addComponent<FakeLoading>();
    wireCount(fl, countBlock(fake, "Getting ready", {0, 0}));
    fl.stepSeconds = kLoading.fakeStepSeconds;
    fake.setActive(false);
    ms.fakeLoading = fake;

    sky::Object& loadingCanvas = canvasRoot(world, "canvasLoading", kLoadingCanvasOrder);
    sky::Object& loading = buildLoadingScreenObject(loadingCanvas);
    loading.setActive(false);
    ms.loadingScreen = loading;

    // The level-end panels leave through the menu's reloads.
    auto bindExit = [&ms](const sky::Ref<sky::Button>& b, const char* name) {
        if (!b) return;
        b->clickVolume = 0.0f;
        b->onClick.bind(ms, "OnUiBtnClick", std::string(name));
    };
    bindExit(outcome.completeMenuBtn, "Menu");
    bindExit(outcome.completeRestartBtn, "Restart");
    bindExit(outcome.failedMenuBtn, "Menu");
    bindExit(outcome.failedRetryBtn, "Retry");
}

void buildSplashLoadingScreen(sky::World& world) {
    sky::Object& canvas = canvasRoot(world, "SplashCanvas", kLoadingCanvasOrder);
    buildLoadingScreenObject(canvas).name = "LoadingScreen";
}

}  // namespace content
