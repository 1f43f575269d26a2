#pragma once
// The map: two top-down orthographic cameras over the active player (the round minimap in the
// HUD's top-right corner and the big map the map button opens), the guide line they alone see,
// and the objective markers.
#include "engine/core/world.h"
#include "platform/minimap/radar_minimap.h"

class GameManager;

namespace sky {
class Camera;
}

namespace content {

/// Layer of what only the map cameras show (the guide line); every other camera leaves it out.
inline constexpr int kMapOnlyLayer = 8;
/// Layer of what only the screen's cameras show (labels standing in the world): the map cameras
/// leave it out, as letters seen from above are only a smudge on the map.
inline constexpr int kScreenOnlyLayer = 9;

/// Designer numbers of the map.
struct MapTuning {
    /// Minimap: world units from its centre to its rim, and the widget's size (canvas units).
    float radarDistance = 600.0f;
    float widgetSize = 140.0f;
    /// Its centre, from the top-right corner of the HUD's safe area: under the readouts, beside the
    /// map button, and above the engine's hold hint on a 640x360 screen.
    glm::vec2 widgetOffset{-162.0f, -144.0f};
    int textureSize = 256;
    /// The minimap's picture is redrawn on every nth frame (it moves slowly; its pass is a
    /// whole extra scene on a software renderer).
    int frameInterval = 2;
    /// Big map: world units from its centre to the top edge, and its on-screen size.
    float bigMapHalfSize = 1400.0f;
    float bigMapSize = 400.0f;  // with its frame, inside the smallest screen's 456 units
    float bigMapBleed = 160.0f;  // its dimmer reaches past the safe area to the screen's edges
    int bigTextureSize = 512;
    /// Map cameras look down from here (above the guide line at 1000).
    float cameraHeight = 1100.0f;
    /// Guide line: width on the map, world units (about 4 pixels on the minimap).
    float guideLineWidth = 9.0f;
    glm::vec4 guideLineColor{1.0f, 0.85f, 0.1f, 1.0f};
    /// What the map shows where nothing is (open sea seen from above).
    glm::vec4 background{0.1f, 0.35f, 0.55f, 1.0f};
};
inline constexpr MapTuning kMapTuning{};

/// What a marker stands for; each has its own shape on the map.
enum class MapMarkerKind { LandingZone, Ring, Star, Plane, Person, CrashSite, Finish };

/// Builds the map canvas (root "map", shown while a player moves), the minimap widget
/// (gm.miniMap), the big map (gm.mapBigBtn, gm.mapOutline), the map cameras (gm.orthoCam1,
/// gm.orthoCam2) and the guide line (gm.mapGuideLine).
void buildMaps(sky::World& world, GameManager& gm);

/// Marks `o` on the minimap with the shape of `kind` (enabled: shown whenever in range).
sky::MinimapMarker& addMapMarker(sky::Object& o, MapMarkerKind kind, const GameManager& gm);

/// A camera drawing to the screen, on `o`: it leaves the map-only layer out (the map cameras
/// leave the screen-only layer out themselves).
sky::Camera& addScreenCamera(sky::Object& o);

}  // namespace content
