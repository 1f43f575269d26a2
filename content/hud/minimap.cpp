#include "content/hud/minimap.h"

#include <memory>

#include "content/panels/ui_parts.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/cameras/CreateTargetLineOnMap.h"
#include "game/cameras/FollowPlayerCustomMap.h"
#include "game/gameplay/GameManager.h"

namespace content {

namespace {

using ui::image;
using ui::node;

const sky::Color kRim{1.0f, 1.0f, 1.0f, 0.85f};
const sky::Color kFrame{0.05f, 0.08f, 0.12f, 0.85f};
const sky::Color kBigMapDimmer{0.0f, 0.0f, 0.0f, 0.45f};  // the HUD stays in view, dimmed, behind the open map

// A map camera: a rig that follows the active player at `height`, its camera looking straight
// down into `texture`, redrawn every `frameInterval` frames. The minimap's rig turns with the player's heading; the big map's keeps north up.
sky::Object& mapCamera(sky::World& world, const std::string& name, bool turnWithPlayer, float halfSize,
                       sky::RenderTexturePtr texture, int frameInterval) {
    const MapTuning& t = kMapTuning;
    sky::Object& rig = world.createObject(name);
    rig.transform().setPosition({0.0f, t.cameraHeight, 0.0f});
    auto& follow = rig.addComponent<FollowPlayerCustomMap>();
    follow.followPosition = true;
    follow.followRotation = turnWithPlayer;
    sky::Object& camObj = world.createObject("Camera", &rig);
    camObj.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto& cam = camObj.addComponent<sky::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = halfSize;
    cam.nearClipPlane = 1.0f;
    cam.farClipPlane = t.cameraHeight + 100.0f;
    cam.clearFlags = sky::CameraClear::SolidColor;
    cam.backgroundColor = t.background;
    cam.fog = false;
    cam.setAspect(1.0f);
    cam.targetTexture = std::move(texture);
    cam.frameInterval = frameInterval;
    cam.cullingMask &= ~(1u << kScreenOnlyLayer);
    return rig;
}

}  // namespace

void buildMaps(sky::World& world, GameManager& gm) {
    const MapTuning& t = kMapTuning;
    auto small = std::make_shared<sky::RenderTexture>("minimap", t.textureSize, t.textureSize);
    auto big = std::make_shared<sky::RenderTexture>("bigmap", t.bigTextureSize, t.bigTextureSize);
    sky::Object& cam1 = mapCamera(world, "orthoCam1", true, t.radarDistance, small, t.frameInterval);
    sky::Object& cam2 = mapCamera(world, "orthoCam2", false, t.bigMapHalfSize, big, 1);
    cam2.setActive(false);

    sky::Object& canvas = world.createObject("map");
    // The HUD's units and safe area, so the minimap keeps its place among the HUD's controls.
    auto& mapCanvas = canvas.addComponent<sky::Canvas>();
    mapCanvas.sortOrder = 2;
    mapCanvas.minDpPerUnit = 0.75f;
    mapCanvas.useSafeArea = true;
    mapCanvas.safeMargin = 12.0f;

    // The round minimap, top right: the camera's picture, the radar's icons, a rim, the player's arrow.
    sky::Object& mini = node(canvas, "MiniMap", {1.0f, 1.0f}, {t.widgetSize, t.widgetSize}, t.widgetOffset);
    auto& picture = image(mini, ui::kWhite, "minimap");
    picture.circular = true;
    picture.raycastTarget = false;
    auto& radar = mini.addComponent<sky::RadarMinimap>();
    radar.radarDistance = t.radarDistance;
    radar.rotateWithPlayer = true;
    sky::Object& rim = ui::filled(mini, "Rim");
    image(rim, kRim, "ring").raycastTarget = false;
    image(node(mini, "PlayerArrow", {0.5f, 0.5f}, {26, 26}), ui::kWhite, "icon/up").raycastTarget = false;

    // The big map, north up, over the middle of the dimmed screen, in its frame; a tap anywhere
    // closes it again. The dimmer reaches past the safe area to the screen's edges.
    sky::Object& bigMap = ui::filled(canvas, "MapBig", -t.bigMapBleed);
    image(bigMap, kBigMapDimmer);
    bigMap.addComponent<sky::Button>().onClick.bind(gm, "OnMapClick");
    sky::Object& frame = node(bigMap, "Frame", {0.5f, 0.5f}, {t.bigMapSize + 12.0f, t.bigMapSize + 48.0f});
    image(frame, kFrame, "panel").raycastTarget = false;
    sky::Object& bigPicture = node(frame, "Picture", {0.5f, 1.0f}, {t.bigMapSize, t.bigMapSize}, {0.0f, -t.bigMapSize * 0.5f - 6.0f});
    image(bigPicture, ui::kWhite, "bigmap").raycastTarget = false;
    // The big map stays centred on the player, north up: the player is the ringed dot in its middle.
    image(node(bigPicture, "Player", {0.5f, 0.5f}, {30, 30}), ui::kWhite, "ring").raycastTarget = false;
    image(node(bigPicture, "PlayerDot", {0.5f, 0.5f}, {12, 12}), ui::kWhite, "circle").raycastTarget = false;
    ui::label(node(frame, "Hint", {0.5f, 0.0f}, {t.bigMapSize, 36.0f}, {0.0f, 21.0f}), "Tap the map to close it", 24);
    bigMap.setActive(false);
    canvas.setActive(false);

    // The guide line, high above the level on the map-only layer.
    sky::Object& line = world.createObject("mapGuideLine");
    line.layer = kMapOnlyLayer;
    auto& lr = line.addComponent<sky::LineRenderer>();
    lr.startWidth = lr.endWidth = t.guideLineWidth;
    lr.startColor = lr.endColor = t.guideLineColor;
    line.addComponent<CreateTargetLineOnMap>();

    gm.map = &canvas;
    gm.miniMap = &mini;
    gm.mapBigBtn = &bigMap;
    // The minimap's frame: shown with the map whenever a player moves (the big map opens only
    // from its button).
    gm.mapOutline = &rim;
    gm.orthoCam1 = &cam1;
    gm.orthoCam2 = &cam2;
    gm.mapGuideLine = &line;
    // The big map covers the controls and the minimap while it is open.
    gm.objectsToHide.emplace_back(&mini);
}

sky::MinimapMarker& addMapMarker(sky::Object& o, MapMarkerKind kind, const GameManager& gm) {
    struct Look {
        const char* sprite;
        sky::Color color;
    };
    // Shapes first, colours second: no two kinds share a shape.
    static constexpr Look kLooks[] = {
        {"icon/down", {0.2f, 1.0f, 0.35f, 1.0f}},   // LandingZone: an arrow down onto it
        {"ring", {1.0f, 0.8f, 0.2f, 1.0f}},         // Ring
        {"icon/star", {1.0f, 0.9f, 0.2f, 1.0f}},    // Star
        {"icon/plane", {1.0f, 0.45f, 0.3f, 1.0f}},  // Plane
        {"icon/user", {0.4f, 0.8f, 1.0f, 1.0f}},    // Person
        {"icon/close", {1.0f, 0.3f, 0.25f, 1.0f}},  // CrashSite
        {"icon/trophy", {1.0f, 1.0f, 1.0f, 1.0f}},  // Finish: a course's finish line
    };
    const Look& look = kLooks[static_cast<int>(kind)];
    auto& m = o.addComponent<sky::MinimapMarker>();
    m.sprite = look.sprite;
    m.color = look.color;
    if (gm.miniMap) m.minimap = gm.miniMap->getComponent<sky::RadarMinimap>();
    // A marker that is already live registered before it knew its minimap.
    if (m.minimap && m.isActiveAndEnabled()) m.minimap->add(m);
    return m;
}

sky::Camera& addScreenCamera(sky::Object& o) {
    auto& c = o.addComponent<sky::Camera>();
    c.cullingMask &= ~(1u << kMapOnlyLayer);
    return c;
}

}  // namespace content
