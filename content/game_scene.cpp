#include "content/game_scene.h"

#include <string>

#include "content/airport/world_bounds.h"
#include "content/airport/airport.h"
#include "content/airport/airport_layout.h"
#include "content/audio/mix_tuning.h"
#include "content/audio/stock_sounds.h"
#include "content/cameras/camera_rigs.h"
#include "content/cameras/camera_tuning.h"
#include "content/cameras/flight_camera_controls.h"
#include "content/cameras/guidance.h"
#include "content/characters/narration.h"
#include "content/hud/canvas_plane.h"
#include "content/hud/minimap.h"
#include "content/menus/character_table.h"
#include "content/menus/menus.h"
#include "content/menus/settings_panel.h"
#include "content/objectives/objective_effects.h"
#include "content/objectives/test_course.h"
#include "content/panels/ads_controller.h"
#include "content/pilot/pilot.h"
#include "content/vehicles/car.h"
#include "content/panels/outcome_panels.h"
#include "content/panels/turn_sideways.h"
#include "content/planes/plane_table.h"
#include "content/quick/quick_courses.h"
#include "content/planes/planes.h"
#include "content/progress_stores.h"
#include "content/story/story_levels.h"
#include "content/profile/profile.h"
#include "content/weather/weather.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/procedural_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/aircraft/JoystickManager.h"
#include "game/gameplay/GameManager.h"
#include "game/replay/GhostPlane.h"
#include "game/menus/MenuScript.h"
#include "game/weather/TorvelWheatherSystem.h"

namespace content {

namespace {

// Where the car stands at the start: on the apron a few steps from where the pilot first stands.
constexpr glm::vec3 kCarParking{-204.0f, 0.06f, -197.0f};
constexpr float kCarParkingYaw = 0.0f;

MenuScript& placeMenuScript(sky::World& world) {
    sky::Object& o = world.createObject("MenuScript");
    o.addComponent<sky::AudioSource>();
    auto& ms = o.addComponent<MenuScript>();
    ms.clickClip = stockSound("click");
    ms.wooshClip = stockSound("woosh");
    ms.doorOpen = stockSound("door-open");
    ms.doorClose = stockSound("door-close");
    ms.winSound = stockSound("win");
    ms.winSound2 = stockSound("win-2");
    ms.loseSound = stockSound("lose");
    ms.coinsSound = stockSound("coins");
    ms.rewardSound = stockSound("reward");
    ms.checkPointSound = stockSound("checkpoint");
    ms.seatBeltDoorSound = stockSound("seatbelt-door");

    // The shared line of instructions (along the bottom edge, between the thumbs' controls) and
    // the control-tower badge.
    sky::Object& canvas = world.createObject("canvasShared");
    auto& shared = canvas.addComponent<sky::Canvas>();
    // Under the plane's HUD (made after it, in the same order): a start card's dimmer covers them.
    shared.sortOrder = 1;
    shared.minDpPerUnit = 0.75f;  // the same units and safe area as the plane's HUD, which these sit among
    shared.useSafeArea = true;
    shared.safeMargin = 12.0f;
    sky::Object& box = world.createObject("InstructionBox", &canvas);
    // Along the bottom edge between the stick and the engine's buttons, under the plane (the
    // left-handed layout mirrors it with the HUD; a portrait screen moves it, see the HUD).
    // Three lines of the longest message fit.
    box.addComponent<sky::RectTransform>().place({0.5f, 0.0f}, kHudLayout.instructionBox, instructionBoxOffset(kHudLayout), {0.5f, 0.0f});
    auto& boxImage = box.addComponent<sky::Image>();
    boxImage.sprite = "panel";
    boxImage.color = {0.05f, 0.08f, 0.12f, 0.9f};  // the world barely shows through the text
    boxImage.raycastTarget = false;
    sky::Object& ins = world.createObject("InsText", &box);
    ins.addComponent<sky::RectTransform>().stretch(8.0f);
    auto& insText = ins.addComponent<sky::Text>();
    insText.fontSize = kHudLayout.instructionFont;
    insText.alignment = sky::TextAnchor::MiddleCenter;
    box.setActive(false);
    // The control tower's radio badge (on while the tower talks to the pilot).
    sky::Object& tower = world.createObject("ControlTower", &canvas);
    // Under the HUD's speed and altitude readouts, left of the camera button.
    tower.addComponent<sky::RectTransform>().place({1.0f, 1.0f}, {72, 36}, {-332, -74}, {1.0f, 1.0f});
    auto& badge = tower.addComponent<sky::Image>();
    badge.sprite = "round";
    badge.color = {0.1f, 0.45f, 0.25f, 0.85f};
    badge.raycastTarget = false;
    sky::Object& towerLabel = world.createObject("Text", &tower);
    towerLabel.addComponent<sky::RectTransform>().stretch();
    auto& towerText = towerLabel.addComponent<sky::Text>("TOWER");
    towerText.fontSize = 18.0f;
    towerText.alignment = sky::TextAnchor::MiddleCenter;
    towerText.raycastTarget = false;
    tower.setActive(false);  // shown while the tower talks
    ms.insText = &insText;
    ms.controlTower = &tower;
    // Every button press clicks, unless the button plays its own sound.
    if (auto* ui = world.system<sky::UiSystem>()) {
        ui->defaultClickClip = ms.clickClip;
        ui->touchLookPerDp = kTouchLookPerDp;
    }
    return ms;
}

// Where a plane stands ready at the runway's start, one per plane (their wheels need different heights).
void placeRunwayStarts(sky::World& world, sky::Object& airport) {
    glm::vec3 at{0.0f, kAirportLayout.runwayTop, -kAirportLayout.runwayLength * 0.5f + kAirportLayout.thresholdInset};
    glm::quat facing{1, 0, 0, 0};
    if (const sky::Object* start = airport.findDeep("RunwayStart")) {
        at = start->transform().position();
        facing = start->transform().rotation();
    }
    sky::Object& starts = world.createObject("PlaneSpawns");
    for (int i = 0; i < kPlaneCount; ++i) {
        sky::Object& s = world.createObject("Runway" + std::to_string(i), &starts);
        s.transform().setPositionAndRotation(at + glm::vec3(0.0f, planeRestHeight(i), 0.0f), facing);
    }
}

// The sun, and the view over the airfield while nobody flies (the on-foot camera's place).
void placeSunAndView(sky::World& world, GameManager& gm) {
    sky::Object& sun = world.createObject("Directional Light");
    sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    sun.addComponent<sky::Light>();
    sky::Object& view = world.createObject("PlayerCam");
    view.tag = "MainCamera";
    view.transform().setPosition({-120.0f, 25.0f, -1050.0f});
    view.transform().lookAt({0.0f, 0.0f, -700.0f});
    auto& cam = addScreenCamera(view);
    cam.farClipPlane = 6000.0f;
    gm.PlayerCam = &view;
}

void placeObjectives(sky::World& world, GameManager& gm, const std::vector<StoryLevel>& storyRows) {
    gm.splashWater2 = waterSkimTemplate();
    gm.FireWorks = fireworksTemplates();
    gm.StarsInEnv = &buildTestCourse(world);
    buildStoryLevels(world, gm, storyRows);
}

// The weather on the menus: the panel's cloudy and night buttons locked behind their ads, the
// look buttons under the pause card, the chosen weather applied on level entry.
void hookWeather(sky::World& world, MenuScript& menu, TorvelWheatherSystem& weather) {
    menu.WheatherSystem = weather;
    sky::Object* panel = world.find("/canvasMenu/menuPanel/WheatherSlectionPanel");
    sky::Object* cloudy = panel ? panel->find("CloudyBtn") : nullptr;
    sky::Object* night = panel ? panel->find("NightBtn") : nullptr;
    if (cloudy && night) addWeatherLocks(weather, *cloudy, *night);
    if (sky::Object* pause = world.find("/canvasPause/pausePanel")) addWeatherLookButtons(weather, *pause);
}

// The profile pages before the main menu, and the profile card on it.
void placeProfile(sky::World& world) {
    ProfileManager& profile = buildProfile(world);
    if (sky::Object* main = world.find("/canvasMenu/menuPanel/charSelectionPanel/mainMenu"))
        addProfileCard(profile, *main, {0.0f, 0.0f}, {290, kProfileCardCentre});
}

}  // namespace

void buildGameScene(sky::World& world, const std::vector<StoryLevel>& storyRows) {
    if (auto* audio = world.system<sky::AudioSystem>()) tuneMix(*audio);
    placeProgressStores(world);
    placeAdsController(world);
    sky::Object& airport = buildAirport(world);
    buildWorldBounds(world);
    sky::Object& orbit = buildOrbitCamRig(world);

    MenuScript& menu = placeMenuScript(world);
    sky::Object& jmObject = world.createObject("JoystickManager");
    auto& joysticks = jmObject.addComponent<JoystickManager>();

    sky::Object& gmObject = world.createObject("GameManager");
    gmObject.addComponent<sky::AudioSource>();
    auto& gm = gmObject.addComponent<GameManager>();
    wireOrbitCam(gm, orbit);
    gm.dummyPlaneCam = &buildPlaneSelectionCam(world);
    placeSunAndView(world, gm);
    TorvelWheatherSystem& weather = buildWeather(world, airport);
    placeFpsReadout(world);
    gm.splashWater = splashTemplate();
    gm.jetExplosion = explosionTemplate();
    for (int i = 0; i < kCharacterCount; ++i) gm.characterRagdolls.push_back(pilotRagdollTemplate(i));
    for (int i = 0; i < kPlaneCount; ++i) {
        gm.Planes.emplace_back(buildFlyablePlane(world, i));
        gm.planesDummy.push_back(planeDummyTemplate(i));
    }
    sky::Object& hud = buildPlaneHud(world, gm, menu, joysticks);
    buildMaps(world, gm);
    buildGuidance(world, gm);
    buildFlightCameraControls(world, gm, hud);
    addNarration(world, menu, gm);
    const OutcomePanels outcome = buildOutcomePanels(world, gm);
    auto& ghost = world.createObject("GhostPlane").addComponent<GhostPlane>();
    ghost.resultText = outcome.ghostResultText;
    placeRunwayStarts(world, airport);
    buildMenus(world, gm, menu, outcome);
    buildPlaneSelection(world, gm, menu);
    placeParkedPlanes(world, gm);
    buildCar(world, gm, kCarParking, kCarParkingYaw);
    addCameraChoiceToPause(world, menu);
    addGhostSwitchToPause(menu, ghost);
    hookWeather(world, menu, weather);
    placeProfile(world);
    placeObjectives(world, gm, storyRows);
    buildQuickLevels(world, gm);
    // The start card dims every control of the HUD, those other builders added to it too.
    if (gm.StartIntructionPanel) gm.StartIntructionPanel->setSiblingIndex(int(hud.childCount()) - 1);
    buildSettings(world, menu, hud);  // last: the quick levels' hand hint and timer join the HUD it lays out
    buildTurnSideways(world);
}

}  // namespace content
