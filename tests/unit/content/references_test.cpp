// Every reference a component lists as must-be-set (ref() in describe()) is set in every scene, in
// every template a scene reaches, and in the objective templates levels build from.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/objectives/objective_templates.h"
#include "content/planes/plane_table.h"
#include "content/scenes.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/reference_check.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_system.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/gameplay/GameManager.h"
#include "support/scratch_dir.h"

namespace {

// The directory is declared before the world because the world is built from its path. Members are
// destroyed in reverse order, so the world is gone before the directory is.
struct SceneWorld {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};

    explicit SceneWorld(int scene) {
        content::setUpGameWorld(world);
        world.loadSceneNow(scene);
        world.frame(1.0f / 60.0f);
    }
};

using Lines = std::vector<std::string>;

}  // namespace

// The result is compared with an empty list rather than tested for emptiness, so a failure prints
// the unset references themselves.
TEST(References, EveryMustBeSetReferenceIsSetInEveryScene) {
    for (int scene : {content::kSplashScene, content::kGameScene}) {
        SceneWorld s(scene);
        EXPECT_EQ(sky::unsetReferences(s.world), Lines{}) << "scene " << scene;
    }
}

TEST(References, EveryObjectiveTemplateSetsItsReferences) {
    SceneWorld s(content::kGameScene);
    std::vector<sky::Template> templates = {content::finishTemplate(), content::starTemplate(),
                                            content::passengerTemplate()};
    // Three kinds, each as a last ring and as an ordinary one, add six templates to the three
    // above.
    for (auto kind : {content::RingKind::Story, content::RingKind::Quick, content::RingKind::TimeCheck})
        for (bool last : {false, true}) templates.push_back(content::ringTemplate(kind, last));
    for (int plane = 0; plane < content::kPlaneCount; ++plane) templates.push_back(content::landingCopyTemplate(plane));
    for (const auto& t : templates) {
        // Each template is instantiated and checked on its own object, then destroyed before the
        // next, so a failure belongs to the template named in the message.
        sky::Object& o = s.world.instantiate(t);
        EXPECT_EQ(sky::unsetReferences(o), Lines{}) << t->name;
        s.world.destroy(o);
    }
}

// The tests above pass on an empty list, which a check that found nothing would also return.
// Clearing one known reference shows that the check does report it, by object path, component and
// field, and that nothing else in the scene is listed with it.
TEST(References, AnUnsetOneIsNamed) {
    SceneWorld s(content::kGameScene);
    sky::Object& plane = *GameManager::instance->Planes.at(0);
    plane.getComponent<AeroplaneController>()->groundRayCaster = nullptr;
    const Lines unset = sky::unsetReferences(s.world);
    EXPECT_EQ(unset, Lines{plane.path() + " AeroplaneController.groundRayCaster"});
}
