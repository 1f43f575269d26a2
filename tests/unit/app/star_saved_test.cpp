// A star taken in flight is in the shared record file (as `skyport progress` reads it) and stays
// hidden after the game scene is loaded again, without paying again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game_app.h"
#include "app/progress_command.h"
#include "content/scenes.h"
#include "engine/physics/rigid_body.h"
#include "engine/storage/preference_store.h"
#include "game/gameplay/GameManager.h"
#include "support/scratch_dir.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(StarSaved, ATakenStarIsRecordedAndHiddenAfterAReload) {
    // The game writes its records here and the progress command reads them back. Declared before
    // the world, the directory is still there when the world is destroyed.
    skytest::ScratchDir dir;
    app::Options o;
    o.headless = true;
    o.dataDir = dir.path();
    o.start = "free-flight";
    o.plane = 0;
    auto world = app::makeGameWorld(o);
    ASSERT_EQ(app::startGame(*world, o), "");
    world->frame(kFrame);

    sky::Object* star = world->find("/StarsInEnv/Star1");
    ASSERT_NE(star, nullptr);
    // Copied now, because the star can no longer be found by its path once taken.
    const glm::vec3 at = star->transform().position();
    sky::Object& plane = *GameManager::instance->activeJet;
    // Keeps physics from moving the plane, so its path is exactly the positions set below.
    plane.getComponent<sky::RigidBody>()->isKinematic = true;
    // Goes from 20 units before the star to 20 beyond it in half-unit steps, with a frame at each,
    // so the plane cannot jump across the star between two frames.
    for (float z = -20.0f; z <= 20.0f; z += 0.5f) {
        plane.transform().setPosition(at + glm::vec3(0, 0, z));
        world->frame(kFrame);
    }
    EXPECT_EQ(world->find("/StarsInEnv/Star1"), nullptr);
    EXPECT_EQ(world->prefs().getInt("StarsCollected"), 1);

    std::ostringstream out;
    // The command gets only the directory and not the world, so what it prints must already be on
    // disk while the game is still running.
    ASSERT_EQ(runProgressCommand(dir.path(), out), 0);
    const auto doc = nlohmann::json::parse(out.str());
    const auto& stars = doc["records"]["/MySharedData.dat"]["stars"];
    ASSERT_GT(stars.size(), 1u);
    EXPECT_EQ(stars[0], 0);
    EXPECT_EQ(stars[1], 1);
    EXPECT_EQ(doc["preferences"]["keys"]["StarsCollected"], 1);

    world->loadSceneNow(content::kGameScene);
    world->frame(kFrame);
    sky::Object* again = world->find("/StarsInEnv/Star1");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->activeSelf());
    // Star0 was not taken and must still show, which rules out a reload that hides every star.
    EXPECT_TRUE(world->find("/StarsInEnv/Star0")->activeSelf());
    EXPECT_EQ(world->prefs().getInt("StarsCollected"), 1);
}

}  // namespace
