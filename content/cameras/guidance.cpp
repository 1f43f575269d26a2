/*
 * Two root objects are built here, left inactive and handed to GameManager as pointers at the end;
 * a mission reaches them through those fields. The sign is a small tree: arrow and board hang from
 * the root and the word hangs from the board, so turning the board carries the word with it while
 * the arrow keeps its pose. Sizes, heights and the sign's colours come from kSignTuning.
 */
#include "content/cameras/guidance.h"

#include "content/hud/minimap.h"
#include "engine/math/math.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "game/cameras/FollowPlayerCustomMap.h"
#include "game/cameras/LookAt.h"
#include "game/gameplay/GameManager.h"

namespace content {

namespace {

// Emission is the colour at 60%, alpha included: {1.0, 0.8, 0.1, 1.0} glows with {0.6, 0.48, 0.06,
// 0.6}.
sky::MaterialPtr glowing(const char* name, glm::vec4 colour) {
    auto m = std::make_shared<sky::Material>(name, colour);
    m->emission = colour * 0.6f;
    return m;
}

}  // namespace

void buildGuidance(sky::World& world, GameManager& gm) {
    const SignTuning& t = kSignTuning;
    // Arrow and board share this one material, so a change to it shows on both.
    const sky::MaterialPtr paint = glowing("DestinationSign", t.colour);

    sky::Object& sign = world.createObject("locationSign");
    // Escort levels pin it to a moving object; otherwise it is placed and stays.
    auto& follow = sign.addComponent<FollowPlayerCustomMap>();
    follow.getPlayerManually = true;
    follow.setEnabled(false);
    sky::Object& arrow = world.createObject("Arrow", &sign);
    // The cone hangs from its base: 35 + 14 puts the base at 49, and the half turn below brings
    // the tip down to 35. The board's lower edge is at 56 - 3.5 = 52.5, so the two don't touch.
    arrow.transform().setLocalPosition({0.0f, t.arrowTip + t.arrowLength, 0.0f});
    arrow.transform().setLocalEulerAngles({180.0f, 0.0f, 0.0f});  // the cone's tip points down
    arrow.addComponent<sky::MeshRenderer>(sky::meshes::cone(t.arrowRadius, t.arrowLength, 16), paint);
    sky::Object& board = world.createObject("Board", &sign);
    board.transform().setLocalPosition({0.0f, t.boardHeight, 0.0f});
    board.addComponent<sky::MeshRenderer>(sky::meshes::box(t.boardSize), paint);
    // The word on the face the board turns to the plane (a fixed label is read from behind its
    // forward, so it turns half round).
    sky::Object& word = world.createObject("Text", &board);
    word.layer = kScreenOnlyLayer;
    // Half the board's 0.6 thickness plus 0.05 puts the letters at 0.35, just outside the face; at
    // 0.3 or less they would lie in the surface or inside the box.
    word.transform().setLocalPosition({0.0f, 0.0f, t.boardSize.z * 0.5f + 0.05f});
    word.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto& text = word.addComponent<sky::TextMesh>();
    text.text = t.boardText;
    text.fontSize = t.boardTextSize;
    text.color = t.boardTextColour;
    text.billboard = false;
    auto& face = sign.addComponent<LookAt>();
    face.lookTowardsAirPlane = true;
    face.myLookAtTarget = &board;
    sign.setActive(false);

    sky::Object& water = world.createObject("level5WaterComp");
    water.transform().setPosition(t.waterZoneAt);
    auto& buoys = water.addComponent<sky::MeshRenderer>(sky::meshes::cylinder(t.waterZoneRadius, 0.4f, 32),
                                                        glowing("WaterZone", {0.3f, 0.9f, 1.0f, 0.45f}));
    // The colour's 0.45 alpha needs this blend mode to show the sea through the disc. The material
    // was made for this disc alone, so the sign's paint stays opaque.
    buoys.sharedMaterial()->blend = sky::BlendMode::Transparent;
    addMapMarker(water, MapMarkerKind::LandingZone, gm);
    water.setActive(false);

    gm.locationSign = &sign;
    gm.level5WaterComp = &water;
}

}  // namespace content
