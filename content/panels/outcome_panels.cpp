#include "content/panels/outcome_panels.h"

#include "content/panels/ui_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/canvas.h"
#include "game/gameplay/GameManager.h"
#include "game/monetisation/FailCompletePanelADs.h"

namespace content {

namespace {
using namespace content::ui;

// Rewards of a finished level, as the designer tunes them.
struct OutcomeTuning {
    float levelCompCoinsPerStar;  // story coins = (level index + 1) x stars x this
    float rewardCountSnap;        // the quick-level counter jumps to the reward this close to it
    float coinsSoundInterval;     // real seconds between coin sounds while it counts
};
constexpr OutcomeTuning kOutcomeTuning{1500.0f, 10.0f, 0.15f};

// The canvas: the whole 1280x720 reference where the screen has room, down to 960x540 units on
// a small phone so 72-unit buttons stay 48 dp touch targets.
constexpr float kMinDpPerUnit = 2.0f / 3.0f;
// The card of every panel: centred, clear of the top and bottom banner strips (up to 65 units
// each on the smallest canvas).
constexpr glm::vec2 kCenter{0.5f, 0.5f};
constexpr glm::vec2 kCardSize{700.0f, 410.0f};
constexpr float kTitleSize = 46.0f;
constexpr float kRowSize = 32.0f;
const sky::Color kStarSlot{1.0f, 1.0f, 1.0f, 0.18f};

sky::Object& panel(sky::Object& parent, const std::string& name) {
    sky::Object& p = filled(parent, name);
    image(p, kBackdrop);  // also keeps taps off the game below
    p.addComponent<FailCompletePanelADs>();
    p.setActive(false);
    return p;
}

sky::Object& card(sky::Object& parent, const std::string& name) {
    sky::Object& c = node(parent, name, kCenter, kCardSize);
    image(c, kCard);
    return c;
}

sky::Text& title(sky::Object& cardObj, const std::string& text, sky::Color c = kWhite) {
    return label(node(cardObj, "Title", {0.5f, 1.0f}, {640, 56}, {0, -42}), text, kTitleSize, sky::TextAnchor::MiddleCenter, c);
}

// One line of a result: the caption on the left, the value (returned) on the right.
sky::Text& row(sky::Object& cardObj, const std::string& name, const std::string& caption, float y) {
    sky::Object& r = node(cardObj, name, {0.5f, 1.0f}, {600, 44}, {0, y});
    label(node(r, "Caption", {0.0f, 0.5f}, {400, 44}, {200, 0}), caption, kRowSize, sky::TextAnchor::MiddleLeft);
    return label(node(r, "Value", {1.0f, 0.5f}, {200, 44}, {-100, 0}), "", kRowSize, sky::TextAnchor::MiddleRight, kGold);
}

// The two buttons along the bottom of a card.
std::pair<sky::Button*, sky::Button*> buttons(sky::Object& cardObj, const std::string& secondName, const std::string& secondCaption) {
    sky::Object& bar = node(cardObj, "Buttons", {0.5f, 0.0f}, {600, 80}, {0, 56});
    sky::Button& menu = button(node(bar, "MenuBtn", {0.25f, 0.5f}, {240, 72}), "Menu");
    sky::Button& second = button(node(bar, secondName, {0.75f, 0.5f}, {240, 72}), secondCaption);
    return {&menu, &second};
}

}  // namespace

OutcomePanels buildOutcomePanels(sky::World& world, GameManager& gm) {
    OutcomePanels out;
    sky::Object& canvas = world.createObject("canvasOutcome");
    auto& c = canvas.addComponent<sky::Canvas>();
    c.sortOrder = kOutcomeCanvasOrder;
    c.fitReference = true;
    c.minDpPerUnit = kMinDpPerUnit;
    canvas.addComponent<sky::AudioSource>();  // where the panels' buttons click
    out.canvas = canvas;

    // ---- level complete: child 0 the story layout, child 1 the quick-level layout, then buttons ----
    sky::Object& complete = panel(canvas, "LevelCompletePanel");
    sky::Object& story = card(complete, "StoryLayout");
    title(story, "Level Complete");
    // Three dim slots under the earned stars, so two stars read as two of three.
    sky::Object& slots = node(story, "StarSlots", {0.5f, 1.0f}, {330, 80}, {0, -120});
    sky::Object& stars = node(story, "Stars", {0.5f, 1.0f}, {330, 80}, {0, -120});
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 at{(i - 1) * 96.0f, 0};
        image(node(slots, "Slot" + std::to_string(i + 1), {0.5f, 0.5f}, {76, 76}, at), kStarSlot, "icon/star").raycastTarget = false;
        gm.levelCompStarImages.emplace_back(image(node(stars, "Star" + std::to_string(i + 1), {0.5f, 0.5f}, {76, 76}, at), kGold, "icon/star"));
    }
    gm.levelCompStars = stars;
    gm.levelCompStoryLayout = story;
    gm.levelCompCheckListText = row(story, "CheckListRow", "Cockpit checklist", -188);
    gm.levelCompGetStarText = row(story, "StarRow", "Mission star", -232);
    gm.levelCompCoinsText = row(story, "CoinsRow", "Coins", -276);

    sky::Object& quick = card(complete, "QuickLayout");
    title(quick, "Level Complete");
    sky::Object& table = node(quick, "ResultTable", {0.5f, 1.0f}, {600, 172}, {0, -162});
    label(node(table, "Rows", {0.0f, 0.5f}, {220, 172}, {110, 0}), "Level\nSpeed\nRings\nTime\nChecklist", 28.0f,
          sky::TextAnchor::MiddleLeft);
    auto& counts = label(node(table, "Counts", {0.5f, 0.5f}, {200, 172}, {20, 0}), "", 28.0f);
    auto& rewards = label(node(table, "Rewards", {1.0f, 0.5f}, {160, 172}, {-80, 0}), "", 28.0f,
                          sky::TextAnchor::MiddleRight, kGold);
    counts.wrap = rewards.wrap = false;
    out.smallLevelStatsCountText = gm.smallLevelStatsCountText = counts;
    out.smallLevelStatsRewardText = gm.smallLevelStatsRewardText = rewards;
    sky::Object& reward = node(quick, "RewardRow", {0.5f, 1.0f}, {600, 48}, {0, -274});
    label(node(reward, "Caption", {0.0f, 0.5f}, {300, 48}, {150, 0}), "Reward", 36.0f, sky::TextAnchor::MiddleLeft);
    gm.smallLevelRewardText = label(node(reward, "Value", {1.0f, 0.5f}, {300, 48}, {-150, 0}), "x0", 36.0f,
                                    sky::TextAnchor::MiddleRight, kGold);
    out.ghostResultText = label(node(quick, "GhostRow", {0.5f, 1.0f}, {600, 36}, {0, -318}), "", 26.0f);
    quick.setActive(false);
    gm.levelCompQuickLayout = quick;

    // The buttons belong to the panel (child 2), under both layouts' cards.
    sky::Object& completeButtons = node(complete, "ButtonsArea", kCenter, kCardSize);
    auto [completeMenu, completeNext] = buttons(completeButtons, "RestartBtn", "Next");
    out.completeMenuBtn = completeMenu;
    out.completeRestartBtn = completeNext;
    gm.levelCompletePanel = complete;
    out.levelCompletePanel = complete;

    // ---- level failed -------------------------------------------------------------------------
    sky::Object& failed = panel(canvas, "LevelFailedPanel");
    sky::Object& failedCard = card(failed, "Card");
    title(failedCard, "Level Failed", kFail);
    sky::Object& reason = node(failedCard, "Reason", {0.5f, 0.5f}, {620, 150}, {0, 50});
    gm.levelFailedReasonText = label(reason, "", 34.0f);
    auto [failedMenu, retry] = buttons(failedCard, "RetryBtn", "Retry");
    out.failedMenuBtn = failedMenu;
    out.failedRetryBtn = retry;
    gm.levelFailedPanel = failed;
    out.levelFailedPanel = failed;

    // ---- the quick levels' completion banner, shown before the panel ----------------------------
    sky::Object& pre = node(canvas, "PrelevelComplete", {0.5f, 0.5f}, {620, 120}, {0, 140});
    image(pre, kCard);
    label(filled(pre, "Text"), "Level Complete!", 56.0f, sky::TextAnchor::MiddleCenter, kGold);
    pre.setActive(false);
    gm.PrelevelComplete = pre;
    out.PrelevelComplete = pre;

    gm.levelCompCoinsPerStar = kOutcomeTuning.levelCompCoinsPerStar;
    gm.rewardCountSnap = kOutcomeTuning.rewardCountSnap;
    gm.coinsSoundInterval = kOutcomeTuning.coinsSoundInterval;
    return out;
}

}  // namespace content
