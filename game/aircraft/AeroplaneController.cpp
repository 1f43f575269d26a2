/*
 * Flies a plane one physics step at a time and judges what happens to it on the ground, on water
 * and in the air. Move() runs the private steps in a fixed order: the early ones fill shared
 * fields (clamped inputs, ForwardSpeed, EnginePower, m_AeroFactor) that the later ones turn into
 * drag, velocity, force and torque on the rigid body. The closing steps read the ground probe and
 * update GameManager's flags, which also decide whether later steps still act. Delayed story cues
 * and the explosion after a water crash run outside Move(), through sequences and invoke().
 */
#include "game/aircraft/AeroplaneController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/physics/collider.h"
#include "engine/ui/joystick.h"
#include "game/aircraft/JoystickManager.h"
#include "game/aircraft/RotateParts.h"
#include "game/characters/Instructions.h"
#include "game/characters/ShowInstruction.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"

namespace {

// Story level index 4: the gear fails this long after take-off; the water landing is asked for
// this long after the warning.
constexpr float kWaterLandingInsSeconds = 10.0f;
// Story level index 0: the first tutorial step after take-off, and the gap between later steps.
constexpr float kFirstTutorialStepSeconds = 5.0f;
constexpr float kTutorialStepSeconds = 7.0f;

// Normalises, treating a vector of length 1e-5 or less as no direction at all.
glm::vec3 normalizedOrZero(glm::vec3 v) {
    // The threshold keeps a near-zero vector from being divided by a tiny length, which would
    // return a direction made of rounding noise.
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

}  // namespace

// The lookup happens once: cached_ is set even when no body is found, so a body added after the
// first call is not picked up. Callers must handle nullptr.
sky::RigidBody* AeroplaneController::body() {
    if (!cached_) {
        m_Rigidbody = getComponent<sky::RigidBody>();
        cached_ = true;
    }
    return m_Rigidbody.get();
}

// Saves the body's drag values before any step overwrites them; CalculateDrag() builds every new
// value from these two.
void AeroplaneController::onStart() {
    if (sky::RigidBody* rb = body()) {
        m_OriginalDrag = rb->drag;
        m_OriginalAngularDrag = rb->angularDrag;
    }
    for (const auto& child : object().children())
        for (sky::WheelCollider* w : child->getComponentsInChildren<sky::WheelCollider>(true))
            w->motorTorque = kWheelMotorTorque;
}

// This is the length of the whole velocity, so sideways and falling motion count, unlike in
// ForwardSpeed. Being const it cannot fill the cache through body(), so it looks the component up
// itself while the cache is empty.
float AeroplaneController::airPlaneSpeed() const {
    const sky::RigidBody* rb = m_Rigidbody.get();
    if (!rb) rb = getComponent<sky::RigidBody>();
    return rb ? glm::length(rb->velocity()) : 0.0f;
}

// The ray follows the plane's own down direction, not the world's. Banked 60 degrees, its 4 units
// reach only 4 * cos(60) = 2 units straight down.
const sky::Object* AeroplaneController::objectBelow() const {
    const auto* physics = world().system<sky::PhysicsWorld>();
    if (!physics || !groundRayCaster) return nullptr;
    sky::RaycastHit hit;
    if (!physics->raycast(groundRayCaster->transform().position(), -transform().up(), hit, kProbeLength)) return nullptr;
    return hit.object();
}

// Inside Move() this answers from the stored hit; a call from elsewhere casts a fresh ray. Nothing
// below means false for every tag.
bool AeroplaneController::probe(const char* tag) const {
    const sky::Object* o = stepProbed_ ? stepBelow_ : objectBelow();
    return o && o->compareTag(tag);
}

bool AeroplaneController::isOnrunWay() const { return probe("Ground"); }

bool AeroplaneController::isOnWater() const { return probe("Water"); }

// The order matters: ForwardSpeed feeds drag, alignment, forces and torque, and m_AeroFactor must
// be set before the last two. isOnGround is renewed only after the altitude step, so
// CalculateLinearForces() and CalculateAltitude() see the previous step's value, while the three
// rule checks see the new one.
void AeroplaneController::Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes) {
    ClampInputs(rollInput, pitchInput, yawInput, throttleInput, airBrakes);
    stepBelow_ = objectBelow();
    stepProbed_ = true;
    CalculateRollAndPitchAngles();
    CalculateForwardSpeed();
    ControlThrottle();
    CalculateDrag();
    CaluclateAerodynamicEffect(world().time().fixedDeltaTime);
    CalculateLinearForces();
    CalculateTorque();
    CalculateAltitude();
    isOnGround = isOnrunWay();
    exitButton();
    waterCrash();
    airAndGround();
    // stepBelow_ is a plain pointer that holds good only for this step, so it must not answer
    // probes made after Move() returns.
    stepProbed_ = false;
    // Needs this step's isOnGround. At speed 25 gravity is off in the air but on over the runway;
    // at 15 it is on in both places.
    if (sky::RigidBody* rb = body()) rb->useGravity = ForwardSpeed < kGravityOffSpeed || isOnGround;
}

void AeroplaneController::ClampInputs(float roll, float pitch, float yaw, float throttle, bool airBrakes) {
    RollInput = std::clamp(roll, -1.0f, 1.0f);
    PitchInput = std::clamp(pitch, -1.0f, 1.0f);
    YawInput = std::clamp(yaw, -1.0f, 1.0f);
    ThrottleInput = std::clamp(throttle, -1.0f, 1.0f);
    AirBrakes = airBrakes;
}

// Measures attitude by expressing the level heading and the level right-hand direction in the
// plane's own axes and taking their angles there.
void AeroplaneController::CalculateRollAndPitchAngles() {
    const glm::vec3 nose = transform().forward();
    glm::vec3 flatForward = nose;
    flatForward.y = 0.0f;
    // Nose straight up or down: there is no horizon to measure against, keep the last angles. A
    // flat nose too short to normalise counts as vertical too, or rounding would zero the angles.
    if (glm::dot(flatForward, flatForward) <= 0.0f) return;
    flatForward = normalizedOrZero(flatForward);
    if (flatForward == glm::vec3(0.0f)) return;
    // The flat nose turns round when the nose swings through the vertical. Measured against the
    // new flat nose the plane would read as inverted with its nose on the other side, so a stick
    // held forward would stay at full and loop the plane over. Past the vertical the angles are
    // read on from the side the nose came from instead, until it swings back or the plane is
    // rolled upright. A teleport that turns the plane round moves the nose too far to count.
    if (glm::dot(flatForward, lastFlatForward_) < 0.0f && glm::dot(nose, lastNose_) > kVerticalPassCos)
        pastVertical_ = !pastVertical_;
    // Stored only when the flat nose was usable, so a step spent exactly at the vertical is
    // skipped and the next one is compared with the last good reading.
    lastFlatForward_ = flatForward;
    lastNose_ = nose;
    // With the nose 30 degrees down, the level heading lies above the nose: local (0, 0.5, 0.87),
    // so atan2 gives +30 degrees (0.52 rad).
    const glm::vec3 localForward = transform().inverseTransformDirection(flatForward);
    PitchAngle = std::atan2(localForward.y, localForward.z);
    const glm::vec3 flatRight = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), flatForward);
    const glm::vec3 localRight = transform().inverseTransformDirection(flatRight);
    RollAngle = std::atan2(localRight.y, localRight.x);
    if (!pastVertical_) return;
    if (std::abs(RollAngle) < glm::half_pi<float>()) {
        pastVertical_ = false;  // rolled upright: the plain reading holds again
        return;
    }
    // Shifts both angles by half a turn towards the other sign. A plane pitched 100 degrees down
    // reads as pitch -80 and roll 180 against the new flat nose; this turns them into 100 and 0,
    // so the pitch runs on smoothly through 90.
    PitchAngle -= std::copysign(glm::pi<float>(), PitchAngle);
    RollAngle -= std::copysign(glm::pi<float>(), RollAngle);
}

// Only the part of the velocity along the nose counts, and moving backwards gives 0, which also
// removes the steering torque and the angular drag.
void AeroplaneController::CalculateForwardSpeed() {
    const sky::RigidBody* rb = body();
    const glm::vec3 v = rb ? rb->velocity() : glm::vec3(0.0f);
    ForwardSpeed = std::max(0.0f, transform().inverseTransformDirection(v).z);
}

// Throttle moves by at most m_ThrottleChangeSpeed per call, with no time factor, so its rate
// depends on the physics step. At 0.3, going from 0 to full takes four steps: 0.3, 0.6, 0.9, 1.
// Immobilized, it settles at -0.5, a backward thrust of half the maximum power.
void AeroplaneController::ControlThrottle() {
    if (m_Immobilized) ThrottleInput = -0.5f;
    Throttle = sky::math::moveTowards(Throttle, ThrottleInput, m_ThrottleChangeSpeed);
    EnginePower = Throttle * m_MaxEnginePower;
}

// Starts from the saved values because the results are written back to the body; using rb->drag
// instead would compound every step. At factor 0.001 a speed of 50 adds 0.05, and the air brakes
// multiply the whole sum.
void AeroplaneController::CalculateDrag() {
    sky::RigidBody* rb = body();
    if (!rb) return;
    float d = m_OriginalDrag + glm::length(rb->velocity()) * m_DragIncreaseFactor;
    if (AirBrakes) d *= m_AirBrakesEffect;
    rb->drag = d;
    rb->angularDrag = m_OriginalAngularDrag * ForwardSpeed;
}

// Bends the velocity towards the nose and turns the nose towards the velocity, so the plane goes
// where it points instead of sliding.
void AeroplaneController::CaluclateAerodynamicEffect(float dt) {
    sky::RigidBody* rb = body();
    if (!rb) return;
    const glm::vec3 v = rb->velocity();
    const float speed = glm::length(v);
    if (!(speed > 0.0f)) return;
    const glm::vec3 nose = transform().forward();
    const float along = glm::dot(nose, v / speed);
    // The squared cosine between nose and travel: 1 when aligned, 0.25 at 60 degrees off, 0 when
    // sliding sideways. A motionless body returns earlier and keeps the last value.
    m_AeroFactor = along * along;
    // The share of the correction made this step. ForwardSpeed 50, factor 1, effect 0.02 and dt
    // 0.02 give 0.02, so 2 percent; the clamp prevents overshooting the target velocity.
    const float t = std::clamp(ForwardSpeed * m_AeroFactor * m_AerodynamicEffect * dt, 0.0f, 1.0f);
    const glm::vec3 aligned = v + (nose * ForwardSpeed - v) * t;
    rb->setVelocity(aligned);
    const glm::quat goal = sky::math::lookRotation(aligned, transform().up());
    rb->setRotation(sky::math::slerp(rb->rotation(), goal, m_AerodynamicEffect * dt));
}

void AeroplaneController::CalculateLinearForces() {
    sky::RigidBody* rb = body();
    if (!rb) return;
    const glm::vec3 thrust = EnginePower * speedMulitplier * transform().forward();
    // Velocity crossed with the right wing points up from the flight path; a body at rest gets a
    // zero direction and so no lift.
    const glm::vec3 liftDirection = normalizedOrZero(glm::cross(rb->velocity(), transform().right()));
    float liftInput = 0.0f;
    if (ForwardSpeed >= static_cast<float>(takeOffSpeed) && isOnGround) {
        const JoystickManager* jm = JoystickManager::instance.get();
        if (jm && jm->variableJoyStick) liftInput = -jm->variableJoyStick->vertical();
    }
    // A stick reading of -0.5 on the runway at speed 30 with factor 1 gives a lift of 15. Off the
    // runway liftInput stays 0 and only thrust remains.
    rb->addForce(thrust + liftDirection * (ForwardSpeed * liftInput * m_AeroFactor));
}

// All three torques scale with ForwardSpeed and m_AeroFactor, so the controls do nothing at a
// standstill and weaken in a slide.
void AeroplaneController::CalculateTorque() {
    sky::RigidBody* rb = body();
    if (!rb) return;
    glm::vec3 torque(0.0f);
    // On the runway the nose stays down until the plane is past take-off speed.
    if (!isOnrunWay() || ForwardSpeed > static_cast<float>(takeOffSpeed))
        torque += PitchInput * m_PitchEffect * transform().right();
    torque += YawInput * m_YawEffect * transform().up();
    torque += -RollInput * m_RollEffect * transform().forward();
    rb->addTorque(torque * ForwardSpeed * m_AeroFactor);
}

void AeroplaneController::CalculateAltitude() {
    if (isOnGround) {
        Altitude = 0.0f;
    } else {
        // Starting lower keeps colliders within 10 units below the origin, the plane's own among
        // them, out of the ray's way. The drop is added back: 50 units up, the hit is at 40 and
        // Altitude is 50. With no hit the world height stands in.
        const glm::vec3 origin = transform().position() - glm::vec3(0.0f, kAltitudeRayDrop, 0.0f);
        sky::RaycastHit hit;
        const auto* physics = world().system<sky::PhysicsWorld>();
        if (physics && physics->raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), hit))
            Altitude = hit.distance + kAltitudeRayDrop;
        else
            Altitude = transform().position().y;
    }
    if (MenuScript* ms = MenuScript::instance.get()) ms->jetAltitude = Altitude;
}

// Runs every step, so while the button shows, the player object keeps being moved to the spawn
// point beside the plane, ready for getting out.
void AeroplaneController::exitButton() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (airPlaneSpeed() <= kExitSpeed && isOnGround && gm->isEnteredInPlane && !gm->isSmallLevelsMode) {
        if (gm->EnterExitAeroplaneBtn) gm->EnterExitAeroplaneBtn->setActive(true);
        if (gm->Player && playerSpawnPos)
            gm->Player->transform().setPositionAndRotation(playerSpawnPos->transform().position(),
                                                           playerSpawnPos->transform().rotation());
    } else if (gm->EnterExitAeroplaneBtn) {
        gm->EnterExitAeroplaneBtn->setActive(false);
    }
}

// crashedInWater lets this run once per crash; level5WaterCollision exempts a water contact from
// counting as one. The explosion follows 0.4 s after the splash.
void AeroplaneController::waterCrash() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !isOnWater() || gm->jetDestroyed || gm->crashedInWater || gm->level5WaterCollision) return;
    gm->crashedInWater = true;
    if (gm->splashWater)
        world().instantiate(gm->splashWater, transform().position() - glm::vec3(0.0f, 2.0f, 0.0f),
                            sky::math::fromEuler({-90.0f, 0.0f, 0.0f}), &object());
    gm->LevelGotFailed = true;
    invoke("Delayy", 0.4f);
}

// inAir remembers the flight until touchdown, which is how the first step back on the runway is
// told from ordinary rolling.
void AeroplaneController::airAndGround() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const float takeOff = static_cast<float>(takeOffSpeed);
    if (!isOnGround) {
        gm->inAir = true;
        if (Trails) Trails->setActive(true);
        // The story levels' in-flight cues: the gear failure of the level's row, the tutorial.
        const StoryLevelRules& rules = gm->storyRules();
        // The level5BoolCheck latch starts the warning and the gear failure once per flight, both
        // with the same delay so that they coincide.
        if (gm->isMissionFlight && rules.gearFailure() && !level5BoolCheck) {
            level5BoolCheck = true;
            startSequence(showLevel5Ins(rules.gearFailureSeconds));
            invoke("Level5Check", rules.gearFailureSeconds);
        }
        if (gm->isMissionFlight && rules.tutorial && !FirstLevelInsCheck) {
            FirstLevelInsCheck = true;
            startSequence(showNextIns());
        }
        return;
    }
    if (gm->inAir) {
        // With takeOffSpeed 30, touching down at 35 fails the level and at 25 counts as a landing,
        // unless tyresClosed is set. A failed touchdown leaves inAir set, so this branch can run
        // again on later steps; the jetDestroyed test guards the explosion.
        if ((ForwardSpeed >= takeOff || gm->tyresClosed) && !gm->crashedInWater) {
            gm->LevelGotFailed = true;
            if (!gm->jetDestroyed)
                if (RotateParts* parts = getComponent<RotateParts>()) parts->ExplodeTheJet();
        } else {
            gm->inAir = false;
        }
    }
    if (Trails) Trails->setActive(ForwardSpeed > takeOff);
}

// Back on the ground when the delay ends, the gear is left alone and the latch is cleared, so the
// next take-off starts the countdown again.
void AeroplaneController::Level5Check() {
    if (isOnGround) {
        level5BoolCheck = false;
        return;
    }
    if (GameManager* gm = GameManager::instance.get()) gm->CloseGears();
}

sky::Sequence AeroplaneController::showLevel5Ins(float gearFailureSeconds) {
    co_await sky::waitSeconds(gearFailureSeconds);
    showInstruction("Warning...There is a problem with the landing gear",
                    "<color=red>Warning...</color> There is problem with <color=orange>landing gear</color>");
    co_await sky::waitSeconds(kWaterLandingInsSeconds);
    showInstruction("You have to land on the water", "You have to land on the <color=orange>water</color>");
}

// The steps come 5, 12 and 19 seconds after the start. The instructions are looked up anew each
// time, and a step is skipped if there are none.
sky::Sequence AeroplaneController::showNextIns() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) co_return;
    co_await sky::waitSeconds(kFirstTutorialStepSeconds);
    if (gm->tutorialHand) gm->tutorialHand->setActive(false);
    for (int step = 0; step < 3; ++step) {
        if (step > 0) co_await sky::waitSeconds(kTutorialStepSeconds);
        if (Instructions* ins = levelInstructions(gm->levelNum)) ins->showNextInstruction();
    }
}

void AeroplaneController::Delayy() {
    if (RotateParts* parts = getComponent<RotateParts>()) parts->ExplodeTheJet();
}

void AeroplaneController::describe(sky::Describer& d) {
    d.field("m_MaxEnginePower", m_MaxEnginePower);
    d.field("m_RollEffect", m_RollEffect);
    d.field("m_PitchEffect", m_PitchEffect);
    d.field("m_YawEffect", m_YawEffect);
    d.field("m_AerodynamicEffect", m_AerodynamicEffect);
    d.field("m_AirBrakesEffect", m_AirBrakesEffect);
    d.field("m_ThrottleChangeSpeed", m_ThrottleChangeSpeed);
    d.field("m_DragIncreaseFactor", m_DragIncreaseFactor);
    d.field("takeOffSpeed", takeOffSpeed);
    d.field("speedMulitplier", speedMulitplier);
    SKY_REF(d, groundRayCaster);
    SKY_REF(d, playerSpawnPos);
    SKY_REF(d, Trails);
    SKY_REF(d, engineSmoke);
    SKY_REF(d, blackSmoke);
    d.field("RollInput", RollInput);
    d.field("PitchInput", PitchInput);
    d.field("YawInput", YawInput);
    d.field("ThrottleInput", ThrottleInput);
    d.field("AirBrakes", AirBrakes);
    d.field("Throttle", Throttle);
    d.field("EnginePower", EnginePower);
    d.field("ForwardSpeed", ForwardSpeed);
    d.field("RollAngle", RollAngle);
    d.field("PitchAngle", PitchAngle);
    d.field("Altitude", Altitude);
    d.field("isOnGround", isOnGround);
    d.field("FirstLevelInsCheck", FirstLevelInsCheck);
    d.field("level5BoolCheck", level5BoolCheck);
    d.field("m_OriginalDrag", m_OriginalDrag);
    d.field("m_OriginalAngularDrag", m_OriginalAngularDrag);
    d.field("m_AeroFactor", m_AeroFactor);
    d.field("m_Immobilized", m_Immobilized);
    // Level5Check and Delayy are also the strings passed to invoke() above, so rename them
    // together.
    d.op("Level5Check", &AeroplaneController::Level5Check);
    d.op("Delayy", &AeroplaneController::Delayy);
    d.op("Immobilize", &AeroplaneController::Immobilize);
    d.op("Reset", &AeroplaneController::Reset);
}
