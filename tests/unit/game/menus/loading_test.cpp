// The loading screen of the game scene and the fake loading overlay: their counts, what they do
// at 100 %, the banners they show and restore, and the pause of game time.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/menus/FakeLoading.h"
#include "game/menus/LoadingScreen.h"
#include "game/menus/MenuScript.h"
#include "support/ads_world.h"

namespace {

// Both overlays hang from MenuScript fields and start inactive, so a test starts a count simply by
// activating one of them. The accessors below look everything up through MenuScript::instance on
// each call, which keeps them valid after a scene reload has replaced the menu.
struct Loading : ::testing::Test {
    skytest::AdsWorld w{[](sky::World& world) {
        auto& menu = world.createObject("MenuScript").addComponent<MenuScript>();
        auto& pause = world.createObject("pauseBtn");
        pause.setActive(false);
        menu.pauseBtn = pause;
        auto& music = world.createObject("music");
        menu.music = music;
        auto& screen = world.createObject("loadingScreen");
        auto& ls = screen.addComponent<LoadingScreen>();
        ls.countText = world.createObject("countText", &screen).addComponent<sky::Text>();
        // Short enough that the 1 s run below gets past step 10, and that 0.1 s covers the last
        // wait after 100 %.
        ls.delayForText = 0.05f;
        screen.setActive(false);
        menu.loadingScreen = screen;
        auto& fake = world.createObject("fakeLoading");
        auto& fl = fake.addComponent<FakeLoading>();
        fl.countText = world.createObject("countText", &fake).addComponent<sky::Text>();
        fake.setActive(false);
        menu.fakeLoading = fake;
    }};

    // The choices are static and outlive a world, so they are reset for each test. This body runs
    // after `w` has been built.
    Loading() { MenuScript::resetChoices(); }
    MenuScript& menu() { return *MenuScript::instance; }
    sky::Object& screen() { return *menu().loadingScreen; }
    LoadingScreen& ls() { return *screen().getComponent<LoadingScreen>(); }
    FakeLoading& fl() { return *menu().fakeLoading->getComponent<FakeLoading>(); }
    bool banner(int slot) { return w.net().bannerShowing(slot); }
};

TEST_F(Loading, GameSceneCountStartsTheLevelAfterItsHundredthStep) {
    screen().setActive(true);
    EXPECT_EQ(ls().countText->text, "1 %") << "the first step shows at once";
    w.frame();
    EXPECT_TRUE(banner(2) && banner(3));
    EXPECT_TRUE(menu().music->activeSelf());
    // Stops on the frame that reaches 100, while the screen is still up. The run of 0.1 s further
    // down then lets the final delay pass.
    w.runUntil([&] { return ls().count == 100; });
    EXPECT_TRUE(screen().activeSelf()) << "the wait after 100 % comes first";
    EXPECT_FALSE(menu().pauseBtn->activeSelf());
    w.run(0.1f);
    EXPECT_FALSE(screen().activeSelf());
    EXPECT_FALSE(menu().music->activeSelf());
    EXPECT_TRUE(menu().pauseBtn->activeSelf()) << "MenuPlay ran";
    EXPECT_FALSE(banner(2) || banner(3));
}

TEST_F(Loading, EveryActivationCountsFromOneAndTheCountWaitsInGameTime) {
    screen().setActive(true);
    w.run(1.0f);
    const int reached = ls().count;
    EXPECT_GT(reached, 10);
    w.world.time().timeScale = 0.0f;
    w.run(1.0f);
    EXPECT_EQ(ls().count, reached) << "stopped with game time";
    w.world.time().timeScale = 1.0f;
    screen().setActive(false);
    // Off and on again with no frame in between: activation itself must put the count back to 1.
    screen().setActive(true);
    EXPECT_EQ(ls().count, 1);
    EXPECT_EQ(ls().countText->text, "1 %");
}

TEST_F(Loading, WithLoadSceneSetItReloadsTheSceneAndStartsNoLevel) {
    ls().loadScene = true;
    // A handle, not an address: the new menu may be built where the old one was.
    const sky::Ref<MenuScript> old = MenuScript::instance;
    screen().setActive(true);
    // Both halves matter: `!old` says the first menu is gone, the second half that a new one has
    // taken its place.
    w.runUntil([&] { return !old && MenuScript::instance; });
    ASSERT_TRUE(!old && MenuScript::instance) << "the scene was loaded again";
    // MenuPlay would have activated the pause button.
    EXPECT_FALSE(menu().pauseBtn->activeSelf());
}

TEST_F(Loading, FakeLoadingHidesItselfAndPutsTheMenuBannerBackEvenWhenCutShort) {
    menu().fakeLoading->setActive(true);
    w.frame();
    EXPECT_TRUE(banner(2) && banner(3));
    // Not long enough for the count to end, so the hide below really cuts it short.
    w.run(3.0f);
    EXPECT_TRUE(menu().fakeLoading->activeSelf());
    menu().fakeLoading->setActive(false);  // as WheatherClick does
    w.frame();
    EXPECT_TRUE(banner(1));
    EXPECT_FALSE(banner(2) || banner(3));

    menu().fakeLoading->setActive(true);
    EXPECT_EQ(fl().count, 1);
    // A result under the 10 s limit means the overlay hid itself and the run did not just time
    // out.
    EXPECT_TRUE(w.runUntil([&] { return !menu().fakeLoading->activeSelf(); }, 10.0f) < 10.0f);
    EXPECT_EQ(fl().count, 100);
    w.frame();
    EXPECT_TRUE(banner(1));
}

}  // namespace
