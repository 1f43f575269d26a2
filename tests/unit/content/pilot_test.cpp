// The pilot's part of scene 1: the tables read together have matching lengths, the selection's
// names and plane 4's missing planes, the slides of the boarding animation, the stop commands of a
// car left behind, and the character's hands and animator handed to the walking controller.
#include <gtest/gtest.h>

#include "content/menus/character_table.h"
#include "content/planes/plane_table.h"
#include "content/scenes.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_system.h"
#include "game/characters/Animhandler.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "game/objectives/CarDisCheck.h"
#include "game/objectives/CheckDistancce.h"
#include "platform/car/car_controller.h"
#include "platform/character/arm_ik.h"
#include "platform/character/character_controller.h"
#include "support/scratch_dir.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct PilotScene : ::testing::Test {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    sky::LogCapture log;

    PilotScene() {
        sky::enablePhysics(world);
        world.addSystem(std::make_unique<sky::UiSystem>(world));
        world.addSystem(std::make_unique<sky::AudioSystem>(world));
        world.addSystem(std::make_unique<sky::AnimationSystem>(world));
        content::registerScenes(world);
        world.loadSceneNow(content::kGameScene);
        world.frame(kFrame);
    }
    GameManager& gm() { return *GameManager::instance; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kFrame);
    }
    // The pilot on the airport, as confirming character `c` leaves it.
    void onFoot(int c = 0) {
        MenuScript::modeNum = 1;
        gm().isSmallLevelsMode = false;
        gm().SelectCharacter(c);
        frames(1);
    }
};

TEST_F(PilotScene, TablesReadTogetherHaveOneRowPerPlaneAndCharacter) {
    const MenuScript& ms = *MenuScript::instance;
    EXPECT_EQ(gm().characters.size(), static_cast<std::size_t>(content::kCharacterCount));
    EXPECT_EQ(ms.charactersReal.size(), gm().characters.size());
    EXPECT_EQ(ms.characterBtns.size(), gm().characters.size());
    EXPECT_EQ(gm().characterRagdolls.size(), gm().characters.size());
    const std::size_t planes = gm().Planes.size();
    EXPECT_EQ(planes, static_cast<std::size_t>(content::kPlaneCount));
    EXPECT_EQ(gm().planesDummy.size(), planes);
    EXPECT_EQ(ms.jetPrices.size(), planes);
    EXPECT_EQ(gm().planesBtns.size(), planes);
    EXPECT_EQ(ms.jetPrices[0], 0);  // plane 0 is owned from the start
    ASSERT_TRUE(gm().planesPanel && gm().planesPanel->childCount() > 2);
    EXPECT_EQ(gm().planesPanel->child(2)->child(0)->childCount(), planes);
    for (std::size_t i = 0; i < planes; ++i) {
        ASSERT_GT(gm().planesBtns[i]->childCount(), 2u);
        sky::Object& model = world.instantiate(gm().planesDummy[i]);
        const auto* spot = model.getComponent<CheckDistancce>();
        ASSERT_TRUE(spot) << i;
        EXPECT_EQ(spot->planeNum, static_cast<int>(i));
        EXPECT_LT(spot->dummyPlaneCamMinDis, spot->dummyPlaneCamDistance);
        EXPECT_LT(spot->dummyPlaneCamDistance, spot->dummyPlaneCamMaxDis);
        world.destroy(model);
    }
    // Every character model has its hands for the car, and the car a seat for each.
    for (const auto& c : gm().characters) {
        const auto* hands = c->getComponent<Animhandler>();
        ASSERT_TRUE(hands && hands->leftShoulder && hands->rightShoulder);
        EXPECT_TRUE(hands->leftShoulder->getComponent<sky::ArmIK>());
        EXPECT_TRUE(c->getComponent<sky::Animator>());
    }
    sky::Object* car = world.find("/AirportCar");
    ASSERT_TRUE(car);
    EXPECT_EQ(car->getComponent<CarDisCheck>()->characters.size(), gm().characters.size());
    EXPECT_TRUE(car->find("GlowCircle"));
    EXPECT_TRUE(gm().carCamRig && gm().carControlsCanvas);
}

TEST_F(PilotScene, ConfirmingACharacterHandsItsShouldersAndAnimatorToTheWalker) {
    onFoot(2);
    auto* walker = gm().Player->getComponent<sky::CharacterController>();
    const auto* hands = gm().characters[2]->getComponent<Animhandler>();
    EXPECT_EQ(walker->leftShoulder.get(), hands->leftShoulder.get());
    EXPECT_EQ(walker->rightShoulder.get(), hands->rightShoulder.get());
    EXPECT_EQ(gm().playerAnimator.get(), gm().characters[2]->getComponent<sky::Animator>());
    EXPECT_EQ(gm().charIndex, 2);
    EXPECT_TRUE(gm().Player->activeInHierarchy());
    EXPECT_TRUE(gm().playerControls->activeInHierarchy());
    EXPECT_FALSE(gm().characters[0]->activeSelf());
    EXPECT_EQ(gm().characters[2]->parent(), gm().Player->child(0));
}

TEST_F(PilotScene, OnlyTheTwoNamesOpenTheSelectionAndMarkerFourHidesPlanesOneAndTwo) {
    onFoot();
    gm().dummyObj = world.find("/ParkedPlanes")->child(0);
    gm().GetUiClick("freeflight");
    gm().GetUiClick("");
    EXPECT_FALSE(gm().planesPanel->activeSelf());
    EXPECT_FALSE(gm().isMissionFlight);
    gm().levelNum = 4;
    gm().GetUiClick("Mission");
    EXPECT_TRUE(gm().planesPanel->activeInHierarchy() || gm().planesPanel->activeSelf());
    EXPECT_TRUE(gm().isMissionFlight);
    EXPECT_EQ(gm().onGoingLevel, 4);
    EXPECT_FALSE(gm().planesBtns[1]->activeSelf());
    EXPECT_FALSE(gm().planesBtns[2]->activeSelf());
    EXPECT_TRUE(gm().planesBtns[3]->activeSelf());
    gm().ClosePlaneSelection();
    EXPECT_TRUE(gm().planesBtns[1]->activeSelf());
    EXPECT_TRUE(gm().planesBtns[2]->activeSelf());
    EXPECT_FALSE(gm().isMissionFlight);
    EXPECT_FALSE(gm().planesPanel->activeSelf());
}

TEST_F(PilotScene, BrowsingLeavesOneDisplayModel) {
    onFoot();
    gm().dummyObj = world.find("/ParkedPlanes")->child(0);
    gm().GetUiClick("FreeFlight");
    for (int i : {1, 3, 4}) gm().PlaneSelection(i);
    frames(1);
    int shown = 0;
    for (const sky::Object* r : world.roots()) shown += r->name.ends_with("(Clone)") && r->getComponent<CheckDistancce>() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(gm().dummyObj.get(), gm().tempPlane.get());
    EXPECT_EQ(gm().planeNum, 4);
    gm().PlaneSelection(99);  // no such plane: said, nothing changes
    EXPECT_TRUE(log.contains("PlaneSelection"));
    EXPECT_EQ(gm().planeNum, 4);
}

// The pilot riding in the car at `local` (car space), with the boarding points of the car.
struct Slides : PilotScene {
    sky::Object* car = nullptr;
    Animhandler* hands = nullptr;
    void board(glm::vec3 local) {
        onFoot();
        car = world.find("/AirportCar");
        gm().ActiveCar = car;
        gm().playerSitPosition = car->find("SeatPoint0");
        gm().playerStandPosition = car->find("StandPoint");
        // As the walk to the door leaves the pilot: carried by the car, its own physics off.
        auto* walker = gm().Player->getComponent<sky::CharacterController>();
        walker->setGravity(false);
        walker->setColliderEnabled(false);
        walker->setKinematic(true);
        walker->setEnabled(false);
        gm().Player->setParent(car, true);
        gm().Player->transform().setLocalPosition(local);
        hands = gm().characters[0]->getComponent<Animhandler>();
    }
};

TEST_F(Slides, IntoTheSeatSnapsWithinATenthAndTakesTwentyThreeStepsFromOneUnit) {
    board(glm::vec3(0.0f));
    const glm::vec3 seat = gm().playerSitPosition->transform().localPosition();
    const glm::vec3 aim = seat + glm::vec3(0.05f, 0.0f, 0.0f);
    // Within 0.1 of the goal: on the seat at once, without the 0.05 offset.
    gm().Player->transform().setLocalPosition(aim + glm::vec3(0.0f, 0.0f, 0.09f));
    hands->rotateAndTranslatePlayer();
    EXPECT_LT(glm::distance(gm().Player->transform().localPosition(), seat), 1e-5f);
    // One unit away: 23 steps of 0.04, then the snap on the 24th frame.
    gm().Player->transform().setLocalPosition(aim + glm::vec3(0.0f, 0.0f, 1.0f));
    hands->rotateAndTranslatePlayer();
    int steps = 0;
    while (glm::distance(gm().Player->transform().localPosition(), seat) > 1e-5f && steps < 100) {
        frames(1);
        ++steps;
    }
    EXPECT_EQ(steps, 23);
}

TEST_F(Slides, OutToTheDoorNeverTurnsThePilotAndEndsOnFoot) {
    board(glm::vec3(0.0f));
    const glm::quat before = gm().Player->transform().localRotation();
    gm().CompletelyOutFromCar = false;
    hands->rotateAndTranslatePlayer2();
    for (int i = 0; i < 120 && gm().Player->parent(); ++i) {
        EXPECT_LT(sky::math::angle(gm().Player->transform().localRotation(), before), 1e-3f);
        frames(1);
    }
    EXPECT_EQ(gm().Player->parent(), nullptr);
    EXPECT_TRUE(gm().CompletelyOutFromCar);
    EXPECT_TRUE(gm().shouldCheckEnterExitBtn);
    EXPECT_TRUE(gm().Player->getComponent<sky::CharacterController>()->enabled());
    EXPECT_FALSE(gm().Player->getComponent<sky::RigidBody>()->isKinematic);
}

TEST_F(Slides, ACarLeftBehindGetsFourStopCommandsAFifthOfASecondApart) {
    board(glm::vec3(0.0f));
    auto* body = car->getComponent<sky::RigidBody>();
    gm().startSequence(gm().applyBreaksToVechicle());
    // Each stop takes the car's motion away; a push between them shows when the next one comes.
    int stops = 0;
    for (int i = 0; i < 60; ++i) {
        body->setVelocity({0.0f, 0.0f, 5.0f});
        frames(1);
        if (glm::length(body->velocity()) < 0.5f) ++stops;
    }
    EXPECT_EQ(stops, gm().carStopCommands - 1);  // the first stop came before the first push
}

}  // namespace
