// Scene 1 as the flight, the cockpit and the crash read it (references_test.cpp checks the
// references): every child name and tag the code looks up present, the HUD on screen, the tuning table complete and sound.
#include <gtest/gtest.h>

#include <cmath>

#include "content/free_flight.h"
#include "content/planes/plane_table.h"
#include "content/scenes.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/JoystickManager.h"
#include "game/aircraft/PropellerManager.h"
#include "game/aircraft/RotateParts.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "support/scratch_dir.h"

namespace {

// Loads the real game scene afresh for each test. Member order matters: the scratch directory must
// exist before the world is configured with its path, and it outlives the world on destruction.
// The log capture is in place before the constructor body runs, so messages from building the
// scene are caught too.
struct GameScene : ::testing::Test {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    sky::LogCapture log;

    GameScene() {
        content::setUpGameWorld(world);
        world.loadSceneNow(content::kGameScene);
        world.frame(1.0f / 60.0f);
    }
    // Usable only once the scene is loaded, because it dereferences the instance without a check.
    GameManager& gm() { return *GameManager::instance; }
};

TEST_F(GameScene, BuildsWithoutContentErrors) {
    // Messages below Error are let through; the failing line's own text is printed.
    for (const auto& line : log.lines()) EXPECT_LT(line.level, sky::LogLevel::Error) << line.text;
    EXPECT_NE(world.find("/GameManager"), nullptr);
    EXPECT_NE(world.find("/MenuScript"), nullptr);
    EXPECT_NE(world.find("/JoystickManager"), nullptr);
    EXPECT_NE(world.find("/canvasPlane"), nullptr);
    EXPECT_NE(world.find("/oribitCam"), nullptr);
}

TEST_F(GameScene, FlyablePlanesHaveEveryPartTheCodeLooksUp) {
    const auto& planes = gm().Planes;
    ASSERT_EQ(planes.size(), static_cast<std::size_t>(content::kPlaneCount));
    ASSERT_EQ(gm().planesDummy.size(), planes.size());
    // Gathered over all planes and checked after the loop: at least one plane must match each, not
    // every plane.
    bool cropDuster = false, lazer = false, light = false;
    for (std::size_t i = 0; i < planes.size(); ++i) {
        sky::Object& p = *planes[i];
        SCOPED_TRACE(p.name);
        cropDuster |= p.name.find("CropDuster") != std::string::npos;
        lazer |= p.name.find("Lazer") != std::string::npos;
        EXPECT_FALSE(p.activeSelf()) << "planes wait inactive until chosen";
        auto* ac = p.getComponent<AeroplaneController>();
        auto* parts = p.getComponent<RotateParts>();
        auto* engine = p.getComponent<PropellerManager>();
        // Asserted and not just expected, because the lines below dereference these pointers.
        ASSERT_TRUE(ac && parts && engine && p.getComponent<sky::RigidBody>() && p.getComponent<sky::AudioSource>());
        light |= !engine->propellerNormal.empty() && !parts->canTyersFold;
        EXPECT_GT(ac->takeOffSpeed, 20) << "leaves a speed band with gravity off for the approach";

        // The first child holds the model pieces, the fuselage among them.
        sky::Object* model = p.child(0);
        // One piece with "Body" in its name is enough. The crash test gives the piece called Body
        // a different mass from the rest.
        bool body = false;
        for (const auto& piece : model->children()) body |= piece->name.find("Body") != std::string::npos;
        EXPECT_TRUE(body);
        ASSERT_NE(p.find("Colliders"), nullptr);
        EXPECT_EQ(p.find("Colliders")->tag, "PlaneColliders");
        ASSERT_NE(p.find("Lights"), nullptr);
        EXPECT_EQ(p.find("Lights")->childCount(), 3u);
        EXPECT_NE(p.find("Parent"), nullptr);
        EXPECT_EQ(engine->propellerNormal.size(), engine->propellerBlur.size());
        EXPECT_FALSE(parts->verticalRotatingParts.empty() || parts->leftSideVerticalRotatingParts.empty() ||
                     parts->rightSideVerticalRotatingParts.empty() || parts->horizontalRotatingParts.empty());
        EXPECT_FALSE(p.getComponentsInChildren<sky::WheelCollider>(true).empty());

        // The gear states, and the events at their ends.
        const auto& controller = p.getComponent<sky::Animator>()->controller();
        ASSERT_TRUE(controller);
        const auto& layer = controller->layers.at(0);
        for (const auto& [state, op] : {std::pair{"TyresOpening", "TyresOpened"}, std::pair{"TyresClosing", "TyresClosed"}}) {
            const int s = layer.stateIndex(state);
            // A negative index means the state is missing. It has to stop the test here, since the
            // cast below would turn it into a huge array index.
            ASSERT_GE(s, 0) << state;
            const auto& clip = layer.states[static_cast<std::size_t>(s)].clip;
            ASSERT_TRUE(clip) << state;
            ASSERT_EQ(clip->events.size(), 1u);
            EXPECT_EQ(clip->events[0].op, op);
            // The event sits at the very end of the clip, so the gear counts as opened or closed
            // only after the full movement.
            EXPECT_FLOAT_EQ(clip->events[0].normalizedTime, 1.0f);
        }

        // The display model's layout: the model (flying, parked), then two parked-only parts.
        sky::Object& dummy = world.instantiate(gm().planesDummy[i]);
        EXPECT_EQ(dummy.name, p.name + "(Clone)");
        ASSERT_GE(dummy.childCount(), 3u);
        EXPECT_EQ(dummy.child(0)->childCount(), 2u);
        world.destroy(dummy);
    }
    EXPECT_TRUE(cropDuster);
    EXPECT_TRUE(lazer);
    EXPECT_TRUE(light) << "a light propeller plane with a fixed gear";
    // charIndex is zero-based, so an index of 2 needs at least three ragdolls.
    EXPECT_GE(gm().characterRagdolls.size(), static_cast<std::size_t>(gm().charIndex + 1));
    EXPECT_TRUE(gm().jetExplosion && gm().splashWater);
}

TEST_F(GameScene, EveryPlaneStandsOnItsWheelsWithTheProbeOnTheRunway) {
    // All planes are started one after another in the same world, so this also covers switching
    // away from the previous plane.
    for (int i = 0; i < content::kPlaneCount; ++i) {
        std::string why;
        ASSERT_TRUE(content::startFreeFlight(world, i, why)) << why;
        // 90 frames make 1.5 s, time for the plane to settle on its wheels before its attitude is
        // read.
        for (int f = 0; f < 90; ++f) world.frame(1.0f / 60.0f);
        sky::Object& p = *gm().activeJet;
        SCOPED_TRACE(p.name);
        auto* ac = p.getComponent<AeroplaneController>();
        EXPECT_TRUE(ac->isOnGround) << "groundRayCaster within 4 units of the runway";
        EXPECT_EQ(gm().activeJet.get(), gm().Planes[static_cast<std::size_t>(i)].get());
        // Level on its wheels, not resting on its belly or its tail.
        const glm::vec3 e = p.transform().eulerAngles();
        // Wrapped first, so that a nose 2 degrees off in the negative sense counts as -2 and not
        // 358. Pitch gets more room than roll.
        EXPECT_LT(std::abs(sky::math::wrapAngle180(e.x)), 3.0f);
        EXPECT_LT(std::abs(sky::math::wrapAngle180(e.z)), 1.0f);
        EXPECT_TRUE(gm().canvasPlane->activeSelf());
        // The button's first child is shown only for planes whose gear can fold.
        EXPECT_EQ(gm().gearOnBtn->child(0)->activeSelf(), p.getComponent<RotateParts>()->canTyersFold);
    }
    std::string why;
    // Valid indices end at kPlaneCount - 1, so this one must be refused with a reason.
    EXPECT_FALSE(content::startFreeFlight(world, content::kPlaneCount, why));
    EXPECT_NE(why.find("no plane"), std::string::npos);
}

TEST_F(GameScene, HudIsWiredToTheControllers) {
    GameManager& g = gm();
    EXPECT_TRUE(g.engImg && g.holdForImg && g.enginebtnDownText && g.gearOnBtn && g.gearOffBtn && g.EnterExitAeroplaneBtn);
    EXPECT_TRUE(g.seatBeltText && g.doorsText && g.lightsOnText && g.SpeedText);
    EXPECT_TRUE(g.oribitCam && g.PlayerCam && g.dummyPlaneCam && g.canvasPlane);
    // The standing test above reads this child by position, so its place as first child matters.
    EXPECT_EQ(g.gearOnBtn->child(0)->name, "Retractable");
    const JoystickManager& jm = *JoystickManager::instance;
    ASSERT_TRUE(jm.variableJoyStick && jm.throttleSlider);
    EXPECT_FLOAT_EQ(jm.throttleSlider->minValue, 0.0f);
    EXPECT_FLOAT_EQ(jm.throttleSlider->maxValue, 1.0f);
    const MenuScript& ms = *MenuScript::instance;
    EXPECT_TRUE(ms.alitiudeText && ms.insText && ms.controlTower);
    EXPECT_NE(ms.insText->object().parent(), nullptr) << "the instruction box is the text's parent";
    EXPECT_TRUE(ms.clickClip && ms.wooshClip && ms.seatBeltDoorSound);

    // Every control of the HUD lies on the 1280x720 canvas.
    g.canvasPlane->setActive(true);
    // The canvas is switched on beforehand, which is the state it has in flight. Touching an edge
    // of the canvas is allowed; crossing it is not.
    for (auto* rt : g.canvasPlane->getComponentsInChildren<sky::RectTransform>()) {
        const sky::Rect r = rt->rect();
        const std::string where = rt->object().path();
        EXPECT_GE(r.min.x, 0.0f) << where;
        EXPECT_GE(r.min.y, 0.0f) << where;
        EXPECT_LE(r.max().x, 1280.0f) << where;
        EXPECT_LE(r.max().y, 720.0f) << where;
    }
}

TEST(PlaneTunings, TopSpeedSeveralTimesTakeOffAndTakeOffWithinTheRunway) {
    for (const auto& t : content::planeTunings()) {
        SCOPED_TRACE(std::string(t.name));
        // Level flight at full throttle ends where drag (drag + dragIncrease x v) eats the thrust.
        const float thrust = t.maxEnginePower * t.speedMulitplier / t.mass;
        // Positive root of dragIncrease x v² + drag x v = thrust, where thrust is already divided
        // by mass and so is an acceleration. With drag 0.02, dragIncrease 0.001 and thrust 10 it
        // gives about 90.5, enough for a take-off speed of up to 30. dragIncrease must not be
        // zero, as it is in the divisor.
        const float top = (-t.drag + std::sqrt(t.drag * t.drag + 4.0f * t.dragIncrease * thrust)) / (2.0f * t.dragIncrease);
        EXPECT_GE(top, 3.0f * static_cast<float>(t.takeOffSpeed));
        // The ground roll also pays the wheels' rolling resistance.
        float v = 0.0f, x = 0.0f;
        const float dt = 0.02f;
        // Rolls forward in 0.02 s steps until take-off speed. A plane that levels off below that
        // speed keeps rolling until x passes 5000, and then fails the limit below.
        while (v < static_cast<float>(t.takeOffSpeed) && x < 5000.0f) {
            // Rolling resistance acts as a constant deceleration, the coefficient times gravity:
            // 0.05 costs about 0.49 m/s² at any speed, while the drag terms grow with v.
            v += dt * (thrust - (t.drag + t.dragIncrease * v) * v - t.wheelRollingResistance * 9.81f);
            x += v * dt;
        }
        // The airport test measures the runway at 2000 long, so this limit leaves a wide margin.
        EXPECT_LT(x, 1200.0f) << "take-off run in metres";
    }
}

}  // namespace
