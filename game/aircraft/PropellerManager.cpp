/*
 * Runs a plane's engine as a small state machine around speed, the propeller's turn per frame. The
 * button handlers pick a direction through startRotation and endRotation; onFrame() then steps
 * speed, turns the propellers and, from kRunningSpeed up, applies everything that goes with a
 * running engine. GameManager's engineStrted holds the on/off state, and the rigid body's
 * isKinematic flag is what keeps a parked plane still. startRotation is tested before endRotation,
 * so it wins when both are set.
 */
#include "game/aircraft/PropellerManager.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/JoystickManager.h"
#include "game/characters/Instructions.h"
#include "game/gameplay/GameManager.h"

namespace {
const sky::Color kEngineOn{0.0f, 1.0f, 0.0f, 1.0f};
const sky::Color kEngineOff{1.0f, 0.0f, 0.0f, 1.0f};
// The tutorial's stick hint: no sooner than this after the throttle hint, and once the plane rolls
// at this fraction of its take-off speed.
constexpr float kStickHintAfterSeconds = 3.0f;
constexpr float kStickHintSpeedFraction = 0.7f;

// Without the registry or the slider the throttle reads as 0, which the callers treat as closed.
float throttleValue() {
    const JoystickManager* jm = JoystickManager::instance.get();
    return jm && jm->throttleSlider ? jm->throttleSlider->value() : 0.0f;
}
}  // namespace

// With isPropellerChild set, the renderer sits on the first child of the listed object. A null
// object or one with no child gives nullptr, so callers test the result.
sky::Renderer* PropellerManager::rendererOf(sky::Object* o) const {
    if (!o) return nullptr;
    if (isPropellerChild) o = o->childCount() > 0 ? o->child(0) : nullptr;
    return o ? o->getComponent<sky::Renderer>() : nullptr;
}

// Pairs the two lists by index and tolerates a shorter blur list. Renderers are switched rather
// than objects, because the disc is a child of its propeller and has to keep turning with it.
void PropellerManager::showBlur(bool blur) {
    for (std::size_t i = 0; i < propellerNormal.size(); ++i) {
        if (i < propellerBlur.size())
            if (sky::Renderer* r = rendererOf(propellerBlur[i].get())) r->setEnabled(blur);
        if (sky::Renderer* r = rendererOf(propellerNormal[i].get())) r->setEnabled(!blur);
    }
}

// The turn is not scaled by frame time: at speed 30 the propeller turns 30 degrees each frame,
// whatever the frame rate.
void PropellerManager::turnPropellers() {
    for (const auto& p : propellerNormal)
        if (p) p->transform().rotate(glm::vec3(0.0f, 1.0f, 0.0f), static_cast<float>(speed), sky::Space::Self);
}

void PropellerManager::setEngineSmoke(bool on) {
    if (auto* ac = getComponent<AeroplaneController>(); ac && ac->engineSmoke) ac->engineSmoke->setActive(on);
}

// Speed in any direction, falling included; a plane with no rigid body counts as standing still.
float PropellerManager::planeSpeed() const {
    const auto* rb = getComponent<sky::RigidBody>();
    return rb ? glm::length(rb->velocity()) : 0.0f;
}

void PropellerManager::onStart() {
    // The blurred disc rides on its propeller and stays hidden until the engine runs.
    for (std::size_t i = 0; i < propellerNormal.size() && i < propellerBlur.size(); ++i) {
        if (!propellerBlur[i] || !propellerNormal[i]) continue;
        propellerBlur[i]->setParent(propellerNormal[i].get());
        if (sky::Renderer* r = rendererOf(propellerBlur[i].get())) r->setEnabled(false);
    }
}

// Each activation starts from a propeller at rest, replacing whatever speed was set before.
void PropellerManager::onActivate() {
    speed = 0;
    startSequence(becomeActiveJet());
}

sky::Sequence PropellerManager::becomeActiveJet() {
    co_await sky::waitSeconds(0.2f);
    if (GameManager* gm = GameManager::instance.get()) gm->activeJet = &object();
}

void PropellerManager::onFrame() {
    GameManager* gm = GameManager::instance.get();
    auto* rb = getComponent<sky::RigidBody>();
    // delay stops growing once it reaches half a second, so after a quiet spell the first step
    // comes at once and the following ones half a second apart.
    if (delay < kStepSeconds) delay += world().time().deltaTime;

    // A plane whose engine is off and that has (nearly) stopped is parked.
    if (delay >= kStepSeconds && gm && !gm->engineStrted && planeSpeed() < kParkSpeed) {
        // A plane on the ground also loses its rotation about the local x axis; the other two
        // angles stay.
        if (auto* ac = getComponent<AeroplaneController>(); ac && ac->isOnGround) {
            glm::vec3 e = transform().localEulerAngles();
            e.x = 0.0f;
            transform().setLocalEulerAngles(e);
        }
        if (rb) rb->isKinematic = true;
    }

    if (startRotation) {
        // From 0, a first step taken at once gives 5, 30 is reached about 2.5 s later, and one
        // more step to 35 ends the climb, because 30 still passes the test.
        if (delay >= kStepSeconds && speed <= kRunningSpeed) {
            speed += kSpeedStep;
            delay = 0.0f;
        }
        turnPropellers();
        // Runs every frame while the engine is on, so these settings are applied again and again;
        // level1InsCheck keeps the tutorial hints to a single time.
        if (speed >= kRunningSpeed) {
            showBlur(true);
            if (gm) {
                gm->engineStrted = true;
                if (gm->holdForImg) gm->holdForImg->setActive(false);
                if (gm->engImg) gm->engImg->color = kEngineOn;
            }
            setEngineSmoke(true);
            if (gm && gm->storyRules().tutorial && gm->isMissionFlight && !level1InsCheck) {
                level1InsCheck = true;
                if (Instructions* ins = levelInstructions(gm->levelNum)) ins->showNextInstruction();
                if (gm->tutorialHand)
                    if (auto* hand = gm->tutorialHand->getComponent<sky::Animator>()) hand->play("handThrottle");
                startSequence(stickHintWhenRolling());
            }
            // An open throttle frees the body; a closed one holds it only once the plane is slow.
            // In between, say throttle 0 at speed 12, the flag is left alone and the plane rolls
            // on.
            if (rb) {
                if (throttleValue() >= kOpenThrottle) {
                    rb->isKinematic = false;
                    rb->wakeUp();
                } else if (planeSpeed() <= kParkSpeed) {
                    rb->isKinematic = true;
                    rb->wakeUp();
                }
            }
        }
    } else if (endRotation) {
        if (delay >= kStepSeconds && speed >= 1) {
            // Never goes below zero: a stop from 29 runs 24, 19, 14, 9, 4, and then max(4, 5) - 5
            // gives 0.
            speed = std::max(speed, kSpeedStep) - kSpeedStep;
            delay = 0.0f;
        }
        turnPropellers();
    }

    if (auto* audio = getComponent<sky::AudioSource>())
        audio->volume = static_cast<float>(speed) / static_cast<float>(kRunningSpeed);
}

void PropellerManager::OnEngineStartPointerDown() {
    GameManager* gm = GameManager::instance.get();
    if (speed >= kRunningSpeed) {
        // One below running speed, so that the release that follows takes the stop branch of
        // OnEngineStartPointerUp() instead of confirming a running engine.
        speed = kRunningSpeed - 1;
        if (gm) gm->engineStrted = false;
        startRotation = false;
        endRotation = true;
        setEngineSmoke(false);
        if (gm && gm->engImg) gm->engImg->color = kEngineOff;
    } else {
        startRotation = true;
        endRotation = false;
        speed = 0;
    }
}

void PropellerManager::OnEngineStartPointerUp() {
    GameManager* gm = GameManager::instance.get();
    auto* rb = getComponent<sky::RigidBody>();
    if (speed >= kRunningSpeed) {
        showBlur(true);
        if (gm) {
            gm->engineStrted = true;
            if (gm->engImg) gm->engImg->color = kEngineOn;
        }
        setEngineSmoke(true);
        if (rb) {
            if (throttleValue() > kOpenThrottle) rb->isKinematic = false;
            else if (planeSpeed() < kParkSpeed) rb->isKinematic = true;
            rb->wakeUp();
        }
    } else {
        // Reached by a release before the spin-up is done and by the release after a stopping
        // press. A plane still moving at kParkSpeed or more keeps its body as it is, and onFrame()
        // parks it once it has slowed down.
        if (gm) {
            gm->engineStrted = false;
            if (gm->engImg) gm->engImg->color = kEngineOff;
        }
        startRotation = false;
        endRotation = true;
        setEngineSmoke(false);
        if (rb && planeSpeed() < kParkSpeed) rb->isKinematic = true;
        showBlur(false);
    }
}

// 35 is past the limit of the spin-up steps, so onFrame() adds nothing and goes straight to its
// running block.
void PropellerManager::StartPlaneExternally() {
    speed = 35;
    startRotation = true;
}

void PropellerManager::showNextIns() {
    if (const GameManager* gm = GameManager::instance.get())
        if (Instructions* ins = levelInstructions(gm->levelNum)) ins->showNextInstruction();
}

// "Pull the stick back" means nothing at a standstill: it follows the throttle hint once the
// plane is rolling near its take-off speed (or has left the ground), and not before the first
// hint has been up a while.
sky::Sequence PropellerManager::stickHintWhenRolling() {
    co_await sky::waitSeconds(kStickHintAfterSeconds);
    // Checked once a frame: with a takeOffSpeed of 50 the hint comes at a forward speed of 35. A
    // missing controller ends the wait too, so the hint is still shown.
    while (true) {
        const auto* ac = getComponent<AeroplaneController>();
        if (!ac || !ac->isOnGround || ac->ForwardSpeed >= kStickHintSpeedFraction * float(ac->takeOffSpeed)) break;
        co_await sky::nextFrame();
    }
    showNextIns();
}

void PropellerManager::describe(sky::Describer& d) {
    SKY_REF(d, propellerNormal);
    SKY_REF(d, propellerBlur);
    d.field("isPropellerChild", isPropellerChild);
    d.field("speed", speed);
    d.field("startRotation", startRotation);
    d.field("endRotation", endRotation);
    d.field("delay", delay);
    d.field("level1InsCheck", level1InsCheck);
    d.op("OnEngineStartPointerDown", &PropellerManager::OnEngineStartPointerDown);
    d.op("OnEngineStartPointerUp", &PropellerManager::OnEngineStartPointerUp);
    d.op("StartPlaneExternally", &PropellerManager::StartPlaneExternally);
    d.op("showNextIns", &PropellerManager::showNextIns);
}
