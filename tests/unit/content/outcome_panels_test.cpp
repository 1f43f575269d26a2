// The level-end panels and the ad facade's object as scene 1 holds them: the builder's buttons and
// texts are set (the components' references are checked in references_test.cpp), the child layout the code counts on exists, and every text is on screen,
// readable and centred.
#include <gtest/gtest.h>

#include "content/panels/ads_controller.h"
#include "content/panels/outcome_panels.h"
#include "engine/audio/audio_system.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/gameplay/GameManager.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/FailCompletePanelADs.h"
#include "platform/ads/local_ad_network.h"
#include "support/scratch_dir.h"

namespace {

// Builds a small scene holding just the ad controller, a GameManager and the outcome panels, then
// lets the tests inspect the result. The order in the constructor matters: systems, screen size
// and the house-ads preference come first, then the scene is registered and loaded, and one frame
// runs before a test begins. `panels` is filled by the scene builder, so it means nothing until
// the load, and a reload fills it again. `dir` stands before `world` because the world is
// configured with its path and has to be destroyed first.
struct Scene : ::testing::Test {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    content::OutcomePanels panels;

    Scene() {
        world.addSystem(std::make_unique<sky::UiSystem>(world));
        world.addSystem(std::make_unique<sky::AudioSystem>(world));
        world.input().screenSize = {1280.0f, 720.0f};
        // Has to be set before the load: without this key the controller is placed with no banner
        // slots or full-screen placements, as the AdsDefault test shows.
        world.prefs().setInt(content::kHouseAdsKey, 1);  // the tester's house ads, to see them laid out
        world.registerScene(1, "outcome", [this](sky::World& w) {
            content::placeAdsController(w);
            auto& gm = w.createObject("GameManager").addComponent<GameManager>();
            panels = content::buildOutcomePanels(w, gm);
        });
        world.loadSceneNow(1);
        world.frame(1.0f / 60.0f);
    }
    GameManager& gm() { return *world.find("/GameManager")->getComponent<GameManager>(); }

    // Every text under `o` (shown or not) lies on the 1280x720 canvas, is big enough to read and
    // has room for its font.
    void expectReadable(sky::Object& o) {
        // The object is switched on for measuring and put back afterwards, so a panel that starts
        // hidden is still hidden for the checks that follow.
        const bool wasActive = o.activeSelf();
        o.setActive(true);
        // The `true` takes in texts on inactive children, such as the quick layout, which is
        // hidden at the start.
        for (auto* t : o.getComponentsInChildren<sky::Text>(true)) {
            const sky::Rect r = t->object().getComponent<sky::RectTransform>()->rect();
            const std::string where = t->object().path();
            EXPECT_GE(t->fontSize, 24.0f) << where;
            // The box must be at least as tall as the font: a text of size 24 in a box 20 high
            // fails.
            EXPECT_GE(r.size.y, t->fontSize) << where;
            EXPECT_GE(r.min.x, 0.0f) << where;
            EXPECT_GE(r.min.y, 0.0f) << where;
            EXPECT_LE(r.max().x, 1280.0f) << where;
            EXPECT_LE(r.max().y, 720.0f) << where;
        }
        o.setActive(wasActive);
    }
    static float centreX(const sky::Object& o) { return o.getComponent<sky::RectTransform>()->rect().center().x; }
};

TEST_F(Scene, OutcomeReferencesAreSetAndPanelsStartHidden) {
    GameManager& g = gm();
    EXPECT_TRUE(panels.completeMenuBtn && panels.completeRestartBtn && panels.failedMenuBtn && panels.failedRetryBtn);
    EXPECT_TRUE(panels.smallLevelStatsCountText && panels.smallLevelStatsRewardText);
    // The panels are built inactive, so nothing covers the game until a level ends.
    for (auto* o : {g.levelCompletePanel.get(), g.levelFailedPanel.get(), g.PrelevelComplete.get()}) EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(g.levelCompletePanel->getComponent<FailCompletePanelADs>() != nullptr, true);
    EXPECT_EQ(g.levelFailedPanel->getComponent<FailCompletePanelADs>() != nullptr, true);
    EXPECT_EQ(g.levelCompCoinsPerStar, 1500.0f);
}

TEST_F(Scene, CompletePanelChildrenAreTheTwoLayouts) {
    GameManager& g = gm();
    // Guards the two child lookups below, which go by position: child 0 is the story layout and
    // child 1 the quick one. Putting another object in front of them would shift both.
    ASSERT_GE(g.levelCompletePanel->childCount(), 2u);
    sky::Object* story = g.levelCompletePanel->child(0);
    sky::Object* quick = g.levelCompletePanel->child(1);
    EXPECT_TRUE(story->activeSelf());
    EXPECT_FALSE(quick->activeSelf());
    // Each layout must own its texts and stars, because hiding a parent hides what hangs under it.
    // A text under the wrong layout would vanish with it.
    EXPECT_TRUE(g.levelCompStars->isChildOf(*story));
    EXPECT_TRUE(g.levelCompCoinsText->object().isChildOf(*story));
    EXPECT_TRUE(g.smallLevelRewardText->object().isChildOf(*quick));
    EXPECT_TRUE(panels.smallLevelStatsCountText->object().isChildOf(*quick));
    ASSERT_EQ(g.levelCompStars->childCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(g.levelCompStars->child(i)->getComponent<sky::Image>(), nullptr);
    // The restart button hangs outside the story layout, so it stays visible when that layout is
    // switched off for the quick one.
    EXPECT_FALSE(panels.completeRestartBtn->object().isChildOf(*story)) << "both layouts share the buttons";
}

TEST_F(Scene, EveryTextIsReadableAndTheCardsAreCentred) {
    GameManager& g = gm();
    expectReadable(*panels.canvas);
    expectReadable(*world.find("/AdsController"));
    // Half the 1280 canvas is 640, and half a unit is allowed for rounding. Only the horizontal
    // centre is checked.
    for (auto* card : {g.levelCompletePanel->child(0), g.levelCompletePanel->child(1), g.levelFailedPanel->child(0),
                       g.PrelevelComplete.get()})
        EXPECT_NEAR(centreX(*card), 640.0f, 0.5f) << card->path();
}

TEST_F(Scene, CardsStayClearOfTheFullScreenBanners) {
    auto* net = world.find("/AdsController")->getComponent<sky::LocalAdNetwork>();
    ASSERT_EQ(net->bannerSlotCount(), 4);
    // Slots count from 0, so 2 and 3 are the last two of the four asserted above.
    AdsController::Instance->ShowBannerAd(2);
    AdsController::Instance->ShowBannerAd(3);
    world.frame(1.0f);  // loads come in
    gm().levelCompletePanel->setActive(true);  // the panel's own banner component asks again
    world.frame(1.0f / 60.0f);
    const sky::Rect card = gm().levelCompletePanel->child(0)->getComponent<sky::RectTransform>()->rect();
    for (int slot : {2, 3}) {
        // A banner that is not showing would make the comparison below meaningless, so this ends
        // the test first.
        ASSERT_TRUE(net->bannerShowing(slot));
        const sky::Rect b = net->banners[static_cast<std::size_t>(slot)].strip->getComponent<sky::RectTransform>()->rect();
        // Apart means separated vertically, and touching edges are accepted: a card from 100 to
        // 600 is clear of a strip that starts at 600. Horizontal distance does not count.
        const bool apart = b.min.y >= card.max().y || b.max().y <= card.min.y;
        EXPECT_TRUE(apart) << "slot " << slot;
    }
}

TEST_F(Scene, AdsControllerIsOneRootThatSurvivesReloads) {
    // Kept as a raw pointer to compare after the reload; the same address then shows that the
    // controller was carried over and not rebuilt.
    AdsController* first = AdsController::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->_LoadingAdStuff._Timer_Panel->activeSelf());
    EXPECT_TRUE(first->_LoadingAdStuff._CountdownDisplay && first->_LoadingAdStuff._BackGround);
    auto* net = world.find("/AdsController")->getComponent<sky::LocalAdNetwork>();
    EXPECT_EQ(first->network.get(), net);
    EXPECT_TRUE(net->houseAdPanel && net->houseAdMessage && net->houseAdTimer);
    for (const auto& b : net->banners) EXPECT_TRUE(b.strip && !b.androidUnitId.empty() && !b.iosUnitId.empty());
    EXPECT_EQ(net->placementCount(sky::FullScreenKind::Interstitial), 1);
    EXPECT_EQ(net->placementCount(sky::FullScreenKind::RewardedInterstitial), 1);
    // Runs the scene builder a second time, which calls `placeAdsController` again. The two frames
    // give the load time to happen and settle before the roots are counted.
    world.loadScene(1);
    world.frame(1.0f / 60.0f);
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(AdsController::Instance, first);
    int roots = 0;
    // The comparison adds 1 for a match and 0 otherwise, so a second controller left by the reload
    // would give 2.
    for (auto* r : world.roots()) roots += r->name == "AdsController";
    EXPECT_EQ(roots, 1);
}

// A build ships without ad placements: the facade and its panels are there, the network has
// nothing to show, so no countdown waits and no banner covers a card.
TEST(AdsDefault, NoPlacementsWithoutTheTestersSwitch) {
    // A fresh directory and world of its own, with the house-ads key left unset, unlike the Scene
    // fixture. The scene holds the ad controller alone.
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    world.addSystem(std::make_unique<sky::UiSystem>(world));
    world.addSystem(std::make_unique<sky::AudioSystem>(world));
    world.registerScene(1, "ads", [](sky::World& w) { content::placeAdsController(w); });
    world.loadSceneNow(1);
    world.frame(1.0f / 60.0f);
    auto* net = world.find("/AdsController")->getComponent<sky::LocalAdNetwork>();
    EXPECT_EQ(net->bannerSlotCount(), 0);
    for (auto kind : {sky::FullScreenKind::AppOpen, sky::FullScreenKind::Interstitial, sky::FullScreenKind::RewardedInterstitial})
        EXPECT_EQ(net->placementCount(kind), 0);
    // The notice must exist even with no placements, since rewards are then given without ads; it
    // starts hidden.
    ASSERT_TRUE(AdsController::Instance && AdsController::Instance->rewardNotice);
    EXPECT_TRUE(AdsController::Instance->rewardsWithoutAds());
    EXPECT_FALSE(AdsController::Instance->rewardNotice->activeSelf());
}

TEST_F(Scene, HouseAdCloseButtonClosesIt) {
    auto* net = world.find("/AdsController")->getComponent<sky::LocalAdNetwork>();
    // One long frame lets the ad load finish, so that `show` has something to present.
    world.frame(1.0f);
    ASSERT_TRUE(net->show(sky::FullScreenKind::Interstitial, 0));
    sky::Object* close = world.find("/AdsController/AdsCanvas/HouseAd/CloseBtn");
    ASSERT_NE(close, nullptr);
    std::string why;
    // Goes through the UI system, so the button has to be clickable on screen as well as wired up;
    // `why` carries the reason if the click is refused.
    EXPECT_TRUE(world.system<sky::UiSystem>()->click(*close, &why)) << why;
    EXPECT_FALSE(net->fullScreenShowing());
    EXPECT_FALSE(net->houseAdPanel->activeSelf());
}

}  // namespace
