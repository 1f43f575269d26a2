/*
 * Builds the main menu as a tree of UI objects and wires each control to MenuScript, by operation
 * name and argument or by a small listener that swaps panels. buildMenus makes the pause, popup,
 * pilot and showroom parts first, then the menu canvas with its four selection panels, and stores
 * what the scripts need in `ms` and `gm`. The panels stay in memory and are switched with
 * setActive, so their starting visibility decides which page opens first. Lists in `ms` such as
 * characterBtns and levels are filled in index order, and the same index is the argument the
 * buttons send.
 */
#include "content/menus/menus.h"

#include <string>

#include "content/menus/character_table.h"
#include "content/menus/menu_build.h"
#include "content/menus/menu_parts.h"
#include "content/pilot/pilot.h"
#include "engine/core/number_format.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"

namespace content {

using namespace content::menu_ui;
using namespace content::menu_build;

// A sound switch: the on and off icons as children, one of them shown.
sky::Object& menu_build::soundButton(sky::Object& parent, MenuScript& ms, const std::string& op, glm::vec2 anchor, glm::vec2 offset) {
    // The object is called "SoundBtn" whatever `op` is; buildMenus looks it up by that name under
    // the menu panel, so renaming it here breaks that lookup.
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
    // Each switch adds one entry to both lists, so equal indices belong to the same switch.
    // buildPause runs before the menu's own switch is built, so the pause card's icons come first.
    ms.soundOnImg.emplace_back(on);
    ms.soundOffImg.emplace_back(off);
    return b;
}

namespace {

// Makes the button without an operation: the caller fetches its Button component and binds its
// own. menuButton's default leaves it silent, which suits operations that click for themselves;
// the pilot chooser, which has no such operation, turns the volume back up.
sky::Object& backButton(sky::Object& parent) {
    sky::Object& b = node(parent, "BackBtn", {0.0f, 0.0f}, {180, 72}, {130, 58});
    menuButton(b, "", 28.0f).isBack = true;  // Esc, a controller's B
    label(node(b, "Caption", {0.5f, 0.5f}, {110, 60}, {18, 0}), "Back", 28.0f);
    iconImage(node(b, "Icon", {0.0f, 0.5f}, {36, 36}, {36, 0}), "left");
    return b;
}

// Returns the text so that a caller can move it, as the pilot chooser does to put its title over
// the left column.
sky::Text& panelTitle(sky::Object& panel, const std::string& text) {
    // Under the coins and the menu banner, between the coins and the stars.
    return label(node(panel, "Title", {0.5f, 1.0f}, {600, 62}, {0, -126}), text, 48.0f, sky::TextAnchor::MiddleCenter, kWhite);
}

// ---- the menu's panels ---------------------------------------------------------------------

// The main card sits in the character selection panel, beside the pilot chooser: leaving the
// panel ("MenuPlay") takes both away.
sky::Object& buildMainCard(sky::Object& charPanel, MenuScript& ms, sky::Object& chooser, sky::Object& showroom) {
    // A sibling of the chooser under the same panel, not its parent, so either one can be hidden
    // while the other is shown.
    sky::Object& main = filled(charPanel, "mainMenu");
    // Bottom left, above the profile card (kMainCardBottom), clear of the coins on the smallest page.
    sky::Object& c = roundedCard(main, "Card", {0.0f, 0.0f}, {460, 330}, {290, kMainCardBottom + 165});
    label(node(c, "Title", {0.5f, 1.0f}, {420, 80}, {0, -52}), "SKYPORT", 64.0f, sky::TextAnchor::MiddleCenter, kGold);
    label(node(c, "Tagline", {0.5f, 1.0f}, {420, 36}, {0, -112}), "Fly. Land. Repeat.", 26.0f, sky::TextAnchor::MiddleCenter, kMuted);
    sky::Object& play = node(c, "PlayBtn", {0.5f, 0.5f}, {320, 88}, {0, -24});
    // Not quiet, because the listener below only toggles objects and no bound operation would make
    // the click sound.
    sky::Button& playBtn = menuButton(play, "", 40.0f, false, kAccent);
    label(node(play, "Caption", {0.5f, 0.5f}, {200, 76}, {22, 0}), "PLAY", 42.0f);
    iconImage(node(play, "Icon", {0.0f, 0.5f}, {46, 46}, {62, 0}), "play");
    // The main card only switches to the character selection.
    playBtn.onClick.listen([m = sky::Ref<sky::Object>(main), p = sky::Ref<sky::Object>(chooser),
                            s = sky::Ref<sky::Object>(showroom)] {
        // Each reference is tested on its own, so an empty one skips just its own object. The
        // chooser's Back listener undoes these three switches, so a change to one needs the
        // matching change in the other.
        if (m) m->setActive(false);
        if (p) p->setActive(true);
        if (s) s->setActive(true);
    });
    sky::Object& web = node(c, "WebsiteBtn", {0.5f, 0.0f}, {320, 72}, {0, 52});
    menuButton(web, "skyport.example", 24.0f, false, {0.12f, 0.2f, 0.3f, 1.0f}).onClick.bind(ms, "openURL", std::string(kWebsiteUrl));
    return main;
}

void buildCharacterChooser(sky::Object& chooser, sky::Object& mainCard, sky::Object& showroom, MenuScript& ms) {
    // Moves the title from the top middle to the top left, at the same x of 290 as the rows
    // beneath it.
    panelTitle(chooser, "Choose your pilot").object().getComponent<sky::RectTransform>()->place({0.0f, 1.0f}, {520, 62}, {290, -120});
    for (int i = 0; i < kCharacterCount; ++i) {
        const CharacterRow& row = kCharacters[static_cast<std::size_t>(i)];
        // Rows are 88 high at a pitch of 96, which leaves 8 units between them: row 0 sits at y
        // -200, row 1 at -296, row 2 at -392. A longer character table grows the column downwards.
        sky::Object& b = node(chooser, "Char" + std::to_string(i), {0.0f, 1.0f}, {440, 88}, {290, -200.0f - 96.0f * i});
        image(b, kCard, kRounded);
        auto& btn = b.addComponent<sky::Button>();
        btn.clickVolume = 0.0f;
        btn.onClick.bind(ms, "CharacterSelection", i);
        sky::Object& highlight = filled(b, "Highlight");
        // Lies over the whole row, so it must not be a raycast target or it would take the taps
        // meant for the row's button.
        image(highlight, {kAccent.r, kAccent.g, kAccent.b, 0.45f}, kRounded).raycastTarget = false;
        // Row 0 is marked as the chosen one until a script changes it.
        highlight.setActive(i == 0);
        sky::Object& lock = node(b, "Lock", {1.0f, 0.5f}, {44, 44}, {-40, 0});
        iconImage(lock, "lock", kGold);
        sky::Object& swatch = node(b, "Suit", {0.0f, 0.5f}, {64, 64}, {52, 0});
        image(swatch, {row.suit.r, row.suit.g, row.suit.b, 1.0f}, "circle").raycastTarget = false;
        iconImage(node(swatch, "Icon", {0.5f, 0.5f}, {40, 40}), "user");
        label(node(b, "Name", {0.0f, 0.5f}, {240, 44}, {215, 14}), row.name, 28.0f, sky::TextAnchor::MiddleLeft);
        const std::string price = row.price == 0 ? "Free" : sky::formatN0(row.price) + " coins";
        label(node(b, "Price", {0.0f, 0.5f}, {240, 34}, {215, -22}), price, 22.0f, sky::TextAnchor::MiddleLeft, kGold);
        // These four lists are parallel: entry i of each describes character i, the number
        // CharacterSelection receives. Append to all of them in each pass, or the later rows'
        // locks and prices go with the wrong pilot.
        ms.characterBtns.emplace_back(b);
        ms.characterHighlights.emplace_back(highlight);
        ms.characterLocks.emplace_back(lock);
        ms.charPrices.push_back(row.price);
    }
    sky::Object& next = node(chooser, "menuPlayBtn", {1.0f, 0.0f}, {260, 84}, {-190, 120});
    menuButton(next, "NEXT", 36.0f, true, kAccent).onClick.bind(ms, "OnUiBtnClick", std::string("MenuPlay"));
    ms.menuPlayBtn = next;
    // Shares anchor, size and offset with "menuPlayBtn", so the two are alternatives and just one
    // should be active at a time. This one starts hidden, leaving NEXT in view.
    sky::Object& unlock = node(chooser, "charLockBtn", {1.0f, 0.0f}, {260, 84}, {-190, 120});
    image(unlock, {0.85f, 0.55f, 0.1f, 1.0f}, kRounded);
    auto& unlockBtn = unlock.addComponent<sky::Button>();
    unlockBtn.clickVolume = 0.0f;
    unlockBtn.onClick.bind(ms, "characterUnlock");
    iconImage(node(unlock, "Coin", {0.0f, 0.5f}, {40, 40}, {40, 0}), "coin", kGold);
    label(node(unlock, "Caption", {0.5f, 1.0f}, {180, 40}, {20, -24}), "UNLOCK", 28.0f);
    // Empty until a price is written into it; the row's own price label is a separate text.
    ms.charLockPriceText = label(node(unlock, "charLockPriceText", {0.5f, 0.0f}, {180, 36}, {20, 22}), "", 26.0f);
    unlock.setActive(false);
    ms.charLockBtn = unlock;
    sky::Button& back = *backButton(chooser).getComponent<sky::Button>();
    back.clickVolume = 1.0f;  // switching panels only: the button clicks itself
    back.onClick.listen([m = sky::Ref<sky::Object>(mainCard), p = sky::Ref<sky::Object>(chooser),
                         s = sky::Ref<sky::Object>(showroom)] {
        // Hides the 3D showroom together with the chooser, as it is a separate object outside this
        // panel and would otherwise remain behind the main card.
        if (p) p->setActive(false);
        if (s) s->setActive(false);
        if (m) m->setActive(true);
    });
}

// A big choice card with an icon, a title and a line under it.
sky::Button& choiceCard(sky::Object& parent, const std::string& name, const std::string& titleText,
                        const std::string& line, const std::string& icon, float x) {
    // The whole card is the button, so the badge and icon on it give up their raycasts. The caller
    // binds the operation to the returned button.
    sky::Object& c = node(parent, name, {0.5f, 0.5f}, {380, 260}, {x, -30});
    image(c, kCard, kRounded);
    auto& b = c.addComponent<sky::Button>();
    b.clickVolume = 0.0f;
    sky::Object& badge = node(c, "Badge", {0.5f, 1.0f}, {100, 100}, {0, -70});
    image(badge, kButton, "circle").raycastTarget = false;
    iconImage(node(badge, "Icon", {0.5f, 0.5f}, {60, 60}), icon);
    label(node(c, "Title", {0.5f, 0.0f}, {360, 50}, {0, 95}), titleText, 36.0f, sky::TextAnchor::MiddleCenter, kGold);
    label(node(c, "Line", {0.5f, 0.0f}, {340, 50}, {0, 42}), line, 22.0f, sky::TextAnchor::MiddleCenter, kMuted);
    return b;
}

void buildModePanel(sky::Object& panel, MenuScript& ms) {
    panelTitle(panel, "Choose a mode");
    // Cards are 380 wide and centred on x -210 and 210, which leaves a gap of 40 between them. The
    // bound number is the mode: 0 for quick levels, 1 for the story.
    choiceCard(panel, "QuickLevelsBtn", "Quick Levels", "Races, rings and timed flights", "trophy", -210)
        .onClick.bind(ms, "ModeClick", 0);
    choiceCard(panel, "StoryModeBtn", "Story Mode", "Ten missions from the airport", "plane", 210)
        .onClick.bind(ms, "ModeClick", 1);
    backButton(panel).getComponent<sky::Button>()->onClick.bind(ms, "OnUiBtnClick", std::string("BackModeSelection"));
}

void buildLevelPanel(sky::Object& panel, MenuScript& ms) {
    panelTitle(panel, "Quick levels");
    for (int i = 0; i < kQuickLevelCount; ++i) {
        // Five columns centred on the panel: i = 0 gives x -340, i = 4 gives 340, and i = 7 gives
        // column 2, so x 0 in the lower row. There are just two rows, so the grid holds ten
        // levels; index 10 would land on the same spot as index 5.
        const float x = (static_cast<float>(i % 5) - 2.0f) * 170.0f;
        const float y = i < 5 ? 50.0f : -85.0f;
        sky::Object& b = node(panel, "Level" + std::to_string(i + 1), {0.5f, 0.5f}, {150, 120}, {x, y});
        // Built by hand instead of with menuButton, which would add its "Text" child first and
        // shift the child positions noted below.
        image(b, kButton, kRounded);
        auto& btn = b.addComponent<sky::Button>();
        btn.interactable = false;  // opened by "SmallLevels" when the menu starts
        // The argument counts from zero while the name and caption count from one: "Level3" sends
        // 2.
        btn.onClick.bind(ms, "LevelClick", i);
        label(node(b, "Number", {0.5f, 0.5f}, {130, 70}, {0, 24}), std::to_string(i + 1), 52.0f);  // child 0, above the lock
        sky::Object& lock = node(b, "Lock", {0.5f, 0.0f}, {36, 36}, {0, 24});                      // child 1
        iconImage(lock, "lock", kGold);
        ms.levels.emplace_back(b);
        ms.levelLocks.emplace_back(lock);
    }
    backButton(panel).getComponent<sky::Button>()->onClick.bind(ms, "OnUiBtnClick", std::string("BackLevelSelection"));
}

void buildWeatherPanel(sky::Object& panel, MenuScript& ms) {
    // Opaque: it opens over the quick levels' page, whose grid and title must not show through.
    backdrop(panel, "Backdrop", {0.01f, 0.02f, 0.04f, 1.0f});
    panelTitle(panel, "Choose the weather");
    const char* names[3] = {"DayBtn", "CloudyBtn", "NightBtn"};
    const char* captions[3] = {"Day", "Cloudy", "Night"};
    const sky::Color sky[3] = {{0.35f, 0.65f, 0.95f, 1.0f}, {0.45f, 0.52f, 0.6f, 1.0f}, {0.08f, 0.1f, 0.3f, 1.0f}};
    // The index ties the three arrays to the WheatherClick argument (0 day, 1 cloudy, 2 night), so
    // reorder them together. Cards 270 wide stand at x -290, 0 and 290, 20 units apart.
    for (int i = 0; i < 3; ++i) {
        // Lowered, with room under the locked cards for their "Watch ad" buttons.
        sky::Object& b = node(panel, names[i], {0.5f, 0.5f}, {270, 240}, {(i - 1) * 290.0f, -30});
        // Takes the card colour but forces alpha to 1, so the card is fully opaque.
        image(b, {kCard.r, kCard.g, kCard.b, 1.0f}, kRounded);
        auto& btn = b.addComponent<sky::Button>();
        btn.clickVolume = 0.0f;
        btn.onClick.bind(ms, "WheatherClick", i);
        // A small picture of the sky: the sun, a cloud, the stars.
        sky::Object& pic = node(b, "Sky", {0.5f, 1.0f}, {120, 120}, {0, -80});
        image(pic, sky[i], "circle").raycastTarget = false;
        if (i == 0) {
            image(node(pic, "Sun", {0.5f, 0.5f}, {70, 70}), {1.0f, 0.85f, 0.25f, 1.0f}, "circle").raycastTarget = false;
        } else if (i == 1) {
            // Here x and y are a puff's offset and z its diameter: the second is a circle 56
            // across at (14, 6). The overlapping circles make up the cloud.
            const glm::vec3 puffs[3] = {{-22, -8, 44}, {14, 6, 56}, {36, -10, 38}};
            for (int k = 0; k < 3; ++k)
                image(node(pic, "Puff" + std::to_string(k), {0.5f, 0.5f}, {puffs[k].z, puffs[k].z}, {puffs[k].x, puffs[k].y}),
                      {0.92f, 0.94f, 0.97f, 1.0f}, "circle").raycastTarget = false;
        } else {
            iconImage(node(pic, "Star", {0.5f, 0.5f}, {56, 56}, {-10, 8}), "star", kGold);
            iconImage(node(pic, "Star2", {0.5f, 0.5f}, {24, 24}, {34, -26}), "star", kWhite);
        }
        label(node(b, "Caption", {0.5f, 0.0f}, {250, 60}, {0, 50}), captions[i], 38.0f);
    }
    backButton(panel).getComponent<sky::Button>()->onClick.bind(ms, "OnUiBtnClick", std::string("BackWheatherSelection"));
    panel.setActive(false);
}

}  // namespace

void buildMenus(sky::World& world, GameManager& gm, MenuScript& ms, const OutcomePanels& outcome) {
    buildPause(world, ms);
    buildPopups(world, ms);
    content::placePilot(world, gm);
    // Needed before the panels, because the PLAY and Back listeners capture it.
    sky::Object& showroom = buildShowroom(world, ms);

    sky::Object& canvas = pageCanvas(world, "canvasMenu", kMenuCanvasOrder);
    sky::Object& menuPanel = filled(canvas, "menuPanel");
    ms.menuPanel = menuPanel;

    // Always on top of the menu: the coins, the sound switch.
    sky::Object& coins = node(menuPanel, "Coins", {0.0f, 1.0f}, {230, 64}, {140, -48});
    image(coins, kCard, kPill);
    iconImage(node(coins, "Icon", {0.0f, 0.5f}, {40, 40}, {36, 0}), "coin", kGold);
    ms.totalCoinsText1 = label(node(coins, "totalCoinsText1", {0.0f, 0.5f}, {156, 50}, {146, 0}), "0", 30.0f,
                               sky::TextAnchor::MiddleLeft, kGold);
    // Under the sound and settings buttons: the menu banner takes the top middle, down to a phone's 420 units across.
    sky::Object& stars = node(menuPanel, "Stars", {1.0f, 1.0f}, {130, 64}, {-87, -126});
    image(stars, kCard, kPill);
    iconImage(node(stars, "Icon", {0.0f, 0.5f}, {40, 40}, {36, 0}), "star", kGold);
    // The star count goes to the game manager, unlike the coin texts, which belong to the menu
    // script.
    gm.totalStarsCollectedText1 = label(node(stars, "totalStarsCollectedText1", {0.0f, 0.5f}, {66, 50}, {98, 0}), "0/0",
                                        28.0f, sky::TextAnchor::MiddleLeft, kWhite);
    soundButton(menuPanel, ms, "Sound0", {1.0f, 1.0f}, {-60, -48});

    sky::Object& charPanel = filled(menuPanel, "charSelectionPanel");
    sky::Object& chooser = filled(charPanel, "Pilots");
    sky::Object& modePanel = filled(menuPanel, "modeSelectionPanel");
    sky::Object& levelPanel = filled(menuPanel, "levelSelectionPanel");
    sky::Object& weatherPanel = filled(menuPanel, "WheatherSlectionPanel");
    // The inner call runs first, as its result is an argument: the main card exists before the
    // chooser is filled, so Back can show it again.
    buildCharacterChooser(chooser, buildMainCard(charPanel, ms, chooser, showroom), showroom, ms);
    buildModePanel(modePanel, ms);
    buildLevelPanel(levelPanel, ms);
    buildWeatherPanel(weatherPanel, ms);
    // charPanel itself stays active with only the chooser hidden, so the menu opens on the main
    // card. The weather panel has already hidden itself in its builder.
    chooser.setActive(false);
    modePanel.setActive(false);
    levelPanel.setActive(false);
    // The coins and sound switch stay above the panels.
    menuPanel.find("Coins")->setSiblingIndex(static_cast<int>(menuPanel.childCount()) - 1);
    // Each call moves its object to the last place. With seven children that is index 6, so the
    // panels end at 0 to 3, followed by Coins, Stars and SoundBtn. Without this the weather
    // panel's opaque backdrop would cover them. A new child of menuPanel added after these lines
    // would be drawn over them.
    menuPanel.find("Stars")->setSiblingIndex(static_cast<int>(menuPanel.childCount()) - 1);
    menuPanel.find("SoundBtn")->setSiblingIndex(static_cast<int>(menuPanel.childCount()) - 1);
    ms.charSelectionPanel = charPanel;
    ms.modeSelectionPanel = modePanel;
    ms.levelSelectionPanel = levelPanel;
    ms.WheatherSlectionPanel = weatherPanel;

    placeLoadingScreens(world, ms);

    // The level-end panels leave through the menu's reloads.
    auto bindExit = [&ms](const sky::Ref<sky::Button>& b, const char* name) {
        // An outcome panel may come without one of these buttons; that one is skipped and the
        // others are still bound.
        if (!b) return;
        b->clickVolume = 0.0f;
        b->onClick.bind(ms, "OnUiBtnClick", std::string(name));
    };
    bindExit(outcome.completeMenuBtn, "Menu");
    // The two panels send different operations for flying again: "Restart" after a completed
    // level, "Retry" after a failed one, the latter being what the pause panel sends too.
    bindExit(outcome.completeRestartBtn, "Restart");
    bindExit(outcome.failedMenuBtn, "Menu");
    bindExit(outcome.failedRetryBtn, "Retry");
}

}  // namespace content
