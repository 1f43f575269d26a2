#pragma once
// The round radar minimap: a UI widget that keeps an icon for each marked world object, placed
// around the followed player at the map's scale and turned with the player's heading, the way a
// top-down camera under the same widget sees the ground. Markers sit on the objects; each starts
// hidden and shows while it is enabled and within `radarDistance` of the player (or, pinned to the
// rim, on the rim beyond it).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/color.h"

namespace sky {

class Object;
class MinimapMarker;
class RectTransform;

class RadarMinimap : public Component {
    SKY_COMPONENT(RadarMinimap)
public:
    /// The transform at the map's centre; no icon shows while it is unset.
    Ref<Object> player;
    /// World units from the centre to the rim (a map camera's orthographic half size).
    float radarDistance = 300.0f;
    /// Turn the map so the player's heading points up (else north is up).
    bool rotateWithPlayer = true;

    /// Called by markers: gives `m` an icon on this map (once).
    void add(MinimapMarker& m);
    /// Icons now shown.
    int visibleIcons() const;
    /// The markers whose icons are shown now.
    std::vector<const MinimapMarker*> shownMarkers() const;
    /// Where `world` lands on the map, in the widget's units from its centre (y up). False when
    /// there is no player.
    bool mapPoint(glm::vec3 world, glm::vec2& out) const;

    void onCreate() override;
    void onAfterFrame() override;
    void onDestroy() override;
    void describe(Describer& d) override;

private:
    struct Entry {
        Ref<MinimapMarker> marker;
        Ref<Object> icon;
        Ref<RectTransform> iconRect;
    };
    std::vector<Entry> entries_;
    Ref<RectTransform> rect_;  // the widget's own rect (its size sets the map's scale)
};

class MinimapMarker : public Component {
    SKY_COMPONENT(MinimapMarker)
public:
    /// The map to show on (content sets the controller on the game's minimap object).
    Ref<RadarMinimap> minimap;
    /// The icon's shape: a UI sprite ("icon/star", "ring", ...). Objectives differ by shape, not
    /// by colour alone.
    std::string sprite = "circle";
    Color color{1.0f, 0.8f, 0.2f, 1.0f};
    /// Icon size, canvas units.
    float size = 26.0f;
    /// Set by HideMarker: the icon stays hidden for good.
    bool hidden = false;
    /// Out of range the icon rides the map's rim, the way the object lies, instead of hiding
    /// (a pointer to what the player must find next).
    bool pinToRim = false;

    /// Hides this marker's icon.
    void HideMarker() { hidden = true; }

    void onActivate() override;
    void describe(Describer& d) override;
};

}  // namespace sky
