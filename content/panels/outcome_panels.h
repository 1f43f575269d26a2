#pragma once
// The level-end panels: level complete (story layout and quick-level layout), level failed and
// the short completion banner of quick levels, on their own canvas above the HUDs.
#include "engine/core/world.h"

class GameManager;

namespace sky {
class Button;
class Text;
}  // namespace sky

namespace content {

/// Draw order of the level-end canvas: above the in-plane HUD and the shared instruction line.
inline constexpr int kOutcomeCanvasOrder = 10;

/// What the builder made that other parts of the scene wire later.
struct OutcomePanels {
    sky::Ref<sky::Object> canvas;
    sky::Ref<sky::Object> levelCompletePanel;
    sky::Ref<sky::Object> levelFailedPanel;
    sky::Ref<sky::Object> PrelevelComplete;
    /// The buttons the menu binds to its dispatcher ("Menu", "Restart", "Retry").
    sky::Ref<sky::Button> completeMenuBtn;
    sky::Ref<sky::Button> completeRestartBtn;
    sky::Ref<sky::Button> failedMenuBtn;
    sky::Ref<sky::Button> failedRetryBtn;
    /// The two columns of the quick-level result table (counts, rewards), for the quick levels.
    sky::Ref<sky::Text> smallLevelStatsCountText;
    sky::Ref<sky::Text> smallLevelStatsRewardText;
    /// The quick levels' line on the best run's ghost ("1.2 s ahead of your best run").
    sky::Ref<sky::Text> ghostResultText;
};

/// Builds the root "canvasOutcome" with the level-end panels (all hidden) and sets the outcome's
/// panel and text references of `gm`.
OutcomePanels buildOutcomePanels(sky::World& world, GameManager& gm);

}  // namespace content
