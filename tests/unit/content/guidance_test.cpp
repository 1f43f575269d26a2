// Scene 1's guidance as the player meets it: the instruction line and its sounds, the minimap and
// its cameras, the guide line on the map layer alone, the flight cameras' controls, and the first
// story level's instructions at the engine start.
#include <gtest/gtest.h>

#include "content/free_flight.h"
#include "content/hud/minimap.h"
#include "content/scenes.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/JoystickManager.h"
#include "game/cameras/AirCraftCam.h"
#include "game/cameras/CameraMultiTarget.h"
#include "game/cameras/ChaseCamSwitch.h"
#include "game/cameras/CreateTargetLineOnMap.h"
#include "game/characters/ControlTowerVoices.h"
#include "game/characters/HoldDown.h"
#include "game/characters/Instructions.h"
#include "game/characters/LightBlink.h"
#include "game/characters/TypingEffect.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LookAtPlayer.h"
#include "game/menus/MenuScript.h"
#include "platform/minimap/radar_minimap.h"
#include "support/game_scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Joins the test fixture to the shared game scene, so the tests use its world and gm() directly.
// Nothing flies until a test calls flyPlane.
struct Guidance : ::testing::Test, skytest::GameScene {
    Guidance() : GameScene(true) {}
    void seconds(float s) {
        // The added half rounds to the nearest frame. Without it, a quotient that comes out a hair
        // under 90 for 1.5 s would be cut to 89.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) world.frame(kFrame);
    }
    // Returns the result for the caller to assert on; the reason for a refusal is dropped.
    bool flyPlane(int plane) {
        std::string why;
        return content::startFreeFlight(world, plane, why);
    }
};

TEST_F(Guidance, InstructionLineTypesReadablyWithItsSound) {
    const sky::Text& line = *MenuScript::instance->insText;
    EXPECT_GE(line.fontSize, 24.0f) << "readable at arm's length on the 1280x720 canvas";
    const auto* typing = line.getComponent<TypingEffect>();
    ASSERT_NE(typing, nullptr);
    EXPECT_GT(typing->speed, 0.0f);
    const auto* sound = line.getComponent<sky::AudioSource>();
    // Asserted rather than expected, because the next line reads through both pointers.
    ASSERT_TRUE(sound && sound->clip);
    EXPECT_EQ(sound->clip->name, "typing");
    const auto* radio = MenuScript::instance.get()->controlTower->getComponent<ControlTowerVoices>();
    ASSERT_NE(radio, nullptr);
    ASSERT_EQ(radio->voices.size(), 3u) << "three tower voices";
    for (const auto& v : radio->voices) EXPECT_TRUE(v && !v->empty());
    EXPECT_FALSE(radio->delay.empty());
    // The radio is reached through MenuScript but must sit under the plane's canvas and be active
    // itself, so that it comes and goes with that canvas.
    EXPECT_TRUE(radio->object().isChildOf(*gm().canvasPlane)) << "the radio talks while a plane is flown";
    EXPECT_TRUE(radio->object().activeSelf());
    const auto* beeps = gm().holdForImg->getComponent<HoldDown>();
    ASSERT_TRUE(beeps && beeps->ac);
    EXPECT_EQ(beeps->ac->name, "beep");
    // Found by its full path, so renaming or moving any object on the way to the beacon breaks
    // this check.
    const sky::Object* beacon = world.find("/Airport/Buildings/ControlTower/Beacon");
    ASSERT_NE(beacon, nullptr);
    EXPECT_NE(beacon->getComponent<LightBlink>(), nullptr);
}

TEST_F(Guidance, MapsAreWiredAndOnlyTheMapCamerasSeeTheGuideLine) {
    GameManager& g = gm();
    ASSERT_TRUE(g.map && g.miniMap && g.mapBigBtn && g.orthoCam1 && g.orthoCam2 && g.mapGuideLine && g.locationSign &&
                g.level5WaterComp);
    EXPECT_NE(g.miniMap->getComponent<sky::RadarMinimap>(), nullptr);
    const auto* picture = g.miniMap->getComponent<sky::Image>();
    ASSERT_TRUE(picture && picture->circular);
    const sky::Camera* small = g.orthoCam1->getComponentInChildren<sky::Camera>(true);
    const sky::Camera* big = g.orthoCam2->getComponentInChildren<sky::Camera>(true);
    ASSERT_TRUE(small && big);
    ASSERT_TRUE(small->targetTexture && big->targetTexture);
    // The picture and the camera are tied together by name alone: the sprite the minimap shows
    // must carry the name of the texture the small camera draws into. Renaming one side without
    // the other would leave the minimap without its camera's picture.
    EXPECT_EQ(small->targetTexture->name(), picture->sprite);
    EXPECT_TRUE(small->orthographic && big->orthographic);
    const auto* radar = g.miniMap->getComponent<sky::RadarMinimap>();
    EXPECT_FLOAT_EQ(small->orthographicSize, radar->radarDistance) << "icons and picture share one scale";
    EXPECT_NE(g.mapGuideLine->getComponent<CreateTargetLineOnMap>(), nullptr);
    // Layer n is bit n of a culling mask, so layer 5 would give 32.
    const std::uint32_t bit = 1u << g.mapGuideLine->layer;
    // The rule is checked in both directions for every camera in the scene: one that draws into a
    // texture must see the guide line, and one that draws to the screen must not. A camera added
    // to the scene later falls under it too.
    for (sky::Object* root : world.roots())
        for (const sky::Camera* c : root->getComponentsInChildren<sky::Camera>(true))
            EXPECT_EQ((c->cullingMask & bit) != 0, c->targetTexture != nullptr) << c->object().path();
}

// The minimap sits clear of the HUD's controls, readouts and the instruction line.
TEST_F(Guidance, MinimapOverlapsNothingOnTheFlightScreen) {
    ASSERT_TRUE(flyPlane(2));
    world.frame(kFrame);
    const sky::Rect mini = gm().miniMap->getComponent<sky::RectTransform>()->rect();
    auto overlaps = [](const sky::Rect& a, const sky::Rect& b) {
        // Strict comparisons, so rectangles that merely share an edge do not count: one ending at
        // x = 100 and one starting at 100 are apart.
        return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
    };
    std::vector<sky::Object*> others;
    // Takes the direct children that are active, not their descendants. DragArea is left out
    // because it is the surface that catches drags on the empty screen, not a control to keep
    // clear of. The minimap itself must not be one of these children, or it would be reported as
    // overlapping itself.
    for (const auto& c : gm().canvasPlane->children())
        if (c->activeSelf() && c->name != "DragArea") others.push_back(c.get());
    // The instruction line belongs to MenuScript, so its box is added by hand, and without asking
    // whether it is active: its place has to be free for when a message comes.
    others.push_back(MenuScript::instance->insText->object().parent());
    for (sky::Object* o : others) {
        const auto* rt = o->getComponent<sky::RectTransform>();
        // Objects without a RectTransform have no rectangle to compare.
        if (!rt) continue;
        EXPECT_FALSE(overlaps(mini, rt->rect())) << o->path();
    }
}

TEST_F(Guidance, DraggingEmptyScreenSwingsTheOrbitCamera) {
    ASSERT_TRUE(flyPlane(2));
    world.frame(kFrame);
    auto* orbit = gm().oribitCam->child(0)->getComponent<CameraMultiTarget>();
    sky::Object* area = world.find("/canvasPlane/DragArea");
    ASSERT_TRUE(orbit && area);
    // The press and release go through the UI system rather than straight to the camera, so the
    // wiring from the drag area to the camera is tested along with the camera's response.
    auto& ui = *world.system<sky::UiSystem>();
    ASSERT_TRUE(ui.pressDown(*area));
    EXPECT_TRUE(orbit->drag);
    ASSERT_TRUE(ui.release(*area));
    EXPECT_FALSE(orbit->drag);
    EXPECT_TRUE(orbit->lerp) << "the view glides back behind the plane";
}

TEST_F(Guidance, CameraButtonSwitchesToTheChaseCameraAndBack) {
    ASSERT_TRUE(flyPlane(2));
    world.frame(kFrame);
    auto& ui = *world.system<sky::UiSystem>();
    sky::Object* button = world.find("/canvasPlane/CameraButton");
    const auto* choice = world.find("/chaseCam")->getComponent<ChaseCamSwitch>();
    ASSERT_TRUE(button && choice);
    ASSERT_TRUE(ui.click(*button));
    // A frame runs after each click before the cameras are looked at, so that the switch has had
    // its update.
    world.frame(kFrame);
    EXPECT_TRUE(choice->chaseShown());
    EXPECT_EQ(sky::Camera::main(world)->object().path(), "/chaseCam/Camera");
    ASSERT_TRUE(ui.click(*button));
    world.frame(kFrame);
    EXPECT_FALSE(choice->chaseShown());
    EXPECT_EQ(sky::Camera::main(world)->object().path(), "/oribitCam/Camera");
    // The pause panel offers the same choice.
    sky::Object* pauseChoice = MenuScript::instance->pausePanel->find("Card/CameraBtn");
    ASSERT_NE(pauseChoice, nullptr);
    MenuScript::instance->pausePanel->setActive(true);
    ASSERT_TRUE(ui.click(*pauseChoice));
    // No frame has run since this click, so the choice itself is checked, not the camera shown.
    // The two clicks before cancelled out, which is why a third one selects the chase camera
    // again.
    EXPECT_TRUE(choice->chaseSelected);
}

// The first story level: at the first engine start its first instruction is typed, and 3 s later
// the next one.
TEST_F(Guidance, FirstLevelEngineStartShowsItsInstructions) {
    sky::Object& marker = world.createObject("LevelStart0");
    // Kept inactive while the component is added and filled, so that whatever runs on activation
    // finds both lists complete.
    marker.setActive(false);
    auto& ins = marker.addComponent<Instructions>();
    ins.instructions = {"Open the throttle to roll", "Pull back to take off"};
    ins.instructionsWithColor = {"Open the <color=orange>throttle</color> to roll", "Pull back to <color=orange>take off</color>"};
    marker.setActive(true);
    // Replaces the scene's own markers with this one, so that level 0 below leads to these
    // instructions.
    gm().levelStartGO = {&marker};
    ASSERT_TRUE(flyPlane(2));
    gm().levelNum = 0;
    gm().isMissionFlight = true;  // the mission's set-up, as the story level's start makes it
    gm().OnEngineStartPointerDown();
    // The button stays pressed the whole time, since no release is sent. The limit of 600 frames,
    // ten seconds, makes an engine that never starts fail the assertion below instead of hanging
    // the test.
    for (int i = 0; i < 600 && !gm().engineStrted; ++i) world.frame(kFrame);
    ASSERT_TRUE(gm().engineStrted);
    seconds(1.5f);
    const sky::Text& line = *MenuScript::instance->insText;
    EXPECT_TRUE(line.object().parent()->activeSelf());
    // The finished line must be the coloured version with its tags, not the plain text from the
    // other list.
    EXPECT_EQ(line.text, "Open the <color=orange>throttle</color> to roll");
    // At a standstill the stick hint waits, however long; rolling near take-off speed brings it.
    seconds(4.0f);
    EXPECT_EQ(ins.a, 1);
    const auto* ac = gm().activeJet->getComponent<AeroplaneController>();
    JoystickManager::instance->throttleSlider->setValue(1.0f);
    // Stops on the very frame the condition is met, so the speed read next is the speed at that
    // moment. The cap is 3000 frames, or 50 seconds.
    for (int i = 0; i < 3000 && ins.a < 2; ++i) world.frame(kFrame);
    // The bound is a share of the plane's own take-off speed: for a plane that lifts off at 50,
    // the hint may not come below 35.
    EXPECT_GE(ac->ForwardSpeed, 0.7f * float(ac->takeOffSpeed)) << "not before the plane rolls";
    seconds(1.5f);
    EXPECT_EQ(line.text, "Pull back to <color=orange>take off</color>");
    EXPECT_EQ(ins.a, 2);
}

TEST_F(Guidance, PlaneActivationPointsTheMinimapAndTheGuideLineAtThePlane) {
    // A plane other than the first, so a minimap or guide line left pointing at index 0 would be
    // caught.
    ASSERT_TRUE(flyPlane(3));
    const auto* radar = gm().miniMap->getComponent<sky::RadarMinimap>();
    const auto* line = gm().mapGuideLine->getComponent<CreateTargetLineOnMap>();
    // Compares addresses, so both must follow the very object in Planes and not merely a similar
    // one.
    EXPECT_EQ(radar->player.get(), gm().Planes[3].get());
    EXPECT_EQ(line->player.get(), gm().Planes[3].get());
}

TEST_F(Guidance, StartInstructionPanelButtonClosesThePanel) {
    // The test makes its own panel and hands it to the manager, so only the handler's effect on
    // that field is measured.
    sky::Object& panel = world.createObject("StartIntructionPanel");
    gm().StartIntructionPanel = &panel;
    gm().InstructionPlay();
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace

// Every mission marker carries its label: the distance from afar, the task within reach, drawn on
// the screen's cameras and kept off the maps.
TEST_F(Guidance, MissionMarkersLabelTheirDistanceOnScreenOnly) {
    auto* drawn = world.system<sky::RenderSystem>()->backendAs<sky::NullRenderBackend>();
    ASSERT_NE(drawn, nullptr);
    // Must be switched on before the frame is drawn, as the count at the end comes from that one
    // frame.
    drawn->recordWorldText = true;
    world.frame(kFrame);
    ASSERT_EQ(gm().levelStartGO.size(), 10u);
    const std::uint32_t bit = 1u << content::kScreenOnlyLayer;
    for (const auto& marker : gm().levelStartGO) {
        const auto* look = marker->getComponent<LookAtPlayer>();
        ASSERT_TRUE(look && look->text) << marker->path();
        const sky::TextMesh& label = *look->text;
        EXPECT_TRUE(label.object().isChildOf(*marker));
        EXPECT_EQ(label.object().layer, content::kScreenOnlyLayer);
        const std::string& t = label.text;
        // The length test asks for something before the unit: "5 m" has three characters and
        // passes, a bare " m" does not. Either form is accepted because the distance to each
        // marker depends on where the player stands.
        EXPECT_TRUE(t == look->task || (t.size() > 2 && t.ends_with(" m"))) << marker->path() << ": " << t;
    }
    // The mirror image of the guide line's rule: here the cameras that draw to the screen must see
    // the layer, and those that draw into a texture must not.
    for (sky::Object* root : world.roots())
        for (const sky::Camera* c : root->getComponentsInChildren<sky::Camera>(true))
            EXPECT_EQ((c->cullingMask & bit) != 0, c->targetTexture == nullptr) << c->object().path();
    // Ten texts for ten markers in a single frame, so a label that is skipped or an extra one
    // drawn changes the count.
    EXPECT_EQ(drawn->worldTexts(), 10);
}
