/*
 * Builds blocky pilot figures from rows of kCharacters and the animations that move them.
 * buildCharacterModel picks a row, hangs a welded body, two legs and two jointed arms under one
 * root, and gives that root an Animator. The controller comes from pilotAnimations, which builds
 * it once and shares it between all models. Clips address the parts by object name ("Body",
 * "LegL", "ShoulderR" and so on), so the names used while building and those in the tracks must
 * stay the same. Each limb's mesh has its origin at the joint, so rotating the object swings the
 * limb from there.
 */
#include "content/menus/characters.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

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

constexpr glm::vec4 kBoots{0.12f, 0.1f, 0.09f, 1.0f};
constexpr glm::vec4 kBelt{0.22f, 0.16f, 0.1f, 1.0f};
constexpr glm::vec4 kEyes{0.1f, 0.08f, 0.07f, 1.0f};
constexpr glm::vec4 kLips{0.7f, 0.38f, 0.36f, 1.0f};
constexpr glm::vec4 kShirt{0.95f, 0.96f, 0.98f, 1.0f};
constexpr glm::vec4 kTie{0.55f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec4 kFleece{0.88f, 0.82f, 0.68f, 1.0f};
constexpr glm::vec4 kGoggles{0.45f, 0.72f, 0.85f, 1.0f};
// Face, hair and hats are all placed from this height, so they move with the head; the neck and
// collar have heights of their own.
constexpr float kHeadY = 1.65f;  // the head's centre over the feet

// Scales the colour and leaves alpha alone; a `k` below 1 darkens.
glm::vec4 shade(glm::vec4 c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

sky::Object& part(sky::World& world, sky::Object& parent, const std::string& name, glm::vec3 at, sky::MeshPtr mesh,
                  const sky::MaterialPtr& mat) {
    sky::Object& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    // Without a mesh the object is still created and placed, as a bare joint that can carry
    // children.
    if (mesh) o.addComponent<sky::MeshRenderer>(std::move(mesh), mat);
    return o;
}

// The forearm of character `r`: its sleeve (or, rolled up, bare skin with the roll at the elbow)
// and the cuff at the wrist.
sky::MeshPtr characterForearm(std::size_t r) {
    const CharacterRow& row = kCharacters[r];
    const float k = row.build.limb;
    // The origin is the elbow and the arm hangs down -y: 0.27 long and centred at -0.14, the
    // uniform's sleeve runs from -0.005 to -0.275.
    const glm::vec3 size{0.11f * k, 0.27f, 0.12f * k};
    switch (row.outfit) {
    case Outfit::UniformJacket:  // braid round the cuff
        // The band's size is the sleeve's plus an offset: 0.27 - 0.235 leaves a braid 0.035 high,
        // while the 0.012 added to x and z makes it stand out from the cloth. The cuff and the
        // roll below are made the same way.
        return shapes::weld("Forearm", {box("Sleeve", size, {0, -0.14f, 0}, row.outfitColor),
                                        box("Braid", size + glm::vec3(0.012f, -0.235f, 0.012f), {0, -0.22f, 0}, row.trim)});
    case Outfit::BomberJacket:  // a knitted cuff
        return shapes::weld("Forearm", {box("Sleeve", size, {0, -0.13f, 0}, row.outfitColor),
                                        box("Cuff", size + glm::vec3(0.005f, -0.22f, 0.005f), {0, -0.25f, 0}, shade(row.outfitColor, 0.55f))});
    case Outfit::FieldVest:  // shirt sleeves rolled to the elbow
        return shapes::weld("Forearm", {box("Arm", size - glm::vec3(0.015f, 0.0f, 0.015f), {0, -0.14f, 0}, row.skin),
                                        box("Roll", size + glm::vec3(0.015f, -0.21f, 0.015f), {0, -0.03f, 0}, row.suit)});
    }
    // Reached only by an outfit without a case above; a new Outfit needs its own forearm here.
    return nullptr;
}

// An arm hanging from its shoulder: upper arm, elbow joint with the forearm, hand at the end.
void arm(sky::World& world, sky::Object& model, const std::string& side, std::size_t r, const sky::MaterialPtr& mat) {
    const CharacterRow& row = kCharacters[r];
    const float k = row.build.limb;
    // "L" goes to -x and any other string to +x, so Captain Ava's shoulders sit at -0.26 and 0.26.
    const float x = (side == "L" ? -1.0f : 1.0f) * row.build.shoulderX;
    // A vest has no sleeves, so the suit shows on the arms; both jackets cover them in their own
    // colour.
    const glm::vec4 sleeve = row.outfit == Outfit::FieldVest ? row.suit : row.outfitColor;
    sky::Object& shoulder =
        part(world, model, "Shoulder" + side, {x, 1.46f, 0.0f},
             sharedMesh(&box, "UpperArm", glm::vec3(0.12f * k, 0.32f, 0.13f * k), glm::vec3(0, -0.16f, 0), sleeve, glm::vec3(0.0f)), mat);
    // The upper arm is 0.32 long and centred at -0.16, so its lower end is at -0.32, just where
    // the elbow goes. Change one and the other has to follow.
    sky::Object& elbow = part(world, shoulder, "Elbow", {0.0f, -0.32f, 0.0f}, sharedMesh(&characterForearm, r), mat);
    // The square root lets hands grow more slowly than limbs: at a limb of 1.18 the hand is 0.065,
    // where plain scaling would give 0.071.
    part(world, elbow, "Hand", {0.0f, -0.3f, 0.0f}, sharedMesh(&blob, "Hand", glm::vec3(0.06f * std::sqrt(k)), glm::vec3(0.0f), row.skin),
         mat);
}

// Eyes, brows, nose and mouth on the front (+z) of a head of radii `h` centred at y = kHeadY.
void addFace(std::vector<sky::MeshPtr>& parts, glm::vec3 h, glm::vec4 skin, glm::vec4 brows) {
    // The head is a box of 1.75 times the radii, so its front plane lies at 0.875 of the z radius,
    // about 0.114 for Captain Ava. The features are centred on that plane and half of each one's
    // depth stands out of it.
    const float front = h.z * 0.875f;
    for (float x : {-0.045f, 0.045f}) {
        parts.push_back(box("Eye", glm::vec3(0.03f, 0.03f, 0.012f), {x, kHeadY + 0.015f, front}, kEyes));
        parts.push_back(box("Brow", {0.05f, 0.013f, 0.014f}, {x, kHeadY + 0.05f, front}, brows));
    }
    parts.push_back(box("Nose", glm::vec3(0.03f, 0.05f, 0.03f), {0, kHeadY - 0.015f, front}, shade(skin, 0.9f)));
    parts.push_back(box("Mouth", {0.05f, 0.012f, 0.012f}, {0, kHeadY - 0.065f, front}, kLips));
}

// Hair and hats as blocks over the blocky head (half sizes 0.875 of the head's radii).
void addHeadwear(std::vector<sky::MeshPtr>& parts, const CharacterRow& row) {
    // From here on `h` holds the half sizes of the head box, not the radii in the table, so
    // offsets from `h` start at the visible surface.
    const glm::vec3 h = 0.875f * row.build.head;
    const float top = kHeadY + h.y;
    const float wide = 2.0f * h.x, deep = 2.0f * h.z;
    switch (row.headwear) {
    case Headwear::Ponytail:
        // The cap reaches from 0.06 below the top of the head to 0.02 above it and overhangs each
        // side by 0.015, so no skin shows through at the crown.
        parts.push_back(box("Hair", {wide + 0.03f, 0.08f, deep + 0.03f}, {0, top - 0.02f, 0}, row.hair));
        parts.push_back(box("HairBack", {wide + 0.03f, 1.7f * h.y, 0.05f}, {0, kHeadY - 0.01f, -(h.z + 0.01f)}, row.hair));
        for (float x : {-1.0f, 1.0f})
            parts.push_back(box("HairSide", {0.03f, 1.3f * h.y, deep * 0.6f}, {x * (h.x + 0.01f), kHeadY + 0.01f, -0.3f * h.z}, row.hair));
        parts.push_back(box("Fringe", {wide + 0.02f, 0.05f, 0.04f}, {0, top - 0.045f, h.z}, row.hair, {0, 0, -5}));
        parts.push_back(blob("Ponytail", {0.045f, 0.14f, 0.05f}, {0, kHeadY - 0.07f, -(h.z + 0.06f)}, row.hair));
        parts.push_back(box("HairTie", {0.06f, 0.03f, 0.05f}, {0, kHeadY + 0.05f, -(h.z + 0.04f)}, row.trim));
        break;
    case Headwear::LeatherHelmet: {
        const glm::vec4 leather = shade(row.outfitColor, 0.8f);
        parts.push_back(box("Helmet", {wide + 0.04f, 0.11f, deep + 0.04f}, {0, top - 0.025f, 0}, leather));
        parts.push_back(box("HelmetBack", {wide + 0.04f, 1.6f * h.y, 0.05f}, {0, kHeadY - 0.01f, -(h.z + 0.015f)}, leather));
        for (float x : {-1.0f, 1.0f})
            parts.push_back(box("EarFlap", {0.04f, 0.14f, 0.1f}, {x * (h.x + 0.015f), kHeadY - 0.03f, -0.01f}, leather));
        // It is 0.005 wider than the helmet on every side, or the leather would hide it.
        parts.push_back(box("GoggleStrap", {wide + 0.05f, 0.028f, deep + 0.05f}, {0, top - 0.06f, 0}, shade(leather, 0.5f)));
        // The goggles are pushed up on the forehead: for Ace Marco they sit at about 1.726, above
        // his eyes at 1.665.
        for (float x : {-0.052f, 0.052f})
            parts.push_back(blob("Goggle", {0.043f, 0.034f, 0.025f}, {x, top - 0.06f, h.z + 0.02f}, kGoggles));
        parts.push_back(box("Moustache", {0.1f, 0.024f, 0.025f}, {0, kHeadY - 0.042f, h.z}, row.hair));
        break;
    }
    case Headwear::RangerHat: {
        const glm::vec4 felt = shade(row.outfitColor, 0.8f);
        parts.push_back(box("Hair", {wide + 0.02f, 0.07f, deep + 0.02f}, {0, top - 0.03f, 0}, row.hair));
        parts.push_back(box("HairBack", {wide + 0.02f, 1.2f * h.y, 0.04f}, {0, kHeadY + 0.02f, -(h.z + 0.005f)}, row.hair));
        parts.push_back(box("Brim", {0.44f, 0.02f, 0.46f}, {0, top + 0.005f, 0.01f}, felt));
        // Brim, crown and band overlap in height; the band is 0.92 of the head's size against the
        // crown's 0.9, so it shows round the outside.
        parts.push_back(box("Crown", {wide * 0.9f, 0.11f, deep * 0.9f}, {0, top + 0.06f, 0}, felt));
        parts.push_back(box("HatBand", {wide * 0.92f, 0.03f, deep * 0.92f}, {0, top + 0.025f, 0}, row.trim));
        break;
    }
    }
}

// The trunk, clothes and head of the character in `row` of the table, feet at y = 0.
sky::MeshPtr characterBody(std::size_t r) {
    const CharacterRow& row = kCharacters[r];
    const CharacterBuild& b = row.build;
    const float face = b.chestDepth * 0.5f;  // the chest's front
    const glm::vec4 top = row.outfit == Outfit::FieldVest ? row.suit : row.outfitColor;
    // The blocks overlap so that no gap opens between them: the chest spans 1.15 to 1.51, the
    // waist 0.90 to 1.18 and the hips 0.84 to 0.96.
    std::vector<sky::MeshPtr> parts{
        box("Chest", {b.chestWidth, 0.36f, b.chestDepth}, {0, 1.33f, 0}, top),
        box("Waist", {b.waistWidth, 0.28f, b.chestDepth * 0.92f}, {0, 1.04f, 0}, top),
        box("Hips", {b.waistWidth, 0.12f, b.chestDepth * 0.9f}, {0, 0.9f, 0}, row.suit),
        box("Neck", {0.09f, 0.1f, 0.09f}, {0, 1.52f, 0}, row.skin),
        // A blocky head like the rest of the figure: its face one flat plane the light falls on evenly.
        box("Head", 1.75f * b.head, {0, kHeadY, 0}, row.skin),
    };
    switch (row.outfit) {
    case Outfit::UniformJacket:
        // Flat details are stacked outwards in small steps, since faces in the same plane would
        // flicker. The shirt's front ends 0.008 before the chest and the tie's 0.014, so the tie
        // stays on top.
        parts.push_back(box("Shirt", {0.1f, 0.16f, 0.01f}, {0, 1.43f, face + 0.003f}, kShirt));
        parts.push_back(box("Tie", {0.035f, 0.17f, 0.01f}, {0, 1.41f, face + 0.009f}, kTie));
        for (float y : {1.26f, 1.14f, 1.02f}) parts.push_back(box("Button", {0.03f, 0.03f, 0.01f}, {0.05f, y, face + 0.003f}, row.trim));
        for (float x : {-1.0f, 1.0f})
            parts.push_back(box("ShoulderBoard", {0.11f, 0.02f, 0.1f}, {x * (b.chestWidth * 0.5f - 0.06f), 1.515f, 0}, row.trim));
        // Deeper than both the waist (0.92) and the hips (0.9), so the jacket's edge covers the
        // join between them.
        parts.push_back(box("Hem", {b.waistWidth + 0.03f, 0.1f, b.chestDepth * 0.95f}, {0, 0.88f, 0}, row.outfitColor));
        break;
    case Outfit::BomberJacket:
        parts.push_back(box("Collar", {b.chestWidth * 0.72f, 0.07f, b.chestDepth + 0.03f}, {0, 1.5f, 0}, kFleece));
        parts.push_back(box("Scarf", {0.17f, 0.07f, 0.17f}, {0, 1.555f, 0.01f}, row.trim));
        parts.push_back(box("ScarfEnd", {0.07f, 0.24f, 0.02f}, {0.09f, 1.36f, face + 0.015f}, row.trim, {0, 0, 8}));
        parts.push_back(box("Zip", {0.015f, 0.5f, 0.01f}, {0, 1.18f, face + 0.003f}, shade(row.outfitColor, 0.5f)));
        parts.push_back(box("Waistband", {b.waistWidth + 0.02f, 0.08f, b.chestDepth * 0.95f}, {0, 0.93f, 0}, shade(row.outfitColor, 0.55f)));
        break;
    case Outfit::FieldVest: {
        const glm::vec3 vest{b.chestWidth + 0.025f, 0.5f, b.chestDepth + 0.03f};
        parts.push_back(box("VestBack", {vest.x, vest.y, 0.5f * vest.z}, {0, 1.24f, -0.25f * vest.z}, row.outfitColor));
        for (float x : {-1.0f, 1.0f}) {
            // The front is two panels with a 0.09 gap for the suit to show through. Ranger Kim's
            // vest is 0.505 wide, so each panel is 0.2075 wide and runs from 0.045 to 0.2525 on
            // its side.
            const float half = 0.5f * (vest.x - 0.09f);
            parts.push_back(box("VestFront", {half, vest.y, 0.5f * vest.z}, {x * (0.045f + 0.5f * half), 1.24f, 0.25f * vest.z}, row.outfitColor));
            for (float y : {1.36f, 1.12f})
                parts.push_back(box("Pocket", {0.1f, 0.085f, 0.02f}, {x * 0.12f, y, 0.5f * vest.z + 0.005f}, row.trim));
        }
        parts.push_back(box("Belt", {b.waistWidth + 0.02f, 0.07f, b.chestDepth * 0.95f}, {0, 0.95f, 0}, kBelt));
        break;
    }
    }
    // The darker brows depend on the hat, not on the hair colour, so giving a character another
    // headwear changes the brows too.
    addFace(parts, b.head, row.skin, row.headwear == Headwear::RangerHat ? shade(row.hair, 0.7f) : row.hair);
    addHeadwear(parts, row);
    // All the blocks become one mesh, each bringing its own colour, so the trunk, head and clothes
    // move as the single object "Body".
    return shapes::weld(row.name, parts);
}

// A leg of character `r` with its boot, hanging from the hip.
sky::MeshPtr characterLeg(std::size_t r) {
    const CharacterRow& row = kCharacters[r];
    const float k = row.build.limb;
    // The boot is centred at -0.84 and 0.12 high, so its sole is at -0.9. With the hip placed at
    // 0.9 the feet stand at y = 0.
    return shapes::weld("Leg", {box("Leg", {0.16f * k, 0.8f, 0.18f * k}, {0, -0.4f, 0}, row.suit),
                                box("Boot", {0.18f * k, 0.12f, 0.28f}, {0, -0.84f, 0.04f}, kBoots)});
}

sky::AnimationClipPtr walkClip(const std::string& name) {
    const PilotMoves& m = kPilotMoves;
    auto c = std::make_shared<sky::AnimationClip>();
    c->name = name;
    c->length = m.walkCycle;
    c->loop = true;
    // Five keys at quarter cycles, with `s` as the swing's sign and size. At the first quarter the
    // left leg is at +legSwing and the right at -legSwing, with each arm opposite to the leg on
    // its side. The first and last keys are equal, so the loop closes without a jump.
    const float t[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    const float s[5] = {0.0f, 1.0f, 0.0f, -1.0f, 0.0f};
    for (int k = 0; k < 5; ++k) {
        const float at = t[k] * m.walkCycle;
        c->track("LegL").rotation(at, {s[k] * m.legSwing, 0, 0});
        c->track("LegR").rotation(at, {-s[k] * m.legSwing, 0, 0});
        c->track("ShoulderL").rotation(at, {-s[k] * m.armSwing, 0, 0});
        c->track("ShoulderR").rotation(at, {s[k] * m.armSwing, 0, 0});
        // Odd keys, where the legs are furthest apart, lift the body by 0.03; it comes back down
        // as they pass each other.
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
    // A single zero key holds each leg straight for the whole clip while the body rises and sinks
    // by 0.012.
    c->track("LegL").rotation(0.0f, {0, 0, 0});
    c->track("LegR").rotation(0.0f, {0, 0, 0});
    return c;
}

// A sit-down (or stand-up when `reverse`) over the clip's first 60 %, then held.
void sitTracks(sky::AnimationClip& c, bool reverse) {
    const PilotMoves& m = kPilotMoves;
    // `a` and `da` are the pose at the start, `b` and `db` the one at the end; reversing swaps
    // seated and standing.
    const float a = reverse ? m.seatedLegs : 0.0f, b = reverse ? 0.0f : m.seatedLegs;
    const float da = reverse ? m.seatedDrop : 0.0f, db = reverse ? 0.0f : m.seatedDrop;
    // The times come from c.length, so the caller must set it first. For a clip of 2 seconds the
    // pose holds until 0.3 and reaches its end at 1.2.
    const float t0 = c.length * 0.15f, t1 = c.length * 0.6f;
    for (const char* leg : {"LegL", "LegR"}) c.track(leg).rotation(0.0f, {a, 0, 0}).rotation(t0, {a, 0, 0}).rotation(t1, {b, 0, 0});
    c.track("Body").position(0.0f, {0, da, 0}).position(t0, {0, da, 0}).position(t1, {0, db, 0});
    for (const char* arm : {"ShoulderL", "ShoulderR"}) c.track(arm).rotation(0.0f, {0, 0, 0});
}

}  // namespace

sky::AnimatorControllerPtr pilotAnimations() {
    // A function's static is initialised once, even with several threads calling. Every pilot
    // holds this same controller, so a change made to it later would reach them all.
    static const sky::AnimatorControllerPtr shared = [] {
        const PilotMoves& m = kPilotMoves;
        auto ctl = std::make_shared<sky::AnimatorController>();
        ctl->boolParameter("Walking");
        sky::AnimatorLayer& base = ctl->layer("Base");
        base.state("Idle", idleClip());
        base.state("Walking", walkClip("Walking"));
        // One bool drives both ways: true starts the walk, false returns to Idle.
        base.transition("Idle", "Walking", "Walking", true);
        base.transition("Walking", "Idle", "Walking", false);

        // No transition added here leads into "Walk", "mixamoEnter" or "ExitFromCar", so they have
        // to be started from outside by these exact names.
        sky::AnimatorLayer& car = ctl->layer("Car");
        car.state("Empty");
        car.state("Walk", walkClip("Walk"));
        auto enter = std::make_shared<sky::AnimationClip>();
        enter->name = "mixamoEnter";
        enter->length = m.enterLength;
        sitTracks(*enter, false);
        // Events are bound by plain strings, so renaming a handler without changing its name here
        // still compiles.
        enter->event(m.enterOpenDoor, "OpenCarDoor")
            .event(m.enterSlide, "rotateAndTranslatePlayer")
            .event(m.enterCloseDoor, "CloseCarDoor")
            .event(m.enterDrive, "ActivateIK");
        car.state("mixamoEnter", enter);
        // One key per track makes this a still pose. It uses the same leg angle and drop that
        // "mixamoEnter" ends on, so the change between them does not show.
        auto seated = std::make_shared<sky::AnimationClip>();
        seated->name = "Seated";
        seated->loop = true;
        for (const char* leg : {"LegL", "LegR"}) seated->track(leg).rotation(0.0f, {m.seatedLegs, 0, 0});
        seated->track("Body").position(0.0f, {0, m.seatedDrop, 0});
        car.state("Seated", seated);
        auto exit = std::make_shared<sky::AnimationClip>();
        exit->name = "ExitFromCar";
        exit->length = m.exitLength;
        sitTracks(*exit, true);
        exit->event(m.exitOpenDoor, "OpenCarDoor").event(m.exitSlide, "rotateAndTranslatePlayer2").event(m.exitCloseDoor, "CloseCarDoor");
        car.state("ExitFromCar", exit);
        // These two transitions name no parameter; hasExitTime ties them to the clip's playing
        // time, so sitting down runs on into "Seated" and getting out into "Empty".
        car.transition("mixamoEnter", "Seated").hasExitTime = true;
        car.transition("ExitFromCar", "Empty").hasExitTime = true;
        return sky::AnimatorControllerPtr(ctl);
    }();
    return shared;
}

sky::Object& buildCharacterModel(sky::World& world, int index, sky::Object* parent) {
    // The remainder keeps every index inside the table: with three rows, 3 gives row 0 again and 4
    // gives row 1.
    const std::size_t r = static_cast<std::size_t>(index) % kCharacters.size();
    const CharacterRow& row = kCharacters[r];
    // Each model gets its own material, shared by its parts, so changing one pilot's material
    // leaves the others as they are.
    const auto mat = std::make_shared<sky::Material>("Pilot");
    // Feet at y = 0; about 1.8 m tall.
    sky::Object& o = world.createObject(row.name, parent);
    part(world, o, "Body", glm::vec3(0.0f), sharedMesh(&characterBody, r), mat);
    // A leg is 0.16 * limb wide, so this puts its outer side 0.02 * limb inside the waist's edge.
    // Ace Marco gets 0.24 - 0.118 = 0.122; the floor of 0.08 keeps the legs of a very narrow build
    // apart.
    const float hip = std::max(0.08f, row.build.waistWidth * 0.5f - 0.1f * row.build.limb);
    for (float x : {-hip, hip}) part(world, o, x < 0 ? "LegL" : "LegR", {x, 0.9f, 0.0f}, sharedMesh(&characterLeg, r), mat);
    arm(world, o, "L", r, mat);
    arm(world, o, "R", r, mat);
    o.addComponent<sky::Animator>(pilotAnimations());
    return o;
}

}  // namespace content
