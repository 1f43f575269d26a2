#pragma once
// The game scene's menus and in-game panels: the menu (main card, character selection with its
// showroom, mode, quick-level and weather selection), the fake loading overlay, the loading
// screen, the pause button and panel with the music, the free-flight reward and "not enough
// coins" popups, and the pilot the chosen character goes on.
#include "content/panels/outcome_panels.h"
#include "engine/core/world.h"
#include "game/gameplay/QuickLevelRules.h"

class GameManager;
class MenuScript;

namespace content {

/// Draw orders of the menus' canvases (the HUD is 1, the instruction line 5, the level-end
/// panels 10, the ads 100).
inline constexpr int kInGameCanvasOrder = 6;
inline constexpr int kPauseCanvasOrder = 20;
inline constexpr int kMenuCanvasOrder = 30;
inline constexpr int kFakeLoadingCanvasOrder = 35;
inline constexpr int kPopupCanvasOrder = 36;
inline constexpr int kLoadingCanvasOrder = 40;

/// Address of the game's web page, opened by the menu's link button.
inline constexpr const char* kWebsiteUrl = "https://skyport.example/";

/// The main menu's column, bottom left: the profile card at the bottom (its centre this high),
/// the main card from kMainCardBottom up.
inline constexpr float kProfileCardCentre = 58.0f;
inline constexpr float kMainCardBottom = 116.0f;

/// Number of quick-level buttons: one per quick level of the rules.
inline constexpr int kQuickLevelCount = static_cast<int>(quick::kLevels.size());

/// Builds every menu object, sets `menu`'s fields and the pilot fields of `gm`, and binds the
/// level-end panels' "Menu", "Retry" and "Restart" buttons.
void buildMenus(sky::World& world, GameManager& gm, MenuScript& menu, const OutcomePanels& outcome);

/// The loading screen of the splash scene (scene 0), counting on its own.
void buildSplashLoadingScreen(sky::World& world);

}  // namespace content
