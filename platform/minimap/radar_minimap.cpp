/*
 * Keeps one UI icon per registered marker and repositions it after each frame. A marker registers
 * itself through add() when it activates, and its entry outlives a later deactivation, which only
 * hides the icon. onAfterFrame() first drops entries whose marker is gone, then asks mapPoint()
 * for each remaining position and decides whether the icon shows.
 */
#include "platform/minimap/radar_minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace sky {

void RadarMinimap::add(MinimapMarker& m) {
    // A marker calls this on every activation, so a repeat must not create a second icon.
    for (const Entry& e : entries_)
        if (e.marker.get() == &m) return;
    Object& icon = world().createObject("Marker " + m.object().name, &object());
    auto& rect = icon.addComponent<RectTransform>();
    rect.place({0.5f, 0.5f}, {m.size, m.size});
    auto& img = icon.addComponent<Image>();
    img.sprite = m.sprite;
    img.color = m.color;
    img.raycastTarget = false;
    icon.setActive(false);  // shown by the next placement when in range
    entries_.push_back({&m, &icon, &rect});
}

void RadarMinimap::onCreate() { rect_ = getComponent<RectTransform>(); }

bool RadarMinimap::mapPoint(glm::vec3 w, glm::vec2& out) const {
    if (!player) return false;
    const glm::vec2 size = rect_ ? rect_->size() : glm::vec2(0.0f);
    const float radius = std::min(size.x, size.y) * 0.5f;
    const glm::vec3 p = player->transform().position();
    const glm::vec2 d(w.x - p.x, w.z - p.z);
    glm::vec2 local = d;
    if (rotateWithPlayer) {
        // At yaw 90 the player faces +x: an offset of (1, 0) becomes (0, 1), straight up.
        const float yaw = glm::radians(player->transform().eulerAngles().y);
        // The player's forward (sin, cos) maps to up and its right (cos, -sin) to the right.
        local = {d.x * std::cos(yaw) - d.y * std::sin(yaw), d.x * std::sin(yaw) + d.y * std::cos(yaw)};
    }
    // With a radius of 100 and radarDistance 300, 150 units away lands 50 from the centre. Nothing
    // is clamped here, so far points fall outside the rim.
    out = radarDistance > 0.0f ? local / radarDistance * radius : glm::vec2(0.0f);
    return true;
}

void RadarMinimap::onAfterFrame() {
    // Runs before the placement loop, which dereferences each marker unchecked.
    std::erase_if(entries_, [this](const Entry& e) {
        if (e.marker) return false;
        if (e.icon) world().destroy(*e.icon);
        return true;
    });
    for (const Entry& e : entries_) {
        if (!e.icon) continue;
        const MinimapMarker& m = *e.marker;
        glm::vec2 at;
        // mapPoint() comes last: its success means `at` is set and the player exists, as the block
        // below needs.
        bool show = m.isActiveAndEnabled() && !m.hidden && mapPoint(m.transform().position(), at);
        if (show) {
            const glm::vec3 d = m.transform().position() - player->transform().position();
            const float far = std::hypot(d.x, d.z);
            // At 600 units with radarDistance 300, `at` is halved, from twice the radius back to
            // the rim.
            if (far > radarDistance && m.pinToRim) at *= radarDistance / far;
            else show = far <= radarDistance;
        }
        if (show && e.iconRect) e.iconRect->anchoredPosition = at;
        if (e.icon->activeSelf() != show) e.icon->setActive(show);
    }
}

int RadarMinimap::visibleIcons() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const Entry& e) { return e.icon && e.icon->activeSelf(); }));
}

// Unlike visibleIcons(), this leaves out icons whose parent is inactive.
std::vector<const MinimapMarker*> RadarMinimap::shownMarkers() const {
    std::vector<const MinimapMarker*> out;
    for (const Entry& e : entries_)
        if (e.icon && e.icon->activeInHierarchy() && e.marker) out.push_back(e.marker.get());
    return out;
}

void RadarMinimap::onDestroy() { entries_.clear(); }

void RadarMinimap::describe(Describer& d) {
    d.field("player", player);
    d.field("radarDistance", radarDistance);
    d.field("rotateWithPlayer", rotateWithPlayer);
}

void MinimapMarker::onActivate() {
    if (minimap) minimap->add(*this);
}

void MinimapMarker::describe(Describer& d) {
    SKY_REF(d, minimap);
    d.field("sprite", sprite);
    d.field("size", size);
    d.field("hidden", hidden);
    d.field("pinToRim", pinToRim);
    d.op("HideMarker", &MinimapMarker::HideMarker);
}

}  // namespace sky
