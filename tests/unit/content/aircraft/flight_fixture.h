/*
 * Builds a one-scene world in code and leaves a plane in it ready for a test to pose, drive and
 * inspect. The constructor adds the systems, loads the scene through build(), runs the optional
 * hook and then plays one frame, so a test begins with started components. From there a test calls
 * place() to set a state, move() to run the flight model directly, and frame() or seconds() to let
 * the world advance. The public pointers refer to objects living in the world and are valid only
 * as long as the fixture is.
 */
#pragma once
// A small flying field for the aircraft tests: ground and water, the controllers the flight model
// talks to, the on-screen stick and throttle, and a box-shaped plane fitted and wired by the same
// content code as every flyable plane, with its own small tuning.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/planes/plane_models.h"
#include "content/planes/planes.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/AeroplaneUserControl4Axis.h"
#include "game/aircraft/JoystickManager.h"
#include "game/aircraft/PropellerManager.h"
#include "game/aircraft/RotateParts.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "support/scratch_dir.h"

namespace skytest {

inline constexpr float kStep = 0.02f;  // one frame = one physics step in these tests
// An int, so tests cast it or add a float to it when they need a speed on either side of the
// limit.
inline constexpr int kTakeOff = 25;

// Gear states whose ends call the gear events, one second each.
inline sky::AnimatorControllerPtr gearController() {
    // The event sits at 1.0, so a test has to run about 50 frames of 0.02 s before the gear
    // reports closed.
    auto closing = std::make_shared<sky::AnimationClip>();
    closing->name = "TyresClosing";
    closing->event(1.0f, "TyresClosed");
    auto opening = std::make_shared<sky::AnimationClip>();
    opening->name = "TyresOpening";
    opening->event(1.0f, "TyresOpened");
    auto c = std::make_shared<sky::AnimatorController>();
    auto& layer = c->layer("Gear");
    layer.state("GearIdle");
    layer.state("TyresOpening", opening);
    layer.state("TyresClosing", closing);
    return c;
}

class FlightWorld {
public:
    // Declared before world because members are built in order: world's configuration reads
    // dir.path(), and on destruction the world goes before the directory.
    ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path(), 1, true}};
    GameManager* gm = nullptr;
    MenuScript* menu = nullptr;
    JoystickManager* jm = nullptr;
    sky::Joystick* stick = nullptr;
    sky::Slider* throttle = nullptr;
    sky::Object* plane = nullptr;
    sky::Object* body = nullptr;  // the fuselage piece
    AeroplaneController* ac = nullptr;
    RotateParts* parts = nullptr;
    PropellerManager* engine = nullptr;
    sky::RigidBody* rb = nullptr;

    /// Changes the built scene before its first frame, so the components start on it as they would.
    using BeforeStart = std::function<void(FlightWorld&)>;

    /// `withInput`: the plane flies on AeroplaneUserControl4Axis; otherwise tests call Move.
    explicit FlightWorld(bool withInput = false, bool retractable = true, const BeforeStart& beforeStart = {}) {
        // Systems go in before the scene is loaded, so they are already present when build()
        // creates colliders, UI and audio components.
        sky::enablePhysics(world);
        world.addSystem(std::make_unique<sky::UiSystem>(world));
        world.addSystem(std::make_unique<sky::AnimationSystem>(world));
        world.addSystem(std::make_unique<sky::AudioSystem>(world));
        world.time().fixedDeltaTime = kStep;
        // The lambda keeps this, and the pointers above are filled through it, so a fixture has to
        // stay where it was constructed.
        world.registerScene(1, "Field", [this, withInput, retractable](sky::World& w) { build(w, withInput, retractable); });
        world.loadSceneNow(1);
        // Read back through the singletons after loading, so tests talk to the same instances that
        // other code reaches through instance.
        gm = GameManager::instance.get();
        menu = MenuScript::instance.get();
        jm = JoystickManager::instance.get();
        // Runs after the objects exist but before the first frame. A value that a component reads
        // at its start, such as the body's drag, has to be changed here; later is too late.
        if (beforeStart) beforeStart(*this);
        frame();
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.frame(kStep);
    }
    // Rounds because the division may land just under a whole number: 0.5 s / 0.02 gives 25
    // frames, where truncating could give 24.
    void seconds(float s) { frame(static_cast<int>(std::lround(s / kStep))); }
    sky::PhysicsWorld& physics() { return *world.system<sky::PhysicsWorld>(); }

    /// Puts the plane at `pos` turned by Euler degrees, moving at `velocity`, and lets physics see it.
    void place(glm::vec3 pos, glm::vec3 euler = glm::vec3(0.0f), glm::vec3 velocity = glm::vec3(0.0f)) {
        // A kinematic body is not driven by its velocity, so the flag is cleared before a speed is
        // set.
        rb->isKinematic = false;
        rb->setPosition(pos);
        rb->setRotation(sky::math::fromEuler(euler));
        rb->setVelocity(velocity);
        // Without this, ground and water probes made before the next step could still see the
        // colliders at the old pose.
        physics().syncTransforms();
    }
    /// One physics step of the flight model with these inputs, as the control component sends them.
    void move(float roll = 0, float pitch = 0, float yaw = 0, float throttleIn = 0, bool airBrakes = false) {
        // Calls the model without advancing the world. Values it writes, such as Throttle, can be
        // read at once, while forces show in the velocity only after a frame().
        ac->Move(roll, pitch, yaw, throttleIn, airBrakes);
    }

private:
    void build(sky::World& w, bool withInput, bool retractable) {
        auto& ground = w.createObject("Ground");
        ground.tag = "Ground";
        // Two units thick and centred one below zero, so the surface lies at y = 0 and heights in
        // tests are heights above ground.
        ground.addComponent<sky::BoxCollider>(glm::vec3(400, 2, 400), glm::vec3(0, -1, 0));
        auto& water = w.createObject("Water");
        water.tag = "Water";
        // Also level with y = 0, but spanning z from 800 to 1200 while the ground ends at 200, so
        // a plane at z = 1000 is over water only.
        water.addComponent<sky::BoxCollider>(glm::vec3(400, 2, 400), glm::vec3(0, -1, 1000));

        auto& menuRoot = w.createObject("MenuScript");
        menuRoot.addComponent<sky::AudioSource>();
        menu = &menuRoot.addComponent<MenuScript>();
        menu->controlTower = w.createObject("ControlTower", &menuRoot);
        auto& altitude = w.createObject("Altitude", &menuRoot);
        menu->alitiudeText = altitude.addComponent<sky::Text>();
        // Clips of 480 zero samples: playable, but silent.
        auto clip = [](const char* name) { return sky::makeClip(name, std::vector<float>(480, 0.0f)); };
        menu->clickClip = clip("click");
        menu->seatBeltDoorSound = clip("seatbelt");
        menu->wooshClip = clip("woosh");

        auto& canvas = w.createObject("Canvas");
        canvas.addComponent<sky::Canvas>();
        auto& stickObj = w.createObject("Joystick", &canvas);
        stickObj.addComponent<sky::RectTransform>().place({0.2f, 0.2f}, {200, 200});
        stickObj.addComponent<sky::Image>();
        stick = &stickObj.addComponent<sky::Joystick>();
        auto& slider = w.createObject("Throttle", &canvas);
        slider.addComponent<sky::RectTransform>().place({0.8f, 0.2f}, {60, 300});
        slider.addComponent<sky::Image>();
        throttle = &slider.addComponent<sky::Slider>();
        auto& jmRoot = w.createObject("JoystickManager");
        jm = &jmRoot.addComponent<JoystickManager>();
        jm->variableJoyStick = stick;
        jm->throttleSlider = throttle;

        auto& gmRoot = w.createObject("GameManager");
        gmRoot.addComponent<sky::AudioSource>();
        gm = &gmRoot.addComponent<GameManager>();
        auto& engineButton = w.createObject("EngineButton", &canvas);
        engineButton.addComponent<sky::RectTransform>();
        gm->engImg = engineButton.addComponent<sky::Image>();
        gm->holdForImg = w.createObject("HoldFor", &engineButton);
        gm->enginebtnDownText = w.createObject("Countdown", gm->holdForImg.get()).addComponent<sky::Text>();
        gm->EnterExitAeroplaneBtn = w.createObject("ExitButton", &canvas);
        gm->Player = w.createObject("Player");
        auto& failed = w.createObject("LevelFailedPanel", &canvas);
        // Starts hidden, so a test that finds it active knows something showed it.
        failed.setActive(false);
        gm->levelFailedPanel = failed;
        gm->levelFailedReasonText = w.createObject("Reason", &failed).addComponent<sky::Text>();
        // The templates are empty because tests look only for the copies, for example a child of
        // the plane named "Splash(Clone)".
        gm->jetExplosion = sky::makeTemplate("Boom", [](sky::Object&) {});
        gm->splashWater = sky::makeTemplate("Splash", [](sky::Object&) {});
        gm->characterRagdolls = {sky::makeTemplate("Ragdoll0", [](sky::Object&) {}),
                                 sky::makeTemplate("Ragdoll1", [](sky::Object&) {})};

        plane = &w.createObject("Plane");
        rb = &plane->addComponent<sky::RigidBody>();
        rb->mass = 1.0f;
        // The flight model scales this starting value by forward speed: at 50 it gives 0.1 * 50 =
        // 5.
        rb->angularDrag = 0.1f;
        plane->addComponent<sky::AudioSource>();
        plane->addComponent<sky::Animator>(gearController());
        auto& model = w.createObject("Model", plane);
        auto mesh = sky::meshes::box({1, 1, 4});
        body = &w.createObject("Body", &model);
        body->addComponent<sky::MeshRenderer>(mesh, std::make_shared<sky::Material>("Paint", glm::vec4(1, 0, 0, 1)));
        auto& wing = w.createObject("Wing", &model);
        wing.addComponent<sky::MeshRenderer>(sky::meshes::box({8, 0.2f, 1}), std::make_shared<sky::Material>("Paint"));
        content::PlaneModel box;
        // Only the fuselage collides; the wing is just a mesh. With a half height of 0.5, a plane
        // placed at y = 0.5 rests on the ground.
        box.colliders = {{glm::vec3(0.0f), glm::vec3(1, 1, 4)}};
        // Just inside the bottom of the box: with the plane at y = 4.3 the probe is 3.85 above the
        // ground.
        box.groundProbe = {0, -0.45f, 0};
        box.pilotSpawn = {-3, -0.5f, 0};
        // Fitting comes first, since wiring takes its result. The rig is a local, but its members
        // refer to the components on the plane, so the addresses taken below outlive it.
        const content::PlaneRig rig = content::wirePlane(*plane, content::fitPlane(*plane, model, box));
        ac = &rig.flight;
        // Set after wiring, so these values are the ones the tests fly with.
        ac->takeOffSpeed = kTakeOff;
        ac->speedMulitplier = 0.1f;
        parts = &rig.parts;
        parts->canTyersFold = retractable;
        parts->jetExplosionForce = 100.0f;
        parts->ragDollExplosionForce = 5.0f;
        engine = &rig.engine;
        // Left out by default: this component would send its own inputs to Move during frames and
        // mix with those a test passes.
        if (withInput) plane->addComponent<AeroplaneUserControl4Axis>();
        // Leaves the box half a unit clear of the ground for the first frame.
        rb->setPosition({0, 1.0f, 0});
        gm->activeJet = plane;
    }
};

}  // namespace skytest
