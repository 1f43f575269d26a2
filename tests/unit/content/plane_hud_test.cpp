// The in-plane HUD shows what the plane can do: a fixed gear's button is disabled and says so,
// the checklist folds to a tab once done and opens again from it.
#include <gtest/gtest.h>

#include "content/free_flight.h"
#include "content/scenes.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/gameplay/GameManager.h"
#include "support/scratch_dir.h"

namespace {

// Loads the full game scene and puts a plane in free flight through the same call for every test,
// then reads the HUD objects by path. Tests drive the checklist through GameManager and must run a
// frame before looking, because the HUD is checked after the world has updated.
struct PlaneHudScene : ::testing::Test {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    PlaneHudScene() {
        content::setUpGameWorld(world);
        world.loadSceneNow(content::kGameScene);
    }
    void fly(int plane) {
        std::string why;
        // A failed assertion leaves `fly` only, not the test that called it.
        ASSERT_TRUE(content::startFreeFlight(world, plane, why)) << why;
        // Twenty frames, a third of a second, let the HUD settle on the new plane.
        frames(20);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
    }
    GameManager& gm() { return *GameManager::instance; }
    sky::Object& find(const std::string& path) { return *world.find(path); }
};

TEST_F(PlaneHudScene, GearButtonFollowsTheActivePlanesGear) {
    struct Case {
        int plane;
        bool interactable;
        const char* caption;
    };
    // Plane 2 sits between two fixed-gear planes in the same world, so the button has to change to
    // usable and back again.
    for (const Case c : {Case{0, false, "FIXED GEAR"}, Case{2, true, "GEAR DOWN"}, Case{1, false, "FIXED GEAR"}}) {
        fly(c.plane);
        sky::Object& gear = find("/canvasPlane/GearOn");
        EXPECT_EQ(gear.getComponent<sky::Button>()->interactable, c.interactable) << c.plane;
        EXPECT_EQ(find("/canvasPlane/GearOn/Text").getComponent<sky::Text>()->text, c.caption) << c.plane;
    }
}

TEST_F(PlaneHudScene, ChecklistFoldsWhenDoneAndOpensFromItsTab) {
    fly(2);
    sky::Object& list = find("/canvasPlane/Checklist");
    sky::Object& tab = find("/canvasPlane/ChecklistDone");
    gm().FastenSeatBelt();
    gm().DoorsClosed();
    gm().LightsOn();
    gm().LightsOn();
    frames(1);
    EXPECT_TRUE(list.activeSelf()) << "two lights are not yet the item";
    gm().LightsOn();
    frames(1);
    EXPECT_FALSE(list.activeSelf());
    EXPECT_TRUE(tab.activeSelf());
    auto* ui = world.system<sky::UiSystem>();
    std::string why;
    ASSERT_TRUE(ui->click(tab, &why)) << why;
    frames(1);
    EXPECT_TRUE(list.activeSelf());
    EXPECT_FALSE(tab.activeSelf());
    frames(5);
    EXPECT_TRUE(list.activeSelf()) << "stays open while still done";
    // The belt call is a toggle: the first press breaks the finished state, the second restores
    // it, and that new completion folds the list.
    gm().FastenSeatBelt();  // unfastened, then done again: it folds again
    frames(1);
    gm().FastenSeatBelt();
    frames(1);
    EXPECT_FALSE(list.activeSelf());
}

}  // namespace
