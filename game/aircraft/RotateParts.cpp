/*
 * Drives three largely separate things on a plane. The gear methods play one of two animator
 * states, and the TyresClosed() and TyresOpened() ops pass the outcome to GameManager. onFrame()
 * reads the joystick and turns each control-surface group in small steps, with one counter per
 * group remembering how far it has gone. ExplodeTheJet() is the one-way crash path: it shuts down
 * the flying components before breakModel() turns the model's children into loose bodies, and ends
 * by scheduling the failure report.
 */
#include "game/aircraft/RotateParts.h"

#include <cstdint>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/ui/joystick.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/AeroplaneUserControl4Axis.h"
#include "game/aircraft/JoystickManager.h"
#include "game/aircraft/PlaneParts.h"
#include "game/aircraft/PropellerManager.h"
#include "game/cameras/CameraMultiTarget.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"

namespace {
constexpr const char* kOpening = "TyresOpening";
constexpr const char* kClosing = "TyresClosing";
}  // namespace

// ---- gear -------------------------------------------------------------------------------------

void RotateParts::onActivate() {
    // Played at five times the normal speed, so a plane that has just become active has its gear
    // out quickly.
    if (canTyersFold) ChangeTyresState(5.0f, kOpening);
}

void RotateParts::OpenCloseTyres() {
    if (!canTyersFold) return;
    const bool wasOpen = open;
    // open records the position asked for, not the one reached, so a second press half-way
    // reverses the movement.
    open = !open;
    ChangeTyresState(1.0f, wasOpen ? kClosing : kOpening);
}

void RotateParts::CloseTyres() { ChangeTyresState(1.0f, kClosing); }

void RotateParts::ChangeTyresState(float speed, const std::string& name) {
    auto* animator = getComponent<sky::Animator>();
    if (!animator) return;
    animator->speed = speed;
    // The two states are treated as mirror images: closing caught at 0.3 goes on as opening from
    // 0.7. From any other state the new one starts at its beginning.
    const std::string_view current = animator->currentStateName(0);
    if (current == kOpening || current == kClosing)
        animator->play(name, 0, 1.0f - animator->normalizedTime(0));
    else
        animator->play(name, 0, 0.0f);
}

// OpenCloseTyres() only starts the animation; it is this op and TyresOpened() that update
// GameManager's flag.
void RotateParts::TyresClosed() {
    if (GameManager* gm = GameManager::instance.get()) gm->tyresClosed = true;
}

void RotateParts::TyresOpened() {
    if (GameManager* gm = GameManager::instance.get()) gm->tyresClosed = false;
}

// ---- control surfaces -------------------------------------------------------------------------

void RotateParts::stepGroup(const std::vector<sky::Ref<sky::Object>>& parts, float axis, int& counter,
                            float& rotationVal, glm::vec3 down, glm::vec3 up) {
    // counter is the total of steps over the whole group, so its target is a * n. With two parts
    // and axis 0.5, a is 17.5 and the target 35: the counter gains 2 a frame and arrives in the
    // 18th frame, leaving the parts 18 and 17 steps up.
    const float n = static_cast<float>(parts.size());
    for (const auto& part : parts) {
        const float a = axis * kStepsPerAxis;
        rotationVal = a;
        // The counter falls only with the stick at or below zero and rises only at or above it. A
        // centred stick passes both sign tests, so a group returns to zero from either side.
        if (a <= 0.0f && a * n < static_cast<float>(counter)) {
            --counter;
            if (part) part->transform().rotate(down, sky::Space::Self);
        }
        if (rotationVal >= 0.0f && rotationVal * n > static_cast<float>(counter)) {
            ++counter;
            if (part) part->transform().rotate(up, sky::Space::Self);
        }
    }
}

void RotateParts::onFrame() {
    if (!shouldRotate) return;
    const JoystickManager* jm = JoystickManager::instance.get();
    const sky::Joystick* stick = jm ? jm->variableJoyStick.get() : nullptr;
    // With no joystick both axes read 0, and the surfaces step back to their centre.
    const float v = stick ? stick->vertical() : 0.0f;
    const float h = stick ? stick->horizontal() : 0.0f;
    stepGroup(verticalRotatingParts, v, ietrationsVertical, rotationVal, negativeAngle, postiveAngle);
    // The left and right groups get the same axis with the two angles swapped, so one stick
    // movement turns them by opposite settings. rotationVal is shared by all the calls but written
    // before it is read; only the counters carry over between frames.
    stepGroup(leftSideVerticalRotatingParts, h, iterationsLeft, rotationVal, postiveAngle, negativeAngle);
    stepGroup(rightSideVerticalRotatingParts, h, iterationsRight, rotationVal, negativeAngle, postiveAngle);
    stepGroup(horizontalRotatingParts, h, iterationsHorizontal, rotationVal, positiveHorizontalAngle,
              negativeHorizontalAngle);
}

// ---- crash ------------------------------------------------------------------------------------

void RotateParts::jetExplode() {
    // Does nothing in the air; ExplodeTheJet() itself has no such condition.
    const auto* ac = getComponent<AeroplaneController>();
    if (ac && ac->isOnGround) ExplodeTheJet();
}

void RotateParts::throwPilot() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const int i = gm->charIndex;
    // An index outside the list or an empty slot skips only the ragdoll; the camera is released
    // either way.
    if (i >= 0 && i < static_cast<int>(gm->characterRagdolls.size()) && gm->characterRagdolls[i]) {
        sky::Object& ragdoll =
            world().instantiate(gm->characterRagdolls[i], transform().position(), glm::quat(1, 0, 0, 0));
        ragdoll.addComponent<sky::CapsuleCollider>();
        auto& body = ragdoll.addComponent<sky::RigidBody>();
        body.addForce(glm::vec3(0.0f, 0.0f, ragDollExplosionForce), sky::ForceMode::Impulse);
    }
    // The framing camera holds its last view of the wreck.
    if (gm->orbitFraming) gm->orbitFraming->_targets = nullptr;
}

void RotateParts::breakModel() {
    const PlaneParts* plane = getComponent<PlaneParts>();
    if (!plane || !plane->model) return;
    std::uint32_t n = 0;
    for (const auto& piece : plane->model->children()) {
        // A fixed scatter by the piece's place in the model, weighted toward the charred end.
        const float ash = static_cast<float>(((++n * 2654435761u) >> 8) & 0xffffu) / 65535.0f;
        // The first piece gets 14201 / 65535, about 0.22; squared, that puts it roughly 5% of the
        // way from burntColor to burntAshColor.
        const glm::vec4 burnt = glm::mix(burntColor, burntAshColor, ash * ash);
        // The debris collides as the hull of what it shows.
        std::vector<glm::vec3> hull;
        if (const auto* mr = piece->getComponent<sky::MeshRenderer>(); mr && mr->mesh)
            for (const sky::Vertex& v : mr->mesh->vertices()) hull.push_back(v.position);
        piece->addComponent<sky::MeshCollider>(std::move(hull), std::vector<std::uint32_t>{}, true);
        auto& body = piece->addComponent<sky::RigidBody>();
        // Matched by name, case included, so renaming a piece in content changes how it flies. The
        // mass is set before the push because an impulse changes speed by impulse over mass: 200
        // on a mass of 20 gives 10 units/s.
        if (piece->name.find("Body") != std::string::npos) {
            body.mass = kBodyDebrisMass;
            body.addForce(glm::vec3(0.0f, jetExplosionForce, 0.0f), sky::ForceMode::Impulse);
        }
        // The piece and what hangs from it (control surfaces, gear legs) burn alike.
        for (sky::Renderer* r : piece->getComponentsInChildren<sky::Renderer>(true)) {
            for (sky::Material* m : r->materials()) {
                m->setFloat("_Metallic", 0.0f);
                m->setFloat("_Glossiness", burntGlossiness);
                m->color = burnt;
            }
        }
    }
}

void RotateParts::ExplodeTheJet() {
    // Further calls stop here, so the ragdoll, the debris and the failure report come once per
    // crash.
    if (jetExploded) return;
    GameManager* gm = GameManager::instance.get();
    if (gm) gm->LevelGotFailed = true;
    jetExploded = true;

    // The intact boxes go before breakModel() gives the pieces colliders of their own, which would
    // otherwise overlap them.
    if (const PlaneParts* parts = getComponent<PlaneParts>(); parts && parts->colliders) parts->colliders->setActive(false);
    throwPilot();
    if (gm && gm->jetExplosion)
        world().instantiate(gm->jetExplosion, transform().position() + glm::vec3(0.0f, 5.0f, 0.0f),
                            glm::quat(1, 0, 0, 0));

    // Disabled, not removed: the controller is looked up again below for its engineSmoke.
    if (auto* ac = getComponent<AeroplaneController>()) ac->setEnabled(false);
    if (auto* uc = getComponent<AeroplaneUserControl4Axis>()) uc->setEnabled(false);
    // The engine stops with the wreck: left running it would free the body from its kinematic
    // hold and light the engine smoke again every frame.
    if (auto* engine = getComponent<PropellerManager>()) engine->setEnabled(false);
    if (auto* audio = getComponent<sky::AudioSource>()) audio->stop();
    // The plane's own object stays behind as a fixed root, while the pieces move on the bodies
    // that breakModel() adds to them.
    if (auto* rb = getComponent<sky::RigidBody>()) {
        rb->setVelocity(glm::vec3(0.0f));
        rb->useGravity = false;
        rb->isKinematic = true;
    }

    breakModel();

    if (auto* ac = getComponent<AeroplaneController>(); ac && ac->engineSmoke) ac->engineSmoke->setActive(false);
    if (gm) gm->jetDestroyed = true;
    if (MenuScript* ms = MenuScript::instance.get(); ms && ms->controlTower) ms->controlTower->setActive(false);

    // The string is the name under which describe() registers the method, so the two must be
    // renamed together. LevelGotFailed is already true during the wait.
    invoke("delayForLevelFailed", kFailDelay);

    if (const PlaneParts* parts = getComponent<PlaneParts>(); parts && parts->lights) parts->lights->setActive(false);
}

void RotateParts::delayForLevelFailed() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // crashedInWater is read when the report is made, so a flag set during the wait still selects
    // the water message.
    gm->LevelFailed(gm->crashedInWater ? "Your Plane Has Crashed in Water" : "Your Plane Has Crashed");
}

// The step counters are registered along with the settings; a group that starts with a nonzero
// counter is stepped back toward zero while the stick is centred.
void RotateParts::describe(sky::Describer& d) {
    SKY_REF(d, verticalRotatingParts);
    SKY_REF(d, leftSideVerticalRotatingParts);
    SKY_REF(d, rightSideVerticalRotatingParts);
    SKY_REF(d, horizontalRotatingParts);
    d.field("postiveAngle", postiveAngle);
    d.field("burntColor", burntColor);
    d.field("burntGlossiness", burntGlossiness);
    d.field("burntAshColor", burntAshColor);
    d.field("negativeAngle", negativeAngle);
    d.field("positiveHorizontalAngle", positiveHorizontalAngle);
    d.field("negativeHorizontalAngle", negativeHorizontalAngle);
    d.field("shouldRotate", shouldRotate);
    d.field("ietrationsVertical", ietrationsVertical);
    d.field("iterationsLeft", iterationsLeft);
    d.field("iterationsRight", iterationsRight);
    d.field("iterationsHorizontal", iterationsHorizontal);
    d.field("rotationVal", rotationVal);
    d.field("canTyersFold", canTyersFold);
    d.field("open", open);
    d.field("ragDollExplosionForce", ragDollExplosionForce);
    d.field("jetExplosionForce", jetExplosionForce);
    d.field("jetExploded", jetExploded);
    d.op("OpenCloseTyres", &RotateParts::OpenCloseTyres);
    d.op("CloseTyres", &RotateParts::CloseTyres);
    d.op("TyresClosed", &RotateParts::TyresClosed);
    d.op("TyresOpened", &RotateParts::TyresOpened);
    d.op("ExplodeTheJet", &RotateParts::ExplodeTheJet);
    d.op("jetExplode", &RotateParts::jetExplode);
    d.op("delayForLevelFailed", &RotateParts::delayForLevelFailed);
}
