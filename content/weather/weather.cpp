/*
 * Builds the scene's weather objects and hands them to a TorvelWheatherSystem component, which
 * holds the references to the skies, effects, lamps and buttons made here. buildWeather comes
 * first: it sets the day sky, makes rain, snow and night lamps and leaves them inactive, then adds
 * the radar and the sea's drift. Lamps that need no switching of their own are merged as coloured
 * boxes into two meshes, one for the runway and one for the buildings. The two button builders
 * take the finished component and fill in its button references, so they run after buildWeather.
 * The frame-rate readout stands apart from all this.
 */
#include "content/weather/weather.h"

#include <cmath>
#include <string>

#include "content/airport/airport_layout.h"
#include "content/audio/stock_sounds.h"
#include "content/meshes/shared_mesh.h"
#include "content/panels/ui_parts.h"
#include "content/weather/weather_tuning.h"
#include "engine/audio/audio_source.h"
#include "engine/math/math.h"
#include "engine/render/particle_system.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/characters/LightBlink.h"
#include "game/weather/FollowMainCamera.h"
#include "game/weather/FpsChecker.h"
#include "game/weather/MoveTexture.h"
#include "game/weather/RotateObj.h"
#include "game/weather/TorvelWheatherSystem.h"
#include "engine/core/saturate.h"

namespace content {

namespace {

using namespace content::ui;

// These colours are written into mesh vertices, while the lamps' material stays white. kEndLamp
// also colours the hangars' roof lights, so changing it affects both.
constexpr glm::vec4 kEdgeLamp{1.0f, 0.93f, 0.72f, 1.0f};
constexpr glm::vec4 kLandingLamp{0.25f, 1.0f, 0.45f, 1.0f};
constexpr glm::vec4 kEndLamp{1.0f, 0.2f, 0.15f, 1.0f};
constexpr glm::vec4 kTaxiLamp{0.3f, 0.5f, 1.0f, 1.0f};
constexpr glm::vec4 kWindow{1.0f, 0.82f, 0.45f, 1.0f};

// Lamps shine whatever the light: unlit, coloured by their vertices.
sky::MaterialPtr lampMaterial() {
    auto m = std::make_shared<sky::Material>("Lamps", glm::vec4(1.0f), sky::ShaderKind::Unlit);
    return m;
}

// The matrix scales first and moves second, so `at` is the lamp's centre and is not stretched by
// `size`.
void lamp(sky::MeshBuilder& b, const sky::Mesh& cube, glm::vec3 at, glm::vec3 size, glm::vec4 color) {
    b.add(cube, glm::scale(glm::translate(glm::mat4(1.0f), at), size), color);
}

sky::Object& lampGroup(sky::World& world, sky::Object& parent, const std::string& name, sky::MeshPtr mesh,
                       const sky::MaterialPtr& mat) {
    sky::Object& o = world.createObject(name, &parent);
    auto& r = o.addComponent<sky::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterials = {mat};
    return o;
}

// Edge lights along the runway and the taxiway, green and red bars across the runway's ends.
sky::MeshPtr runwayLamps() {
    // Runs along z, centred on the origin, with the lamps' centres half a lamp above the surface.
    // Both spacings must be positive, or the loops below would not end.
    const AirportLayout& a = kAirportLayout;
    const WeatherTuning& t = kWeatherTuning;
    const sky::MeshPtr cube = sky::meshes::box();
    sky::MeshBuilder b;
    const float half = a.runwayLength * 0.5f;
    const float edge = a.runwayWidth * 0.5f + t.runwayLightOutset;
    const float y = a.runwayTop + t.runwayLightSize * 0.5f;
    const glm::vec3 size(t.runwayLightSize);
    // The 0.01 of slack keeps the last pair when rounding pushes z slightly past the end. At a
    // spacing of 50, a 1000 m runway would get 21 pairs, from -500 to 500; a length that is no
    // multiple of the spacing ends with a shorter gap.
    for (float z = -half; z <= half + 0.01f; z += t.runwayLightSpacing)
        for (float side : {-1.0f, 1.0f}) lamp(b, *cube, {side * edge, y, z}, size, kEdgeLamp);
    for (int i = 0; i < t.thresholdLights; ++i) {
        // Puts each light in the middle of its equal share of the width. With 10 lights the first
        // is at -0.9 of `edge`, the last at 0.9 and the step is 0.2, so the bar is symmetric and
        // stays clear of the edge lights' lines.
        const float x = -edge + 2.0f * edge * (static_cast<float>(i) + 0.5f) / static_cast<float>(t.thresholdLights);
        lamp(b, *cube, {x, y, -half - 3.0f}, size, kLandingLamp);
        lamp(b, *cube, {x, y, half + 3.0f}, size, kEndLamp);
    }
    // The taxiway's lamps stand 1 m outside its edges and reuse the runway's half length, so both
    // rows span the same z range.
    const float taxiEdge = a.taxiwayWidth * 0.5f + 1.0f;
    const glm::vec3 taxiSize(t.taxiLightSize);
    for (float z = -half; z <= half + 0.01f; z += t.taxiLightSpacing)
        for (float side : {-1.0f, 1.0f})
            lamp(b, *cube, {a.taxiwayX + side * taxiEdge, a.taxiwayTop + t.taxiLightSize * 0.5f, z}, taxiSize, kTaxiLamp);
    return b.build("RunwayLamps");
}

// A row of lit windows along every wall of a building, half-way up.
void windows(sky::MeshBuilder& b, const sky::Mesh& cube, const BuildingSpot& s, const WeatherTuning& t) {
    // Windows are laid out in the building's own frame, with its centre at the origin and its foot
    // at height 0; this matrix then turns them by the yaw and moves them into place, so they stay
    // on the walls of a turned building.
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(s.x, 0.0f, s.z)) *
                            glm::mat4_cast(sky::math::fromEuler({0.0f, s.yaw, 0.0f}));
    const float y = s.size.y * t.windowHeight;
    const float thick = 0.15f;
    for (int wall = 0; wall < 4; ++wall) {
        // Walls 0 and 1 run along x and face +z and -z; walls 2 and 3 run along z and face +x and
        // -x.
        const bool alongX = wall < 2;
        const float length = alongX ? s.size.x : s.size.z;
        // Half the depth plus half the window's thickness puts the box's back face on the wall and
        // leaves the rest standing out, so the two do not flicker through each other.
        const float out = (alongX ? s.size.z : s.size.x) * 0.5f + thick * 0.5f;
        const float sign = wall % 2 == 0 ? 1.0f : -1.0f;
        // Fits whole windows and keeps a margin at the corners. A 30 m wall at 4.5 m spacing gives
        // (30 - 2.25) / 4.5 = 6.17, so 6 windows. A wall shorter than 6.75 m gives zero or less,
        // and the loop adds nothing.
        const int n = sky::saturateCast<int>(std::floor((length - t.windowSpacing * 0.5f) / t.windowSpacing));
        for (int i = 0; i < n; ++i) {
            // Centres the row on the wall: 6 windows run from -11.25 to 11.25.
            const float u = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * t.windowSpacing;
            const glm::vec3 at = alongX ? glm::vec3(u, y, sign * out) : glm::vec3(sign * out, y, u);
            // On walls along z the width and thickness swap axes, because `place` turns the
            // building as a whole and not wall by wall.
            const glm::vec3 size = alongX ? glm::vec3(t.windowSize.x, t.windowSize.y, thick)
                                          : glm::vec3(thick, t.windowSize.y, t.windowSize.x);
            b.add(cube, place * glm::scale(glm::translate(glm::mat4(1.0f), at), size), kWindow);
        }
    }
}

// Merges the windows of hangars, terminal and houses with the tower's glow into one mesh, so they
// light up together. The tower's position is two-dimensional, and its y serves as world z. The
// glow box is 0.3 wider than the cab size, 0.15 on each side, and 1.5 lower.
sky::MeshPtr buildingLamps() {
    const AirportLayout& a = kAirportLayout;
    const WeatherTuning& t = kWeatherTuning;
    const sky::MeshPtr cube = sky::meshes::box();
    sky::MeshBuilder b;
    for (const auto& h : a.hangars) windows(b, *cube, h, t);
    windows(b, *cube, a.terminal, t);
    for (const auto& h : a.houses) windows(b, *cube, h, t);
    // The tower's cab glows all round.
    lamp(b, *cube, {a.towerAt.x, a.towerHeight + a.towerCab.y * 0.5f, a.towerAt.y},
         a.towerCab + glm::vec3(0.3f, -1.5f, 0.3f), kWindow);
    return b.build("WindowLamps");
}

// The terminal's radar: a bar on a mast that turns round, by day and by night.
void placeRadar(sky::World& world, sky::Object& parent, const AirportLayout& a, const WeatherTuning& t) {
    const BuildingSpot& roof = a.terminal;
    auto grey = std::make_shared<sky::Material>("Radar", glm::vec4(0.55f, 0.58f, 0.62f, 1.0f));
    sky::Object& mast = world.createObject("RadarMast", &parent);
    // The centre is half the mast's length above the roof height, so the foot meets the roof.
    mast.transform().setPosition({roof.x + roof.size.x * 0.3f, roof.size.y + t.radarMast * 0.5f, roof.z});
    mast.addComponent<sky::MeshRenderer>(sharedMesh(&sky::meshes::cylinder, 0.25f, t.radarMast, 8, glm::vec4(1.0f), false), grey);
    sky::Object& radar = world.createObject("Radar", &parent);
    // The extra 0.4 is half the bar's 0.8 height, so the bar rests on the mast's top. The two are
    // siblings, and the mast stays still while the bar turns.
    radar.transform().setPosition({roof.x + roof.size.x * 0.3f, roof.size.y + t.radarMast + 0.4f, roof.z});
    radar.addComponent<sky::MeshRenderer>(sharedMesh(&sky::meshes::box, glm::vec3(t.radarBar, 0.8f, 0.5f), glm::vec4(1.0f)),
                                          grey);
    radar.addComponent<RotateObj>().axis = t.radarTurn;
}

// Red obstruction lights on the hangars' roofs, flashing in pairs (one object each: a flash
// turns its own renderer on and off).
void placeObstructionLights(sky::World& world, sky::Object& parent, const AirportLayout& a, const WeatherTuning& t,
                            const sky::MaterialPtr& mat) {
    // All the lights share this sphere, whose red is in its vertices because the material passed
    // in is the white lamp one.
    const sky::MeshPtr lamp = sharedMesh(&sky::meshes::sphere, t.obstructionLightSize * 0.5f, 4, 8, kEndLamp, true);
    int n = 0;
    for (const auto& h : a.hangars)
        for (float side : {-0.5f, 0.5f}) {
            sky::Object& o = world.createObject("Obstruction" + std::to_string(n++), &parent);
            // A `side` of ±0.5 times the depth puts one light at each z end of the roof. With a
            // radius of 0.45, the 0.6 lift leaves 0.15 of air beneath the sphere.
            o.transform().setPosition({h.x, h.size.y + 0.6f, h.z + side * h.size.z});
            // The renderer starts off, so the light is dark until its LightBlink switches it on.
            o.addComponent<sky::MeshRenderer>(lamp, mat).setEnabled(false);
            auto& blink = o.addComponent<LightBlink>();
            blink.blinkDelay = t.obstructionPause;
        }
}

// Makes a shower that is fully set up but inactive. With the tuned offset of 8 and box height of
// 22, drops start between 3 m below the camera and 19 m above it.
sky::Object& fallingVfx(sky::World& world, sky::Object& parent, const std::string& name, sky::ParticlePreset preset,
                        const WeatherTuning& t) {
    sky::Object& o = world.createObject(name, &parent);
    auto& ps = o.addComponent<sky::ParticleSystem>(preset);
    ps.worldSpace = false;  // the shower moves with the camera it surrounds
    ps.boxSize = t.emitterBox;
    o.addComponent<FollowMainCamera>().offset = t.emitterOffset;
    o.setActive(false);
    return o;
}

}  // namespace

TorvelWheatherSystem& buildWeather(sky::World& world, sky::Object& airport) {
    const AirportLayout& a = kAirportLayout;
    const WeatherTuning& t = kWeatherTuning;
    sky::Object& root = world.createObject("TorvelWheatherSystem");
    auto& w = root.addComponent<TorvelWheatherSystem>();
    w.WheatherSystem = w;
    w.daySky = sky::Material::makeSky(sky::SkyKind::Day);
    w.rainSky = sky::Material::makeSky(sky::SkyKind::Cloudy);
    w.nightSky = sky::Material::makeSky(sky::SkyKind::Night);
    // A world without a render system skips this and still gets the rest of the weather.
    if (auto* rs = world.system<sky::RenderSystem>()) rs->settings.skybox = w.daySky;
    // The light is looked up by path here, so it has to be in the world before this call.
    w.directionLight = world.find("/Directional Light");

    sky::Object& rain = fallingVfx(world, root, "RainVfx", sky::ParticlePreset::Rain, t);
    // The sound sits on the rain object itself, so activating the rain starts the loop. That
    // object is already inactive here, so building the scene plays nothing.
    auto& rainSound = rain.addComponent<sky::AudioSource>();
    rainSound.clip = stockSound("rain");
    rainSound.loop = true;
    rainSound.playOnActivate = true;
    rainSound.volume = t.rainVolume;
    w.rainVfx.emplace_back(rain);
    w.snowVfx.emplace_back(fallingVfx(world, root, "SnowVfx", sky::ParticlePreset::Snow, t));

    const sky::MaterialPtr lamps = lampMaterial();
    // This parent stays active; the groups below it are what get switched.
    sky::Object& night = world.createObject("NightLights", &airport);
    w.nightLights.emplace_back(lampGroup(world, night, "RunwayLights", sharedMesh(&runwayLamps), lamps));
    w.nightLights.emplace_back(lampGroup(world, night, "Windows", sharedMesh(&buildingLamps), lamps));
    sky::Object& obstruction = world.createObject("ObstructionLights", &night);
    placeObstructionLights(world, obstruction, a, t, lamps);
    // Registering the parent makes one entry switch all the roof lights, while each light's
    // flashing works on its own renderer.
    w.nightLights.emplace_back(obstruction);
    // Matches the day look the scene starts in; a group added to nightLights after this loop would
    // start lit.
    for (const auto& l : w.nightLights) l->setActive(false);
    placeRadar(world, airport, a, t);

    // An airport without a "Sea" object simply gets no drift.
    if (sky::Object* sea = airport.find("Sea")) {
        auto& drift = sea->addComponent<MoveTexture>();
        drift.scrollSpeedX = t.seaDrift.x;
        drift.scrollSpeedY = t.seaDrift.y;
    }
    return w;
}

void placeFpsReadout(sky::World& world) {
    sky::Object& canvas = world.createObject("FpsCanvas");
    canvas.addComponent<sky::Canvas>().sortOrder = kFpsCanvasOrder;
    // Anchored to the bottom right corner; half the 220 width against an offset of -120 leaves a
    // 10 unit margin.
    sky::Object& o = node(canvas, "FpsText", {1.0f, 0.0f}, {220, 36}, {-120, 24});
    sky::Text& text = label(o, "", 22.0f, sky::TextAnchor::MiddleRight, kGold);
    text.setEnabled(false);  // a diagnostic: `set /FpsCanvas/FpsText Text.enabled true` shows it
    o.addComponent<FpsChecker>().updateInterval = kWeatherTuning.fpsInterval;
}

void addWeatherLocks(TorvelWheatherSystem& weather, sky::Object& cloudyModeBtn, sky::Object& nightModeBtn) {
    // A locked card shows dimmed (its button is off) with a "Watch ad" button hung under it: the
    // overlay stays the card's child, as the unlock needs, but lies on nothing the card shows.
    auto overlay = [](sky::Object& modeBtn) -> sky::Button& {
        // Its centre is 44 below the card's bottom edge and its half height is 36, so a gap of 8
        // separates the two.
        sky::Object& o = node(modeBtn, "WatchAd", {0.5f, 0.0f}, {240, 72}, {0, -44});
        image(o, kGold, "round");
        auto& b = o.addComponent<sky::Button>();
        const sky::Color ink{0.1f, 0.1f, 0.1f, 1.0f};
        // The icons do not take pointer hits, so a tap on them reaches the button they lie on.
        image(node(o, "Icon", {0.0f, 0.5f}, {32, 32}, {34, 0}), ink, "icon/lock").raycastTarget = false;
        image(node(o, "Ad", {0.0f, 0.5f}, {26, 26}, {68, 0}), ink, "icon/ad").raycastTarget = false;
        label(node(o, "Caption", {0.0f, 0.5f}, {140, 40}, {156, 0}), "Watch ad", 24.0f, sky::TextAnchor::MiddleCenter, ink);
        return b;
    };
    // Only the references are stored here; no click handler is attached.
    weather.WatchAdCloudyBtn = overlay(cloudyModeBtn);
    weather.WatchAdNightBtn = overlay(nightModeBtn);
}

sky::Object& addWeatherLookButtons(TorvelWheatherSystem& weather, sky::Object& parent) {
    // A column right of the pause card (whose centre is 90 left of the panel's).
    sky::Object& row = node(parent, "WeatherLook", {0.5f, 0.5f}, {150, 300}, {295, 0});
    image(row, kCard, "panel");
    label(node(row, "Caption", {0.5f, 1.0f}, {140, 44}, {0, -30}), "Sky now", 26.0f);
    // The three arrays run in parallel: a new or moved entry must change in all of them, or a
    // caption would end up on another look's button.
    const char* names[3] = {"DayLookBtn", "CloudyLookBtn", "NightLookBtn"};
    const char* captions[3] = {"Day", "Cloudy", "Night"};
    sky::Ref<sky::Button>* fields[3] = {&weather.DayBtn, &weather.cloudyBtn, &weather.NightBtn};
    for (int i = 0; i < 3; ++i) {
        // Centres lie at -96, -178 and -260, which leaves 10 between the 72-high buttons and ends
        // the last at -296, just inside the 300-high panel.
        sky::Object& b = node(row, names[i], {0.5f, 1.0f}, {130, 72}, {0, -96.0f - 82.0f * static_cast<float>(i)});
        sky::Button& btn = button(b, captions[i], 24.0f);
        // Relies on button() having put an Image on the object, as the result is used without a
        // null check.
        b.getComponent<sky::Image>()->sprite = "panel";
        image(node(b, "Ad", {1.0f, 1.0f}, {24, 24}, {-4, -4}), kGold, "icon/ad").raycastTarget = false;
        *fields[i] = btn;
    }
    return row;
}

}  // namespace content
