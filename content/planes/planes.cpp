#include "content/planes/planes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/audio/mix_tuning.h"
#include "content/audio/stock_sounds.h"
#include "content/meshes/shared_mesh.h"
#include "content/planes/plane_models.h"
#include "content/planes/plane_rules.h"
#include "content/planes/plane_shop.h"
#include "content/planes/plane_shapes.h"
#include "content/planes/plane_table.h"
#include "engine/animation/animator.h"
#include "game/objectives/CheckDistancce.h"
#include "engine/audio/audio_source.h"
#include "engine/math/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera_shake.h"
#include "engine/render/particle_system.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/AeroplaneUserControl4Axis.h"
#include "game/aircraft/GroundHandling.h"
#include "game/aircraft/PlaneParts.h"
#include "game/aircraft/PropellerManager.h"
#include "game/aircraft/RotateParts.h"
#include "game/aircraft/RotatePropeller.h"

namespace content {

namespace {

constexpr float kGravity = 9.81f;
// One step of a control surface; 35 steps make a full deflection of 14 degrees.
constexpr float kSurfaceStep = 0.4f;
// Burnt debris: scorched metal from charred brown to ash grey, piece by piece, dark enough to read
// as burnt but lit enough to show its shape and shading, with a dull sheen on its edges.
struct BurntLook {
    glm::vec4 color;
    glm::vec4 ash;
    float glossiness;
};
constexpr BurntLook kBurnt{{0.2f, 0.16f, 0.13f, 1.0f}, {0.46f, 0.44f, 0.42f, 1.0f}, 0.3f};

// Nose-wheel steering from the stick on the ground: full angle at a standstill, half at halfSpeed.
struct GroundSteer {
    float maxAngle;
    float halfSpeed;
};
// By the rule above, the angle is down to 17.5 at speed 6.
constexpr GroundSteer kGroundSteer{35.0f, 6.0f};

// Seconds the gear takes to fold or unfold.
constexpr float kGearSeconds = 1.6f;
// Seconds ahead the stick steers the pitch from (AeroplaneUserControl4Axis::pitchLeadTime).
constexpr float kPitchLeadSeconds = 0.3f;
// Damping of the wheel springs relative to critical.
constexpr float kWheelDampingRatio = 0.8f;

struct Materials {
    sky::MaterialPtr paint, glass, blur;
};

// The navigation lamps: red left, green right, white tail, lit whatever the light.
std::array<sky::MaterialPtr, 3> lampMaterials() {
    const glm::vec4 lampColours[3] = {{1.0f, 0.15f, 0.1f, 1.0f}, {0.1f, 1.0f, 0.2f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    std::array<sky::MaterialPtr, 3> lamps;
    for (int i = 0; i < 3; ++i) {
        lamps[i] = std::make_shared<sky::Material>("Lamp", lampColours[i], sky::ShaderKind::Unlit);
        lamps[i]->emission = lampColours[i];
    }
    return lamps;
}

Materials makeMaterials() {
    Materials m;
    m.paint = std::make_shared<sky::Material>("PlanePaint");
    m.paint->setFloat("_Metallic", 0.2f);
    m.paint->setFloat("_Glossiness", 0.6f);
    m.glass = std::make_shared<sky::Material>("Canopy", glm::vec4(0.8f, 0.9f, 1.0f, 1.0f));
    m.glass->setFloat("_Metallic", 0.6f);
    m.glass->setFloat("_Glossiness", 0.9f);
    m.blur = std::make_shared<sky::Material>("PropellerBlur", glm::vec4(1.0f));  // the disc's alpha is in its corners
    m.blur->blend = sky::BlendMode::Transparent;
    m.blur->doubleSided = true;
    return m;
}

sky::Object& child(sky::Object& parent, const std::string& name, glm::vec3 pos = glm::vec3(0.0f),
                   glm::vec3 euler = glm::vec3(0.0f)) {
    sky::Object& o = parent.world().createObject(name, &parent);
    // A new object sits at its parent's origin, unturned: only an offset or a turn needs the work.
    if (pos != glm::vec3(0.0f)) o.transform().setLocalPosition(pos);
    if (euler != glm::vec3(0.0f)) o.transform().setLocalEulerAngles(euler);
    return o;
}

void meshOn(sky::Object& o, const sky::MeshPtr& mesh, const sky::MaterialPtr& mat) {
    o.addComponent<sky::MeshRenderer>(mesh, mat);
}

// The airframe: pieces, control surfaces and propellers under `model`; returns the propellers.
struct Airframe {
    // The two lists run in step: entry i of each belongs to the same propeller.
    std::vector<sky::Ref<sky::Object>> propellers, blurs;
    // Indexed by the value of SurfaceGroup, so a fifth group would need a larger array.
    std::vector<sky::Ref<sky::Object>> surfaces[4];
};

Airframe buildAirframe(sky::Object& model, const PlaneModel& pm, const Materials& mats) {
    Airframe a;
    for (const auto& p : pm.pieces) meshOn(child(model, p.name, p.position, p.euler), p.mesh, p.glass ? mats.glass : mats.paint);
    for (const auto& s : pm.surfaces) {
        sky::Object& o = child(model, s.name, s.hinge, s.euler);
        meshOn(o, s.mesh, mats.paint);
        a.surfaces[static_cast<int>(s.group)].emplace_back(o);
    }
    for (std::size_t i = 0; i < pm.props.size(); ++i) {
        const PropSpec& p = pm.props[i];
        const std::string n = pm.props.size() == 1 ? "Propeller" : "Propeller" + std::to_string(i + 1);
        // The propeller's own up axis points along the nose, so it spins about it.
        sky::Object& prop = child(model, n, p.hub, {90.0f, 0.0f, 0.0f});
        meshOn(prop, sharedMesh(&shapes::propeller, n, p.radius, p.blades, glm::vec4(0.15f, 0.15f, 0.16f, 1.0f)), mats.paint);
        sky::Object& blur = child(model, n + "Blur", p.hub + glm::vec3(0.0f, 0.0f, 0.05f), {90.0f, 0.0f, 0.0f});
        meshOn(blur, sharedMesh(&shapes::propellerDisc, n + "Blur", p.radius), mats.blur);
        a.propellers.emplace_back(prop);
        a.blurs.emplace_back(blur);
    }
    return a;
}

std::shared_ptr<const sky::AnimatorController> gearController(const PlaneModel& pm) {
    // A plane with no gear legs still gets both clips, with their length and events but no tracks.
    auto closing = std::make_shared<sky::AnimationClip>();
    closing->name = "TyresClosing";
    closing->length = kGearSeconds;
    auto opening = std::make_shared<sky::AnimationClip>();
    opening->name = "TyresOpening";
    opening->length = kGearSeconds;
    for (const auto& g : pm.gear) {
        // The path starts at the root, which holds the animator, and must match the names
        // buildFlyablePlane gives the "Model" child and its legs.
        const std::string path = "Model/" + g.name;
        closing->track(path).position(0.0f, g.pivot).position(kGearSeconds, g.pivot + g.retractOffset);
        closing->track(path).rotation(0.0f, glm::vec3(0.0f)).rotation(kGearSeconds, g.retractEuler);
        // Opening starts in the exact pose where closing ends, and the reverse, so a finished move
        // can be followed by the other without a jump.
        opening->track(path).position(0.0f, g.pivot + g.retractOffset).position(kGearSeconds, g.pivot);
        opening->track(path).rotation(0.0f, g.retractEuler).rotation(kGearSeconds, glm::vec3(0.0f));
    }
    closing->event(1.0f, "TyresClosed");
    opening->event(1.0f, "TyresOpened");
    auto c = std::make_shared<sky::AnimatorController>();
    sky::AnimatorLayer& base = c->layer("Gear");
    // This state has no clip, so the legs stay where they were placed until one of the other two
    // plays.
    base.state("GearIdle");
    base.state("TyresOpening", opening);
    base.state("TyresClosing", closing);
    base.defaultState = "GearIdle";
    // The held flying pose of the quick levels' airborne starts.
    sky::AnimatorLayer& pose = c->layer("FlyingPose", 0.0f);
    // Also without a clip. The layer has to come second, because the display planes keep the same
    // pose on layer 1.
    pose.state("Flying");
    return c;
}

sky::ParticleSystem& particles(sky::Object& o, sky::ParticlePreset preset) {
    return o.addComponent<sky::ParticleSystem>(preset);
}

// The body the physics moves: mass and drag, the engine's sound, the gear's animation.
void addBody(sky::Object& root, const PlaneTuning& t, const PlaneModel& pm) {
    auto& rb = root.addComponent<sky::RigidBody>();
    rb.mass = t.mass;
    rb.drag = t.drag;
    rb.angularDrag = t.angularDrag;
    rb.interpolate = true;
    auto& audio = root.addComponent<sky::AudioSource>();
    audio.clip = stockSound("engine-loop");
    audio.loop = true;
    audio.volume = 0.0f;
    placeSound(audio, kFlownEngineRange);
    root.addComponent<sky::Animator>(gearController(pm));
}

// Navigation lights, switched from the cockpit.
sky::Object& addLights(sky::Object& root, const PlaneModel& pm, const std::array<sky::MaterialPtr, 3>& lampLooks) {
    sky::Object& lights = child(root, "Lights");
    const char* lampNames[3] = {"LightLeft", "LightRight", "LightTail"};
    for (int i = 0; i < 3; ++i) {
        sky::Object& lamp = child(lights, lampNames[i], pm.lights[static_cast<std::size_t>(i)]);
        meshOn(lamp, sharedMesh(&shapes::blob, lampNames[i], glm::vec3(0.13f), glm::vec3(0.0f), glm::vec4(1.0f)), lampLooks[static_cast<std::size_t>(i)]);
        lamp.setActive(false);
    }
    return lights;
}

// What the flight model switches on and off: wingtip trails, the running engine's exhaust and the
// black smoke of a damaged one.
struct PlaneEffects {
    // Non-owning pointers to groups under the root. Each group starts inactive while its emitters
    // stay active inside it, so switching the group switches them all.
    sky::Object* trails;
    sky::Object* smoke;
    sky::Object* black;
};

PlaneEffects addEffects(sky::Object& root, const PlaneModel& pm) {
    sky::Object& trails = child(root, "Trails");
    for (int i = 0; i < 2; ++i) {
        auto& ps = particles(child(trails, i == 0 ? "TrailLeft" : "TrailRight", pm.wingtips[static_cast<std::size_t>(i)]),
                             sky::ParticlePreset::Custom);
        ps.look = sky::ParticleLook::Streak;
        ps.shape = sky::EmitShape::Point;
        // With no speed of their own, the particles are drawn out into a trail by the plane's
        // motion alone. At 40 a second and at most 0.7 seconds of life, about 28 exist per
        // wingtip.
        ps.startSpeed = {0.0f, 0.0f};
        ps.startLifetime = {0.5f, 0.7f};
        ps.startSize = {0.12f, 0.16f};
        ps.emissionRate = 40.0f;
        ps.startColor = {1.0f, 1.0f, 1.0f, 0.7f};
    }
    trails.setActive(false);

    sky::Object& smoke = child(root, "EngineSmoke");
    // The half turn about x points each emitter's z axis backwards, away from the nose. Without
    // exhausts the group is empty, but the flight model still gets an object to switch.
    for (std::size_t i = 0; i < pm.exhausts.size(); ++i)
        particles(child(smoke, "Exhaust" + std::to_string(i + 1), pm.exhausts[i], {180.0f, 0.0f, 0.0f}),
                  sky::ParticlePreset::EngineExhaust);
    smoke.setActive(false);

    sky::Object& black = child(root, "BlackSmoke");
    // Uses the same exhaust points as the engine smoke, without the half turn.
    for (std::size_t i = 0; i < pm.exhausts.size(); ++i) {
        auto& ps = particles(child(black, "Smoke" + std::to_string(i + 1), pm.exhausts[i]), sky::ParticlePreset::Smoke);
        ps.startColor = {0.08f, 0.08f, 0.08f, 0.9f};
    }
    black.setActive(false);
    return {&trails, &smoke, &black};
}

// One wheel's spring and damper.
struct Suspension {
    float spring;
    float damper;
};

// Each spring is sized for its wheel's share of the weight (the nose wheel carries less, by the
// lever rule), so the plane stands level on restCompression; the dampers are kWheelDampingRatio
// of critical.
std::vector<Suspension> wheelSuspensions(const PlaneModel& pm, float mass) {
    // A start value lower than any real wheel position, so the first wheel replaces it. With no
    // wheels at all, the result is an empty list.
    float frontZ = -1e9f, mainZ = 0.0f;
    int mains = 0;
    for (const auto& w : pm.wheels) frontZ = std::max(frontZ, w.centre.z);
    // Wheels behind the foremost one count as main wheels, and mainZ becomes their average
    // position.
    for (const auto& w : pm.wheels)
        if (w.centre.z < frontZ) mainZ += w.centre.z, ++mains;
    mainZ = mains > 0 ? mainZ / static_cast<float>(mains) : 0.0f;
    // Balances the weight about the root at z = 0. A nose wheel at 2 and mains at -0.5 give 0.5 /
    // 2.5 = 0.2 for the nose. The clamp keeps the share positive when the mains are not behind the
    // root, and a plane without mains puts everything on the front.
    const float noseShare = mains > 0 ? std::clamp(-mainZ / (frontZ - mainZ), 0.05f, 0.5f) : 1.0f;
    std::vector<Suspension> out;
    for (const WheelSpec& w : pm.wheels) {
        const bool nose = w.centre.z >= frontZ;
        // The mains split the rest equally: with a nose share of 0.2, each of two carries 0.4.
        const float share = nose ? noseShare : (1.0f - noseShare) / static_cast<float>(std::max(mains, 1));
        const float load = mass * kGravity * share;
        // At rest the spring force equals the load. For mass 1, share 0.4, travel 0.25 and
        // compression 0.3, the load of 3.92 over 0.075 gives a spring of about 52.3. Both model
        // values must be above zero.
        const float spring = load / (pm.restCompression * pm.suspension);
        // Critical damping is 2 x sqrt(spring x carried mass). The same wheel gets 1.6 x sqrt(52.3
        // x 0.4), about 7.3.
        out.push_back({spring, 2.0f * kWheelDampingRatio * std::sqrt(spring * mass * share)});
    }
    return out;
}

// The wheels carry the plane on the ground. A brake torque equal to the motor torque the flight
// model gives every wheel keeps a parked plane still; rolling resistance then slows the roll-out.
void addWheels(sky::Object& root, const PlaneTuning& t, const PlaneModel& pm) {
    sky::Object& wheels = child(root, "Wheels");
    // One entry per wheel in the order of pm.wheels, so the loop below can share its index.
    const std::vector<Suspension> suspensions = wheelSuspensions(pm, t.mass);
    float frontZ = -1e9f;
    for (const auto& w : pm.wheels) frontZ = std::max(frontZ, w.centre.z);
    std::vector<sky::Ref<sky::WheelCollider>> steered;  // the nose wheels steer on the ground
    for (std::size_t i = 0; i < pm.wheels.size(); ++i) {
        const WheelSpec& w = pm.wheels[i];
        // The same test as in wheelSuspensions, and the two must agree. Wheels exactly level at
        // the front all count as nose wheels and steer together.
        const bool nose = w.centre.z >= frontZ;
        // The collider is mounted above the wheel's resting centre by the part of the travel still
        // extended at rest. With travel 0.25 and compression 0.3 that is 0.175, so the loaded
        // wheel hangs back at w.centre.
        sky::Object& o = child(wheels, "Wheel" + std::to_string(i + 1),
                               w.centre + glm::vec3(0.0f, pm.suspension * (1.0f - pm.restCompression), 0.0f));
        auto& wc = o.addComponent<sky::WheelCollider>();
        wc.radius = w.radius;
        wc.suspensionDistance = pm.suspension;
        wc.spring = suspensions[i].spring;
        wc.damper = suspensions[i].damper;
        wc.brakeTorque = AeroplaneController::kWheelMotorTorque;
        wc.rollingResistance = t.wheelRollingResistance;
        if (nose) steered.emplace_back(&wc);
    }
    auto& ground = root.addComponent<GroundHandling>();
    ground.steeredWheels = std::move(steered);
    ground.maxSteerAngle = kGroundSteer.maxAngle;
    ground.steerHalfSpeed = kGroundSteer.halfSpeed;
}

void tuneFlightModel(AeroplaneController& ac, const PlaneTuning& t) {
    ac.m_MaxEnginePower = t.maxEnginePower;
    ac.m_RollEffect = t.rollEffect;
    ac.m_PitchEffect = t.pitchEffect;
    ac.m_YawEffect = t.yawEffect;
    ac.m_AerodynamicEffect = t.aerodynamicEffect;
    ac.m_DragIncreaseFactor = t.dragIncrease;
    ac.takeOffSpeed = t.takeOffSpeed;
    ac.speedMulitplier = t.speedMulitplier;
}

// The control surfaces that follow the stick, the gear that folds and the crash's forces.
void tuneMovingParts(RotateParts& parts, const PlaneTuning& t, const Airframe& air) {
    parts.verticalRotatingParts = air.surfaces[static_cast<int>(SurfaceGroup::Elevator)];
    parts.leftSideVerticalRotatingParts = air.surfaces[static_cast<int>(SurfaceGroup::AileronLeft)];
    parts.rightSideVerticalRotatingParts = air.surfaces[static_cast<int>(SurfaceGroup::AileronRight)];
    parts.horizontalRotatingParts = air.surfaces[static_cast<int>(SurfaceGroup::Rudder)];
    parts.postiveAngle = {kSurfaceStep, 0.0f, 0.0f};
    parts.negativeAngle = {-kSurfaceStep, 0.0f, 0.0f};
    parts.positiveHorizontalAngle = {0.0f, kSurfaceStep, 0.0f};
    parts.negativeHorizontalAngle = {0.0f, -kSurfaceStep, 0.0f};
    parts.shouldRotate = true;
    parts.canTyersFold = t.retractableGear;
    parts.ragDollExplosionForce = t.ragDollExplosionForce;
    parts.jetExplosionForce = t.jetExplosionForce;
    parts.burntColor = kBurnt.color;
    parts.burntGlossiness = kBurnt.glossiness;
    parts.burntAshColor = kBurnt.ash;
}

sky::MeshPtr ragdollFigure(glm::vec4 suit) {
    const glm::vec4 skin{0.95f, 0.78f, 0.62f, 1.0f};
    using shapes::box;
    return shapes::weld("Pilot", {box("Torso", {0.45f, 0.6f, 0.25f}, {0, 0.25f, 0}, suit),
                                  shapes::blob("Head", glm::vec3(0.14f), {0, 0.72f, 0}, skin),
                                  box("ArmL", {0.12f, 0.55f, 0.12f}, {-0.3f, 0.2f, 0}, suit, {0, 0, -20}),
                                  box("ArmR", {0.12f, 0.55f, 0.12f}, {0.3f, 0.2f, 0}, suit, {0, 0, 20}),
                                  box("LegL", {0.15f, 0.65f, 0.15f}, {-0.12f, -0.4f, 0}, suit),
                                  box("LegR", {0.15f, 0.65f, 0.15f}, {0.12f, -0.4f, 0}, suit)});
}

}  // namespace

float planeRestHeight(int index) { return planeModel(index).restHeight; }

PlaneFittings fitPlane(sky::Object& root, sky::Object& model, const PlaneModel& pm) {
    // 1: the intact plane's collision boxes.
    sky::Object& colliders = child(root, "Colliders");
    colliders.tag = "PlaneColliders";
    for (const auto& b : pm.colliders) colliders.addComponent<sky::BoxCollider>(b.size, b.center);

    auto& parts = root.addComponent<PlaneParts>();
    parts.model = model;
    parts.colliders = colliders;
    parts.lights = addLights(root, pm, lampMaterials());  // 2
    parts.holder = child(root, "Parent");
    sky::Object& probe = child(root, "GroundRayCaster", pm.groundProbe);
    sky::Object& spawn = child(root, "PlayerSpawnPos", pm.pilotSpawn);
    const PlaneEffects fx = addEffects(root, pm);
    return {probe, spawn, *fx.trails, *fx.smoke, *fx.black};
}

PlaneRig wirePlane(sky::Object& root, const PlaneFittings& f) {
    auto& ac = root.addComponent<AeroplaneController>();
    ac.groundRayCaster = f.probe;
    ac.playerSpawnPos = f.spawn;
    ac.Trails = f.trails;
    ac.engineSmoke = f.smoke;
    ac.blackSmoke = f.black;
    auto& parts = root.addComponent<RotateParts>();
    auto& engine = root.addComponent<PropellerManager>();
    return {ac, parts, engine};
}

sky::Object& buildFlyablePlane(sky::World& world, int index) {
    const PlaneTuning& t = planeTunings()[static_cast<std::size_t>(index)];
    const PlaneModel& pm = planeModel(index);
    const Materials mats = makeMaterials();

    sky::Object& root = world.createObject(std::string(t.name));
    root.setActive(false);
    addBody(root, t, pm);

    // 0: the model pieces (they become the debris of a crash).
    sky::Object& model = child(root, "Model");
    const Airframe air = buildAirframe(model, pm, mats);
    for (const auto& g : pm.gear) meshOn(child(model, g.name, g.pivot), g.mesh, mats.paint);

    const PlaneFittings fittings = fitPlane(root, model, pm);
    addWheels(root, t, pm);
    const PlaneRig rig = wirePlane(root, fittings);
    tuneFlightModel(rig.flight, t);
    tuneMovingParts(rig.parts, t, air);
    rig.engine.propellerNormal = air.propellers;
    rig.engine.propellerBlur = air.blurs;
    rig.engine.isPropellerChild = false;
    // Every plane eases off a held stick early enough to stop the nose at its limit.
    root.addComponent<AeroplaneUserControl4Axis>().pitchLeadTime = kPitchLeadSeconds;
    addCrashRules(root, t.takeOffSpeed);
    return root;
}

sky::Template planeDummyTemplate(int index) {
    const PlaneTuning& t = planeTunings()[static_cast<std::size_t>(index)];
    return sky::makeTemplate(std::string(t.name), [index](sky::Object& root) {
        const PlaneModel& pm = planeModel(index);
        const Materials mats = makeMaterials();
        sky::Object& model = child(root, "Model");
        sky::Object& flying = child(model, "Flying");
        sky::Object& parked = child(model, "Parked");
        buildAirframe(flying, pm, mats);
        Airframe shown = buildAirframe(parked, pm, mats);
        for (const auto& g : pm.gear) meshOn(child(parked, g.name, g.pivot), g.mesh, mats.paint);
        // A parked plane's propellers idle round.
        for (const auto& p : shown.propellers) p->addComponent<RotatePropeller>().center = p;
        for (const auto& b : shown.blurs) b->setActive(false);
        flying.setActive(false);
        sky::Object& chocks = child(root, "Chocks");
        for (std::size_t i = 0; i < pm.wheels.size(); ++i)
            meshOn(child(chocks, "Chock" + std::to_string(i + 1), pm.wheels[i].centre + glm::vec3(0.0f, -pm.wheels[i].radius * 0.6f, pm.wheels[i].radius + 0.1f)),
                   sharedMesh(&shapes::box, "Chock", glm::vec3(0.3f, 0.2f, 0.2f), glm::vec3(0.0f),
                              glm::vec4(0.9f, 0.8f, 0.1f, 1.0f), glm::vec3(0.0f)),
                   mats.paint);
        sky::Object& cones = child(root, "Cones");
        for (float side : {-1.0f, 1.0f})
            meshOn(child(cones, side < 0 ? "ConeLeft" : "ConeRight", {side * (pm.wingtips[1].x + 0.5f), -pm.restHeight + 0.35f, pm.wingtips[1].z}),
                   sharedMesh(&sky::meshes::cone, 0.22f, 0.7f, 8, glm::vec4(1.0f, 0.45f, 0.05f, 1.0f)), mats.paint);
        auto& parts = root.addComponent<PlaneModelParts>();
        parts.model = model;
        parts.flying = flying;
        parts.parked = parked;
        parts.parkedProps = {chocks, cones};
        addAiBody(root, index);
        // The engine heard from an AI plane in flight (started by what flies it, silent parked).
        auto& hum = root.addComponent<sky::AudioSource>();
        hum.clip = stockSound("engine-loop");
        hum.loop = true;
        hum.volume = kAiEngineVolume;
        placeSound(hum, kAiEngineRange);
        // Offered where it stands, and framed by the showroom camera at its own distance.
        const PlaneShopRow& shop = kPlaneShop[static_cast<std::size_t>(index)];
        auto& spot = root.addComponent<CheckDistancce>(std::string(planeTunings()[static_cast<std::size_t>(index)].name));
        spot.planeNum = index;
        spot.dummyPlaneCamDistance = shop.camDistance;
        spot.dummyPlaneCamMinDis = shop.camMin;
        spot.dummyPlaneCamMaxDis = shop.camMax;
        // Racers hold the flying pose on layer 1, as the flyable planes do.
        auto pose = std::make_shared<sky::AnimatorController>();
        pose->layer("Base").state("Idle");
        pose->layer("FlyingPose", 0.0f).state("Flying");
        root.addComponent<sky::Animator>(pose);
    });
}

sky::Template parkedPlaneTemplate(int index) {
    const sky::Template model = planeDummyTemplate(index);
    // Builds the display plane's content straight onto the new root, so the result differs from
    // planeDummyTemplate only in the template's name.
    return sky::makeTemplate("Parked" + model->name, [model](sky::Object& root) { model->build(root); });
}

sky::Template pilotRagdollTemplate(int index) {
    const glm::vec4 suits[3] = {{0.2f, 0.3f, 0.6f, 1.0f}, {0.6f, 0.2f, 0.2f, 1.0f}, {0.25f, 0.45f, 0.25f, 1.0f}};
    const glm::vec4 suit = suits[index % 3];
    return sky::makeTemplate("PilotRagdoll" + std::to_string(index), [suit](sky::Object& root) {
        root.addComponent<sky::MeshRenderer>(sharedMesh(&ragdollFigure, suit), std::make_shared<sky::Material>("Pilot"));
    });
}

sky::Template explosionTemplate() {
    // Created 5 units above the wreck: a flash and a fireball, then fire and black smoke that go
    // on burning on the wreck until the scene ends, and a shake of the camera.
    return sky::makeTemplate("JetExplosion", [](sky::Object& root) {
        auto& ball = root.addComponent<sky::ParticleSystem>(sky::ParticlePreset::Explosion);
        ball.looping = false;
        sky::Object& flash = child(root, "Flash");
        auto& f = flash.addComponent<sky::ParticleSystem>(sky::ParticlePreset::Explosion);
        f.looping = false;
        f.blend = sky::BlendMode::Additive;
        f.palette.clear();
        f.startColor = {1.0f, 0.95f, 0.8f, 1.0f};
        f.endColor = {1.0f, 0.6f, 0.2f, 0.0f};
        f.startLifetime = {0.15f, 0.3f};
        f.startSpeed = {0.0f, 1.0f};
        f.startSize = {12.0f, 16.0f};
        f.endSizeScale = 1.3f;
        f.bursts = {{0.0f, 6}};
        sky::Object& fire = child(root, "Fire");
        fire.transform().setLocalPosition({0.0f, -4.5f, 0.0f});
        auto& fl = fire.addComponent<sky::ParticleSystem>(sky::ParticlePreset::Explosion);
        fl.looping = true;
        fl.duration = 1.0f;
        fl.bursts.clear();
        fl.emissionRate = 40.0f;
        fl.startLifetime = {0.5f, 1.1f};
        fl.startSpeed = {1.5f, 4.0f};
        fl.startSize = {1.0f, 2.2f};
        fl.endSizeScale = 0.4f;
        fl.gravityModifier = -0.3f;
        fl.shape = sky::EmitShape::Sphere;
        fl.radius = 2.0f;
        fl.lit = false;  // flames glow of themselves
        f.lit = false;
        ball.lit = false;
        sky::Object& smoke = child(root, "Smoke");
        smoke.transform().setLocalPosition({0.0f, -3.0f, 0.0f});
        auto& s = smoke.addComponent<sky::ParticleSystem>(sky::ParticlePreset::Smoke);
        // Dark where it leaves the fire, greyer and thinner as it climbs and spreads; the wind of
        // its own heat carries it up.
        s.startColor = {0.2f, 0.185f, 0.17f, 0.62f};
        s.endColor = {0.62f, 0.62f, 0.64f, 0.0f};
        s.looping = true;
        s.emissionRate = 11.0f;
        s.startSize = {1.5f, 2.5f};
        s.endSizeScale = 5.0f;
        s.startLifetime = {5.0f, 7.0f};
        s.startSpeed = {3.0f, 5.0f};
        s.gravityModifier = -0.04f;
        s.maxParticles = 200;
        auto& shake = root.addComponent<sky::CameraShake>();
        shake.amplitude = 0.7f;
        shake.duration = 0.9f;
    });
}

sky::Template splashTemplate() {
    // Placed rotated -90 degrees about x, so its forward axis points up: a white column of spray
    // tall enough to see from behind the plane, and a ring of foam on the water.
    return sky::makeTemplate("SplashWater", [](sky::Object& root) {
        auto& ps = root.addComponent<sky::ParticleSystem>(sky::ParticlePreset::Splash);
        ps.looping = false;
        ps.direction = {0.0f, 0.0f, 1.0f};
        ps.coneAngle = 15.0f;
        ps.radius = 2.0f;
        ps.startSpeed = {9.0f, 17.0f};
        ps.startSize = {0.6f, 1.4f};
        ps.startLifetime = {1.2f, 2.2f};
        ps.endSizeScale = 2.0f;
        ps.drag = 0.3f;
        ps.bursts = {{0.0f, 90}, {0.2f, 50}};
        ps.maxParticles = 400;
        sky::Object& foam = child(root, "Foam");
        auto& fo = foam.addComponent<sky::ParticleSystem>(sky::ParticlePreset::Splash);
        fo.looping = false;
        fo.direction = {0.0f, 0.0f, 1.0f};
        fo.coneAngle = 85.0f;
        fo.radius = 3.0f;
        fo.startSpeed = {3.0f, 7.0f};
        fo.startSize = {0.8f, 1.8f};
        fo.startLifetime = {1.5f, 3.0f};
        fo.gravityModifier = 0.6f;
        fo.drag = 0.8f;
        fo.bursts = {{0.0f, 80}};
        // Fine spray flung wide and high, drifting down as a mist.
        sky::Object& spray = child(root, "Spray");
        auto& sp = spray.addComponent<sky::ParticleSystem>(sky::ParticlePreset::Splash);
        sp.looping = false;
        sp.direction = {0.0f, 0.0f, 1.0f};
        sp.coneAngle = 55.0f;
        sp.radius = 2.5f;
        sp.startSpeed = {6.0f, 14.0f};
        sp.startSize = {0.15f, 0.35f};
        sp.startLifetime = {1.0f, 2.0f};
        sp.startColor = {0.95f, 0.98f, 1.0f, 0.8f};
        sp.gravityModifier = 0.7f;
        sp.drag = 1.2f;
        sp.look = sky::ParticleLook::Streak;
        sp.bursts = {{0.0f, 120}, {0.1f, 60}};
        sp.maxParticles = 300;
    });
}

}  // namespace content
