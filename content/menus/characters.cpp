/*
 * Assembles a pilot from boxes and blobs as a small tree of named joints, and builds the animation
 * controller that moves it. The two halves meet only through strings: a clip's track names must
 * equal the child names given when the model is built. Each limb's mesh hangs down from its own
 * origin, so rotating the object swings the limb about its joint. Figures differ in their table
 * row's colours and share one controller.
 */
#include "content/menus/characters.h"

#include <memory>

#include "content/menus/character_table.h"
#include "content/meshes/shared_mesh.h"
#include "content/planes/plane_shapes.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace content {

namespace {

using shapes::blob;
using shapes::box;

constexpr glm::vec4 kSkin{0.95f, 0.78f, 0.62f, 1.0f};
constexpr glm::vec4 kBoots{0.12f, 0.1f, 0.09f, 1.0f};
constexpr glm::vec4 kBelt{0.85f, 0.7f, 0.2f, 1.0f};

// A null mesh leaves a bare joint without a renderer.
sky::Object& part(sky::World& world, sky::Object& parent, const std::string& name, glm::vec3 at, sky::MeshPtr mesh,
                  const sky::MaterialPtr& mat) {
    sky::Object& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    if (mesh) o.addComponent<sky::MeshRenderer>(std::move(mesh), mat);
    return o;
}

// An arm hanging from its shoulder: upper arm, elbow joint with the forearm, hand at the end.
void arm(sky::World& world, sky::Object& model, const std::string& side, float x, glm::vec4 suit, glm::vec4 skin,
         const sky::MaterialPtr& mat) {
    // Default arguments are lost when a function is called through a pointer, so the zero rotation
    // is spelled out for box.
    constexpr glm::vec3 kStraight{0.0f};
    sky::Object& shoulder =
        part(world, model, "Shoulder" + side, {x, 1.46f, 0.0f},
             sharedMesh(&box, "UpperArm", glm::vec3(0.12f, 0.32f, 0.13f), glm::vec3(0, -0.16f, 0), suit, kStraight), mat);
    // The upper arm is 0.32 long and centred at -0.16, so it ends at -0.32, exactly where the
    // elbow sits.
    sky::Object& elbow =
        part(world, shoulder, "Elbow", {0.0f, -0.32f, 0.0f},
             sharedMesh(&box, "Forearm", glm::vec3(0.11f, 0.27f, 0.12f), glm::vec3(0, -0.14f, 0), suit, kStraight), mat);
    part(world, elbow, "Hand", {0.0f, -0.3f, 0.0f}, sharedMesh(&blob, "Hand", glm::vec3(0.06f), glm::vec3(0.0f), skin), mat);
}

// The trunk and head of the character in `row` of the table, feet at y = 0.
sky::MeshPtr characterBody(std::size_t r) {
    const CharacterRow& row = kCharacters[r];
    return shapes::weld(row.name, {
        box("Torso", {0.46f, 0.62f, 0.26f}, {0, 1.2f, 0}, row.suit),
        box("Belt", {0.48f, 0.07f, 0.28f}, {0, 0.93f, 0}, kBelt),
        box("Badge", {0.1f, 0.08f, 0.02f}, {0.12f, 1.35f, 0.135f}, kBelt),
        blob("Head", {0.13f, 0.15f, 0.14f}, {0, 1.65f, 0}, kSkin),
        blob("Hair", {0.14f, 0.08f, 0.15f}, {0, 1.75f, -0.02f}, row.hair),
    });
}

// A leg with its boot, hanging from the hip.
sky::MeshPtr characterLeg(glm::vec4 suit) {
    // The sole lies at -0.84 - 0.06 = -0.9, so a hip at height 0.9 puts it on the ground.
    return shapes::weld("Leg", {box("Leg", {0.16f, 0.8f, 0.18f}, {0, -0.4f, 0}, suit),
                                box("Boot", {0.18f, 0.12f, 0.28f}, {0, -0.84f, 0.04f}, kBoots)});
}

// Five keys a quarter cycle apart sample a sine wave, the last equal to the first so the loop
// closes without a jump. At k = 1 (0.225 s of 0.9) LegL is at 28 degrees and LegR at -28, while
// each arm swings against the leg on its own side.
sky::AnimationClipPtr walkClip(const std::string& name) {
    const PilotMoves& m = kPilotMoves;
    auto c = std::make_shared<sky::AnimationClip>();
    c->name = name;
    c->length = m.walkCycle;
    c->loop = true;
    const float t[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    const float s[5] = {0.0f, 1.0f, 0.0f, -1.0f, 0.0f};
    for (int k = 0; k < 5; ++k) {
        const float at = t[k] * m.walkCycle;
        c->track("LegL").rotation(at, {s[k] * m.legSwing, 0, 0});
        c->track("LegR").rotation(at, {-s[k] * m.legSwing, 0, 0});
        c->track("ShoulderL").rotation(at, {-s[k] * m.armSwing, 0, 0});
        c->track("ShoulderR").rotation(at, {s[k] * m.armSwing, 0, 0});
        // Odd keys are the two moments of widest stride, so the body rises twice per cycle.
        c->track("Body").position(at, {0, (k % 2 ? 0.03f : 0.0f), 0});
    }
    return c;
}

sky::AnimationClipPtr idleClip() {
    auto c = std::make_shared<sky::AnimationClip>();
    c->name = "Idle";
    c->length = 3.0f;
    c->loop = true;
    c->track("Body").position(0.0f, {0, 0, 0}).position(1.5f, {0, 0.012f, 0}).position(3.0f, {0, 0, 0});
    // One zero key per leg makes straight legs part of the idle pose; the arms have no track here.
    c->track("LegL").rotation(0.0f, {0, 0, 0});
    c->track("LegR").rotation(0.0f, {0, 0, 0});
    return c;
}

// A sit-down (or stand-up when `reverse`) over the clip's first 60 %, then held.
void sitTracks(sky::AnimationClip& c, bool reverse) {
    const PilotMoves& m = kPilotMoves;
    const float a = reverse ? m.seatedLegs : 0.0f, b = reverse ? 0.0f : m.seatedLegs;
    const float da = reverse ? m.seatedDrop : 0.0f, db = reverse ? 0.0f : m.seatedDrop;
    // Both times scale with the clip, so its length must be set before this call. For the 2.6 s
    // entry the legs wait until 0.39 s and reach the seated angle at 1.56 s.
    const float t0 = c.length * 0.15f, t1 = c.length * 0.6f;
    for (const char* leg : {"LegL", "LegR"}) c.track(leg).rotation(0.0f, {a, 0, 0}).rotation(t0, {a, 0, 0}).rotation(t1, {b, 0, 0});
    c.track("Body").position(0.0f, {0, da, 0}).position(t0, {0, da, 0}).position(t1, {0, db, 0});
    for (const char* arm : {"ShoulderL", "ShoulderR"}) c.track(arm).rotation(0.0f, {0, 0, 0});
}

}  // namespace

// The controller is built on the first call and every later call returns the same one; the
// static's initialisation is thread-safe.
sky::AnimatorControllerPtr pilotAnimations() {
    static const sky::AnimatorControllerPtr shared = [] {
        const PilotMoves& m = kPilotMoves;
        auto ctl = std::make_shared<sky::AnimatorController>();
        ctl->boolParameter("Walking");
        sky::AnimatorLayer& base = ctl->layer("Base");
        base.state("Idle", idleClip());
        base.state("Walking", walkClip("Walking"));
        base.transition("Idle", "Walking", "Walking", true);
        base.transition("Walking", "Idle", "Walking", false);

        sky::AnimatorLayer& car = ctl->layer("Car");
        car.state("Empty");
        car.state("Walk", walkClip("Walk"));
        auto enter = std::make_shared<sky::AnimationClip>();
        enter->name = "mixamoEnter";
        enter->length = m.enterLength;
        sitTracks(*enter, false);
        // Event times are fractions of the clip: 0.3 of 2.6 s slides the pilot at 0.78 s, while
        // the legs are still folding.
        enter->event(m.enterOpenDoor, "OpenCarDoor")
            .event(m.enterSlide, "rotateAndTranslatePlayer")
            .event(m.enterCloseDoor, "CloseCarDoor")
            .event(m.enterDrive, "ActivateIK");
        car.state("mixamoEnter", enter);
        auto seated = std::make_shared<sky::AnimationClip>();
        seated->name = "Seated";
        seated->loop = true;
        // Holds the same values that the entry clip ends on and the exit clip starts from, so the
        // pose doesn't jump at either change.
        for (const char* leg : {"LegL", "LegR"}) seated->track(leg).rotation(0.0f, {m.seatedLegs, 0, 0});
        seated->track("Body").position(0.0f, {0, m.seatedDrop, 0});
        car.state("Seated", seated);
        auto exit = std::make_shared<sky::AnimationClip>();
        exit->name = "ExitFromCar";
        exit->length = m.exitLength;
        sitTracks(*exit, true);
        exit->event(m.exitOpenDoor, "OpenCarDoor").event(m.exitSlide, "rotateAndTranslatePlayer2").event(m.exitCloseDoor, "CloseCarDoor");
        car.state("ExitFromCar", exit);
        // Only the two moves out of finished clips are automatic. No transition is added here into
        // Walk, mixamoEnter or ExitFromCar, so whoever drives the layer has to start those states.
        car.transition("mixamoEnter", "Seated").hasExitTime = true;
        car.transition("ExitFromCar", "Empty").hasExitTime = true;
        return sky::AnimatorControllerPtr(ctl);
    }();
    return shared;
}

sky::Object& buildCharacterModel(sky::World& world, int index, sky::Object* parent) {
    // The remainder keeps any index inside the table: with three rows, 3 gives row 0 and 4 gives
    // row 1.
    const std::size_t r = static_cast<std::size_t>(index) % kCharacters.size();
    const CharacterRow& row = kCharacters[r];
    // One material per figure, shared by its parts; the colours are passed to the meshes instead.
    const auto mat = std::make_shared<sky::Material>("Pilot");
    // Feet at y = 0; about 1.75 m tall.
    sky::Object& o = world.createObject(row.name, parent);
    part(world, o, "Body", glm::vec3(0.0f), sharedMesh(&characterBody, r), mat);
    for (float x : {-0.12f, 0.12f})
        part(world, o, x < 0 ? "LegL" : "LegR", {x, 0.9f, 0.0f}, sharedMesh(&characterLeg, row.suit), mat);
    arm(world, o, "L", -0.3f, row.suit, kSkin, mat);
    arm(world, o, "R", 0.3f, row.suit, kSkin, mat);
    o.addComponent<sky::Animator>(pilotAnimations());
    return o;
}

}  // namespace content
