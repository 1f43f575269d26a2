/*
 * Assembles the drivable airport car from code: its meshes and door animation, its body and
 * wheels, the points used for boarding, its touch controls and its camera. buildCar runs the steps
 * on one root object, and the parts take their measurements from kCarTuning and carFloor, so mesh,
 * collider and seats stay aligned when the tuning changes. The car starts parked: the drive is
 * disabled, and the controls canvas and camera rig are inactive but stored in GameManager for
 * later use. GameManager's Player is read during the build, for the walk around the car.
 */
#include "content/vehicles/car.h"

#include <memory>
#include <string>

#include "content/hud/minimap.h"
#include "content/menus/character_table.h"
#include "content/menus/menus.h"
#include "content/menus/menu_parts.h"
#include "content/meshes/shared_mesh.h"
#include "content/planes/plane_shapes.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/pointer_events.h"
#include "game/gameplay/GameManager.h"
#include "game/objectives/CarDisCheck.h"
#include "game/objectives/MoveOnPoints.h"
#include "game/objectives/PlayerCollision.h"
#include "platform/camera/follow_camera.h"
#include "platform/car/car_controller.h"
#include "platform/car/car_controls.h"

namespace content {

using namespace content::menu_ui;

namespace {

// The parent is given at creation, so the position and the angles (degrees) are relative to it and
// the part moves with it.
sky::Object& at(sky::World& world, sky::Object& parent, const std::string& name, glm::vec3 p, glm::vec3 euler = glm::vec3(0.0f)) {
    sky::Object& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(p);
    o.transform().setLocalEulerAngles(euler);
    return o;
}

void meshOn(sky::Object& o, sky::MeshPtr mesh, const sky::MaterialPtr& mat) { o.addComponent<sky::MeshRenderer>(std::move(mesh), mat); }

// The clips find the door by the track name "Door", so the child made in addCarLooks must keep
// that name. Opening ends at the angle where closing begins, and both last doorTime, so playing
// one after the other does not make the door jump.
sky::AnimatorControllerPtr doorAnimations() {
    const CarTuning& t = kCarTuning;
    auto ctl = std::make_shared<sky::AnimatorController>();
    sky::AnimatorLayer& l = ctl->layer("Doors");
    l.state("Closed");
    auto open = std::make_shared<sky::AnimationClip>();
    open->name = "Car_Door_OpenAnim";
    open->length = t.doorTime;
    open->track("Door").rotation(0.0f, {0, 0, 0}).rotation(t.doorTime, {0, t.doorOpenAngle, 0});
    l.state("Car_Door_OpenAnim", open);
    auto close = std::make_shared<sky::AnimationClip>();
    close->name = "Car_Door_CloseAnim";
    close->length = t.doorTime;
    close->track("Door").rotation(0.0f, {0, t.doorOpenAngle, 0}).rotation(t.doorTime, {0, 0, 0});
    l.state("Car_Door_CloseAnim", close);
    return ctl;
}

// The pedals and the steering buttons, held by fingers.
sky::CarControls& buildCarControls(sky::World& world, GameManager& gm) {
    // The canvas order is one less than the in-game canvas, which keeps the two in a fixed order.
    sky::Object& canvas = canvasRoot(world, "canvasCar", kInGameCanvasOrder - 1);
    auto& controls = canvas.addComponent<sky::CarControls>();
    struct Pad {
        const char* name;
        const char* icon;
        glm::vec2 anchor, size, offset;
        sky::Color color;
    };
    // The steering pair is one group, so a left-handed layout moves it across whole: left stays
    // left of right.
    sky::Object& steering = node(canvas, "Steering", {0, 0}, {330, 150}, {210, 130});
    // Anchors are fractions of the parent, so the same offsets suit different screen sizes. In the
    // steering group, 330 wide, each 150 button sits 75 (half its width) in from its edge, leaving
    // a gap of 30 between them.
    const Pad pads[] = {{"Left", "left", {0, 0.5f}, {150, 150}, {75, 0}, kButton},
                        {"Right", "right", {1, 0.5f}, {150, 150}, {-75, 0}, kButton},
                        {"Brake", "brake", {1, 0}, {140, 170}, {-330, 140}, {0.75f, 0.2f, 0.2f, 0.95f}},
                        {"Gas", "up", {1, 0}, {140, 180}, {-150, 150}, kAccent}};
    for (const Pad& p : pads) {
        // The first letter picks the parent: Left and Right go into the steering group, Brake and
        // Gas straight onto the canvas. A new pad whose name begins with L or R would join the
        // steering group too.
        const bool steers = p.name[0] == 'L' || p.name[0] == 'R';
        sky::Object& o = node(steers ? steering : canvas, p.name, p.anchor, p.size, p.offset);
        image(o, p.color, kRounded);
        iconImage(node(o, "Icon", {0.5f, 0.5f}, {64, 64}), p.icon);
        auto& e = o.addComponent<sky::PointerEvents>();
        e.control = true;    // a finger on a pedal never swings a camera
        e.arrowKeys = true;  // arrows / WASD drive as well
        // Down and up pass the same pad name, so CarControls can match a release to its press. The
        // handlers are bound by their names as text, so renaming press or release means changing
        // these strings as well.
        e.onPointerDownEvent.bind(controls, "press", std::string(p.name));
        e.onPointerUpEvent.bind(controls, "release", std::string(p.name));
    }
    // Hidden until the car is driven; the reference kept in GameManager is how it is reached
    // afterwards.
    canvas.setActive(false);
    gm.carControlsCanvas = canvas;
    return controls;
}

// The colours go into the shapes themselves, which lets the body, glass, tyres and marker share
// one paint material.
constexpr glm::vec4 kCarBody{0.95f, 0.75f, 0.1f, 1.0f}, kCarDark{0.12f, 0.12f, 0.14f, 1.0f},
    kCarGlass{0.55f, 0.75f, 0.9f, 1.0f};

// The underside, above the car's origin on the ground.
float carFloor() { return kCarTuning.wheelRadius + 0.1f; }

// Heights are stacked from the floor: the chassis reaches about 0.555 above it and the cabin
// starts at 0.545, so the small overlap leaves no slit. The windscreen's centre is at z 0.76, just
// ahead of the cabin front at 0.75, so the glass is not buried in the cabin.
sky::MeshPtr carBody() {
    const glm::vec3 size = kCarTuning.size;
    const float floor = carFloor();
    return shapes::weld("Car", {shapes::box("Chassis", {size.x, 0.55f, size.z}, {0, floor + 0.28f, 0}, kCarBody),
                                shapes::box("Cabin", {size.x - 0.1f, 0.55f, 2.0f}, {0, floor + 0.82f, -0.25f}, kCarBody),
                                shapes::box("Windscreen", {size.x - 0.2f, 0.45f, 0.05f}, {0, floor + 0.84f, 0.76f}, kCarGlass),
                                shapes::box("BumperF", {size.x, 0.18f, 0.15f}, {0, floor + 0.1f, size.z * 0.5f}, kCarDark),
                                shapes::box("BumperR", {size.x, 0.18f, 0.15f}, {0, floor + 0.1f, -size.z * 0.5f}, kCarDark)});
}

// The panel is 1.0 long and centred at z -0.5, so it runs from -1 to 0 and the mesh origin is the
// hinge at its front edge. Moving the mesh off that origin would make the door swing about the
// wrong line.
sky::MeshPtr carDoor() {
    return shapes::weld("Door", {shapes::box("Panel", {0.05f, 0.55f, 1.0f}, {0, 0.28f, -0.5f}, kCarBody),
                                 shapes::box("Window", {0.05f, 0.45f, 0.9f}, {0, 0.82f, -0.5f}, kCarGlass)});
}

// Looks: body, cabin, glass, bumpers; the driver's door turns about its front edge.
// Returns the ground marker shown while the car is free.
sky::Object& addCarLooks(sky::World& world, sky::Object& car, const sky::MaterialPtr& paint) {
    const CarTuning& t = kCarTuning;
    const float floor = carFloor();
    meshOn(at(world, car, "Body", glm::vec3(0.0f)), sharedMesh(&carBody), paint);
    // Set 0.02 outside the flank, so the 0.05 thick panel stands proud of the body and does not
    // flicker against it.
    sky::Object& door = at(world, car, "Door", {-t.size.x * 0.5f - 0.02f, floor, 0.45f});
    meshOn(door, sharedMesh(&carDoor), paint);
    car.addComponent<sky::Animator>(doorAnimations());
    // The marker's centre is 0.9 out from the driver's side and its radius is 0.8, which leaves
    // 0.1 between it and the car.
    sky::Object& glow = at(world, car, "GlowCircle", {-t.size.x * 0.5f - 0.9f, 0.03f, 0.0f});
    meshOn(glow, sharedMesh(&sky::meshes::cylinder, 0.8f, 0.02f, 24, glm::vec4(0.2f, 1.0f, 0.45f, 0.8f), false), paint);
    return glow;
}

// Physics: a box body on four wheels, a water sensor two levels down, the drive (parked).
void addCarPhysics(sky::World& world, sky::Object& car, GameManager& gm, const sky::MaterialPtr& paint) {
    const CarTuning& t = kCarTuning;
    const float floor = carFloor();
    auto& rb = car.addComponent<sky::RigidBody>();
    rb.mass = t.mass;
    rb.angularDrag = 0.8f;
    // Kept low, 0.2 above the floor where the collider's middle is at 0.55, so the car is harder
    // to tip over in turns.
    rb.centerOfMass = {0.0f, floor + 0.2f, 0.0f};
    rb.interpolate = true;
    sky::Object& colliders = at(world, car, "Colliders", glm::vec3(0.0f));
    colliders.addComponent<sky::BoxCollider>(glm::vec3(t.size.x, 1.1f, t.size.z), glm::vec3(0.0f, floor + 0.55f, 0.0f));
    sky::Object& sensor = at(world, colliders, "WaterSensor", glm::vec3(0.0f));
    // A trigger detects overlap without pushing back. It spans 0.2 either side of the floor, so it
    // reaches below the solid box and meets water before the body is deep in it.
    sensor.addComponent<sky::BoxCollider>(glm::vec3(t.size.x, 0.4f, t.size.z), glm::vec3(0.0f, floor, 0.0f)).isTrigger = true;
    sensor.addComponent<PlayerCollision>(true);
    auto& drive = car.addComponent<sky::CarController>();
    const glm::vec3 hubs[4] = {{-t.trackHalf, 0, t.axleZ}, {t.trackHalf, 0, t.axleZ}, {-t.trackHalf, 0, -t.axleZ}, {t.trackHalf, 0, -t.axleZ}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        // The mount is a wheel radius plus the suspension travel above the ground: with the spring
        // fully extended the hub drops to one radius, and the tyre just touches the level of the
        // car's origin.
        sky::Object& w = at(world, car, names[i], hubs[i] + glm::vec3(0.0f, t.wheelRadius + t.suspension, 0.0f));
        auto& wc = w.addComponent<sky::WheelCollider>();
        wc.radius = t.wheelRadius;
        wc.suspensionDistance = t.suspension;
        wc.spring = t.spring;
        wc.damper = t.damper;
        drive.wheels.emplace_back(wc);
        // The tyre is a child of the car and not of its wheel collider. Collider and tyre are
        // added in the same pass, so index i means the same wheel in wheels and wheelModels.
        sky::Object& tyre = world.createObject(std::string(names[i]) + "Tyre", &car);
        meshOn(tyre, sharedMesh(&shapes::wheel, "Tyre", t.wheelRadius, 0.24f, glm::vec3(0.0f), kCarDark), paint);
        drive.wheelModels.emplace_back(tyre);
    }
    drive.maxMotorTorque = t.motorTorque;
    drive.maxBrakeTorque = t.brakeTorque;
    drive.maxSteerAngle = t.steerLock;
    drive.topSpeed = t.topSpeed;
    drive.tippedAngle = t.tippedAngle;
    drive.rightAfterSeconds = t.rightAfterSeconds;
    drive.rightingLift = t.rightingLift;
    drive.controls = buildCarControls(world, gm);
    drive.setEnabled(false);  // parked until a pilot drives it
}

// Boarding: the door point outside the driver's door, a seat per character, the steering
// wheels and the grips of the hands, and the walk around the car to the door.
CarDisCheck& addBoarding(sky::World& world, sky::Object& car, GameManager& gm, const sky::MaterialPtr& paint) {
    const CarTuning& t = kCarTuning;
    const float floor = carFloor();
    const float side = -t.size.x * 0.5f;
    // The yaw of 90 degrees turns the point to face +x, towards the car from the driver's side.
    sky::Object& stand = at(world, car, "StandPoint", {side - 0.55f, 0.0f, 0.0f}, {0, 90, 0});
    sky::Object& wheelAt = at(world, car, "SteeringColumn", {-0.38f, floor + 0.6f, 0.35f}, {-25, 0, 0});
    auto& dis = car.addComponent<CarDisCheck>();
    // Rows are added in character order, so the index into characters matches the index into
    // kCharacters. The steering wheels share one spot and start hidden, each in its character's
    // suit colour.
    for (int c = 0; c < kCharacterCount; ++c) {
        PlayerStats row;
        row.playerSitPos = at(world, car, "SeatPoint" + std::to_string(c), {-0.38f, floor - 0.75f, -0.2f});
        sky::Object& steering = at(world, wheelAt, "Steering" + std::to_string(c), glm::vec3(0.0f), {90, 0, 0});
        const glm::vec4 suit = kCharacters[static_cast<std::size_t>(c)].suit;
        meshOn(steering, sharedMesh(&sky::meshes::cylinder, 0.18f, 0.03f, 16, suit, false), paint);
        steering.setActive(false);
        row.steering = steering;
        dis.characters.push_back(row);
    }
    // The grips hang on the column, not on a character's wheel, so one pair serves every
    // character. At 0.16 from the centre they lie just inside the wheel's 0.18 radius.
    dis.LeftHand = at(world, wheelAt, "LeftHand", {-0.16f, 0.02f, 0.0f});
    dis.RightHand = at(world, wheelAt, "RightHand", {0.16f, 0.02f, 0.0f});
    dis.LeftElbow = at(world, car, "LeftElbow", {-0.75f, floor + 0.35f, 0.0f});
    dis.RightElbow = at(world, car, "RightElbow", {0.0f, floor + 0.35f, 0.0f});
    dis.playerStandPos = stand;
    sky::Object& walk = at(world, car, "CarWayPoints", glm::vec3(0.0f));
    auto& mover = walk.addComponent<MoveOnPoints>();
    // The ring keeps 0.7 clear of the body. Its points run from just ahead of the door round the
    // front, the far side and the rear to just behind the door, so a straight walk between
    // neighbours does not cut through the car.
    const float hx = t.size.x * 0.5f + 0.7f, hz = t.size.z * 0.5f + 0.7f;
    const glm::vec3 ring[6] = {{-hx, 0, 0.6f}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, {-hx, 0, -hz}, {-hx, 0, -0.6f}};
    for (int i = 0; i < 6; ++i) mover.points.emplace_back(at(world, walk, "Point" + std::to_string(i), ring[i]));
    mover.target = gm.Player;
    mover.destination = stand;
    mover.speed = t.walkSpeed;
    dis.wayPoints = walk;
    return dis;
}

// The camera rig that follows the car.
void buildCarCamera(sky::World& world, sky::Object& car, GameManager& gm) {
    const CarTuning& t = kCarTuning;
    // The rig is a separate root object that follows the car as a target, so it does not inherit
    // the car's roll and pitch as a child would.
    sky::Object& rig = world.createObject("CarCamera");
    auto& follow = rig.addComponent<sky::FollowCamera>();
    follow.target = car;
    follow.distance = t.camDistance;
    follow.height = t.camHeight;
    sky::Object& lens = world.createObject("Camera", &rig);
    lens.tag = "MainCamera";
    addScreenCamera(lens).farClipPlane = 6000.0f;
    gm.carCamEffects = world.createObject("Effects", &lens);
    rig.setActive(false);
    gm.carCamRig = rig;
}

}  // namespace

// The yaw is in degrees, and the position is the ground point under the car, since the parts are
// built upwards from the origin. The looks come before boarding because the marker they return is
// handed to CarDisCheck as its glowCircle.
sky::Object& buildCar(sky::World& world, GameManager& gm, glm::vec3 where, float yaw) {
    auto paint = std::make_shared<sky::Material>("CarPaint");
    sky::Object& car = world.createObject("AirportCar");
    car.transform().setPositionAndRotation(where, glm::quat(glm::radians(glm::vec3(0.0f, yaw, 0.0f))));
    sky::Object& glow = addCarLooks(world, car, paint);
    addCarPhysics(world, car, gm, paint);
    addBoarding(world, car, gm, paint).glowCircle = glow;
    buildCarCamera(world, car, gm);
    return car;
}

}  // namespace content
