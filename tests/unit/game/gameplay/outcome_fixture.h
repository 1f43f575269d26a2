/*
 * Builds a scene by hand around a GameManager and a MenuScript, then offers a fixture for ending a
 * level and reading what the player would see. AdsWorld receives the builder function, and the two
 * controllers are then reached through their static instances, so the world must exist before
 * anything binds to them. The helpers read results back from the object tree, which makes creation
 * order part of the contract: child 0 of the complete panel is the story layout and child 1 the
 * quick one.
 */
#pragma once
// The game scene as the outcome operations see it: the facade, the best-stars store, the menu's
// shared objects and clips, and a controller with its panels, map icons and ten level end points.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/image.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MapLevelStars.h"
#include "game/menus/MenuScript.h"
#include "game/progress/DataPersistanceForLevelCompStars.h"
#include "support/ads_world.h"

namespace skytest {

inline constexpr int kStoryLevels = 10;

inline sky::Object& child(sky::World& w, const char* name, sky::Object& parent, bool active = true) {
    auto& o = w.createObject(name, &parent);
    o.setActive(active);
    return o;
}

inline void buildOutcomeScene(sky::World& w) {
    w.createObject("DataPersistanceForLevelCompStars").addComponent<DataPersistanceForLevelCompStars>(kStoryLevels);

    auto& menuRoot = w.createObject("MenuScript");
    auto& menu = menuRoot.addComponent<MenuScript>();
    menu.controlTower = child(w, "ControlTower", menuRoot);
    auto& music = child(w, "Music", menuRoot, false);
    // The object starts inactive, so finding it active after a failure proves that the failure
    // switched it on.
    music.addComponent<sky::AudioSource>();
    menu.music = music;
    auto& box = child(w, "InstructionBox", menuRoot);
    menu.insText = child(w, "insText", box).addComponent<sky::Text>();
    menu.totalCoinsText1 = child(w, "Coins1", menuRoot).addComponent<sky::Text>();
    // The samples are all zero, because only the name matters: tests count one-shots by "win",
    // "win-2", "coins" and so on.
    auto clip = [](const char* name) { return sky::makeClip(name, std::vector<float>(480, 0.0f)); };
    menu.winSound = clip("win");
    menu.winSound2 = clip("win-2");
    menu.coinsSound = clip("coins");
    menu.loseSound = clip("lose");

    auto& gmRoot = w.createObject("GameManager");
    gmRoot.addComponent<sky::AudioSource>();
    auto& gm = gmRoot.addComponent<GameManager>();
    auto& complete = child(w, "LevelCompletePanel", gmRoot, false);
    auto& story = child(w, "Story", complete);
    gm.levelCompStoryLayout = story;
    gm.levelCompQuickLayout = child(w, "Quick", complete, false);
    gm.levelCompletePanel = complete;
    gm.levelCompCheckListText = child(w, "CheckList", story).addComponent<sky::Text>();
    gm.levelCompGetStarText = child(w, "GetStar", story).addComponent<sky::Text>();
    gm.levelCompCoinsText = child(w, "Coins", story).addComponent<sky::Text>();
    auto& stars = child(w, "Stars", story);
    for (int i = 0; i < 3; ++i) gm.levelCompStarImages.emplace_back(child(w, "Star", stars).addComponent<sky::Image>());
    gm.levelCompStars = stars;
    // Quick was created second under the panel, hence index 1. A new child inserted before it
    // would send the reward text to another layout.
    gm.smallLevelRewardText = child(w, "Reward", *complete.child(1)).addComponent<sky::Text>();
    auto& failed = child(w, "LevelFailedPanel", gmRoot, false);
    gm.levelFailedPanel = failed;
    gm.levelFailedReasonText = child(w, "Reason", failed).addComponent<sky::Text>();
    // "0/1" stands for a star not yet collected; tests write "1/1" to collect it.
    gm.starCollectedText = child(w, "StarLine", gmRoot).addComponent<sky::Text>("0/1");
    gm.PrelevelComplete = child(w, "PrelevelComplete", gmRoot);
    gm.tutorialHand = child(w, "TutorialHand", gmRoot);
    gm.activeJet = child(w, "Jet", gmRoot);
    auto& map = child(w, "LevelsOnMap", gmRoot);
    for (int i = 0; i < kStoryLevels; ++i) {
        auto& level = child(w, "Level", map);
        auto& stars = level.addComponent<MapLevelStars>();
        // Each slot is active and holds one inactive filled star, the nesting that mapStarsShown
        // walks.
        for (int s = 0; s < 3; ++s) stars.filledStars.emplace_back(child(w, "Filled", child(w, "Slot", level), false));
        gm.levelEndPos.push_back(child(w, "End", gmRoot));
    }
    gm.levelsOnMap = map;
}

class Outcome : public ::testing::Test {
protected:
    // Must stay declared above gm and menu: members initialise in declaration order, and both
    // references dereference instances that this scene creates.
    AdsWorld s{buildOutcomeScene};
    GameManager& gm = *GameManager::instance;
    MenuScript& menu = *MenuScript::instance;

    sky::PreferenceStore& prefs() { return s.world.prefs(); }
    DataPersistanceForLevelCompStars& best() { return *DataPersistanceForLevelCompStars::instance; }
    bool panelUp() const { return gm.levelCompletePanel->activeSelf(); }
    bool failedUp() const { return gm.levelFailedPanel->activeSelf(); }
    /// Real seconds until the level-complete panel comes up.
    float untilCompletePanel() {
        return s.runUntil([&] { return panelUp(); });
    }
    std::vector<bool> starImages() {
        std::vector<bool> v;
        for (std::size_t i = 0; i < 3; ++i) v.push_back(gm.levelCompStars->child(i)->getComponent<sky::Image>()->enabled());
        return v;
    }
    int mapStarsShown(int level) {
        // Adds one for each slot whose filled star is active, so a fresh map level gives 0 and a
        // full one 3.
        int n = 0;
        auto* l = gm.levelsOnMap->child(static_cast<std::size_t>(level));
        for (std::size_t k = 0; k < l->childCount(); ++k) n += l->child(k)->child(0)->activeSelf();
        return n;
    }
};

}  // namespace skytest
