/*
 * Sets up the pilot on foot and the planes standing on the apron, and leaves handles to them in
 * the GameManager. placePilot builds the player object with its character models, body, colliders
 * and walker, and calls buildOnFootControls on the way, whose joystick drives that walker. The
 * follow camera is attached last, since it takes the player as its target. Player, controls
 * canvas, car button and walking camera all start inactive, so they stay out of sight until
 * switched on. placeParkedPlanes works on its own and goes through placeParkedPlane for each spot.
 */
#include "content/pilot/pilot.h"

#include <string>

#include "content/airport/airport_layout.h"
#include "content/menus/character_table.h"
#include "content/menus/characters.h"
#include "content/menus/menus.h"
#include "content/menus/menu_parts.h"
#include "content/planes/plane_table.h"
#include "content/planes/planes.h"
#include "engine/audio/audio_source.h"
#include "engine/input/action_binding.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/ui/joystick.h"
#include "engine/ui/pointer_events.h"
#include "game/cameras/CamraRotate.h"
#include "game/characters/Animhandler.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "game/objectives/PlayerCollision.h"
#include "platform/camera/follow_camera.h"
#include "platform/character/arm_ik.h"
#include "platform/character/character_controller.h"

namespace content {

using namespace content::menu_ui;

namespace {

// The on-foot controls canvas: the joystick (playerControls) and the car button beside it.
sky::Joystick& buildOnFootControls(sky::World& world, GameManager& gm) {
    // One order below canvasUI, the pop-up canvas, which is created at kInGameCanvasOrder itself.
    sky::Object& canvas = canvasRoot(world, "canvasPlayer", kInGameCanvasOrder - 1);
    sky::Object& controls = filled(canvas, "playerControls");
    sky::Object& stick = node(controls, "Joystick", {0.0f, 0.0f}, {230, 230}, {170, 170});
    image(stick, {1, 1, 1, 0.18f}, "circle");
    auto& joy = stick.addComponent<sky::Joystick>();
    joy.deadZone = 0.05f;
    joy.arrowKeys = true;
    sky::Object& knob = node(stick, "Handle", {0.5f, 0.5f}, {90, 90});
    // The knob takes no pointer hits, so a touch that lands on it still reaches the stick
    // underneath.
    image(knob, {1, 1, 1, 0.6f}, "circle").raycastTarget = false;
    joy.background = stick.getComponent<sky::RectTransform>();
    joy.handle = knob.getComponent<sky::RectTransform>();
    stick.addComponent<sky::ActionBinding>();  // arrows / WASD walk too

    // Above the car's gas pedal, so both can be reached while driving, and low enough to stay clear
    // of the minimap (on a canvas with units of its own) on the smallest screen.
    sky::Object& car = node(canvas, "EnterExitBtn", {1.0f, 0.0f}, {130, 130}, {-150, 310});
    image(car, {0.95f, 0.65f, 0.1f, 0.95f}, "circle");
    auto& carBtn = car.addComponent<sky::Button>();
    // The handler is bound by its name as a string, so renaming the GameManager method means
    // changing this text too.
    carBtn.onClick.bind(gm, "EnterExitCar");
    label(node(car, "Caption", {0.5f, 0.5f}, {140, 50}), "CAR", 34.0f);
    // Hidden separately from the canvas: activating the canvas alone brings up the joystick but
    // not this button.
    car.setActive(false);
    canvas.setActive(false);
    gm.playerControls = controls;
    gm.EnterExitBtn = car;
    return joy;
}

}  // namespace

void placePilot(sky::World& world, GameManager& gm) {
    const PilotTuning& t = kPilotTuning;
    sky::Object* spawn = world.find("/Airport/PilotSpawn");
    sky::Object& player = world.createObject("Player");
    player.tag = "Player";
    player.layer = sky::kIgnoreRaycastLayer;  // its own probes look past it
    // Without a PilotSpawn object in the world the player simply keeps the pose it was created
    // with.
    if (spawn) player.transform().setPositionAndRotation(spawn->transform().position(), spawn->transform().rotation());
    sky::Object& holder = world.createObject("Model", &player);
    gm.playerModelHolder = holder;
    // Models are appended in character order, so the position in gm.characters matches the
    // character number as long as the list starts empty.
    for (int i = 0; i < kCharacterCount; ++i) {
        sky::Object& model = buildCharacterModel(world, i, &holder);
        auto& hands = model.addComponent<Animhandler>();
        for (const char* side : {"ShoulderL", "ShoulderR"}) {
            // Every character model must contain both shoulder nodes, because the result is used
            // straight away. The ninth letter of the name, L or R, then decides which field of
            // Animhandler receives it.
            sky::Object* shoulder = model.find(side);
            shoulder->addComponent<sky::ArmIK>().setEnabled(false);
            (side[8] == 'L' ? hands.leftShoulder : hands.rightShoulder) = shoulder;
        }
        model.setActive(false);
        gm.characters.emplace_back(model);
    }
    auto& body = player.addComponent<sky::RigidBody>();
    body.mass = t.mass;
    body.interpolate = true;
    body.angularDrag = 5.0f;
    // The centre is raised by half the height, 0.9 for a height of 1.8, so the capsule's bottom
    // rests at the player's origin and the origin marks the feet.
    player.addComponent<sky::CapsuleCollider>(t.capsuleRadius, t.capsuleHeight, 1, glm::vec3(0.0f, t.capsuleHeight * 0.5f, 0.0f));
    // The water sensor (PlayerCollision answers it).
    auto& sensor = player.addComponent<sky::BoxCollider>(glm::vec3(0.4f, 1.6f, 0.4f), glm::vec3(0.0f, 0.8f, 0.0f));
    // A trigger reports overlaps without pushing back, so the box does not disturb walking. It is
    // also narrower than the capsule: its corners lie about 0.28 from the axis, against a radius
    // of 0.3.
    sensor.isTrigger = true;
    player.addComponent<sky::AudioSource>();
    player.addComponent<PlayerCollision>();
    auto& walker = player.addComponent<sky::CharacterController>();
    walker.moveSpeed = t.walkSpeed;
    walker.turnSpeed = t.turnSpeed;
    walker.stepHeight = t.stepHeight;
    walker.maxSlope = t.maxSlope;
    // This call also fills gm.playerControls and gm.EnterExitBtn.
    walker.joystick = buildOnFootControls(world, gm);
    player.setActive(false);
    gm.Player = player;

    if (gm.PlayerCam) {
        auto& follow = gm.PlayerCam->addComponent<sky::FollowCamera>();
        follow.target = player;
        follow.distance = t.viewDistance;
        follow.height = t.viewHeight;
        follow.lookHeight = t.viewLook;
        follow.followRate = t.viewFollow;
        follow.snapOnActivate = false;
        // Called once the target and distances are set, because snapOnActivate is off and
        // switching the camera on later will not do it.
        follow.snap();
        walker.viewCamera = gm.PlayerCam;
        gm.PlayerCam->setActive(false);  // the menu camera shows until the character is confirmed
    }
}

sky::Object& placeParkedPlane(sky::World& world, sky::Object* parent, int plane, glm::vec3 at, float yaw) {
    const glm::quat facing(glm::radians(glm::vec3(0.0f, yaw, 0.0f)));
    // `at` lies on the ground while a plane's root is at its fuselage centre, so the root is
    // lifted by the rest height: 1.5 above `at.y` for a plane whose rest height is 1.5.
    sky::Object& o = world.instantiate(parkedPlaneTemplate(plane), at + glm::vec3(0.0f, planeRestHeight(plane), 0.0f), facing);
    if (parent) o.setParent(parent, true);
    return o;
}

void placeParkedPlanes(sky::World& world, GameManager& gm) {
    const AirportLayout& a = kAirportLayout;
    sky::Object& parked = world.createObject("ParkedPlanes");
    // The loop stops at whichever runs out first, planes or parking spots; with three spots only
    // planes 0 to 2 are placed. The yaw of 90 degrees turns each nose from +z to +x.
    for (int i = 0; i < kPlaneCount && i < static_cast<int>(a.parkingZ.size()); ++i)
        gm.parkedPlanes.emplace_back(
            placeParkedPlane(world, &parked, i, {a.parkingX, a.apronTop, a.parkingZ[static_cast<std::size_t>(i)]}, 90.0f));
}

}  // namespace content
