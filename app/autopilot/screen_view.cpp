/*
 * Rebuilds a snapshot of the current frame from the main camera, the renderers, the canvases and
 * the minimap, then lets a caller act on the controls found in it. ScreenReader::read() clears and
 * refills the one view_ it owns, so pointers and references into an earlier result must not be
 * kept past the next read. Actions get from a widget back to its object through a list filled in
 * step with the widgets. The stick and throttle use references picked up on the same walk, so none
 * of the actions has a target before the first read.
 */
#include "app/autopilot/screen_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_automation.h"
#include "game/cameras/AirCraftCam.h"
#include "game/cameras/CameraMultiTarget.h"
#include "platform/minimap/radar_minimap.h"

namespace app {

namespace {

bool endsWith(std::string_view s, std::string_view end) { return s.size() >= end.size() && s.substr(s.size() - end.size()) == end; }

// The leading whole number of a readout ("312 KM/H", "85 m"); nullopt when it has none.
std::optional<float> leadingNumber(std::string_view s) {
    // from_chars skips no leading space, so "85 m" gives 85, "-5 m" gives -5 and " 85" gives
    // nullopt. A number too large for an int sets ec and gives nullopt too.
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end == s.data()) return std::nullopt;
    return static_cast<float>(v);
}

// The plane the view camera frames: the chase camera's target, or the framing camera's first.
sky::Object* framed(const sky::Camera& cam) {
    const sky::Object& o = cam.object();
    // The chase camera may sit on a parent of the camera object; the framing camera must be on the
    // object itself. A chase camera without a target falls through to the second check.
    if (const auto* chase = o.getComponentInParent<AirCraftCam>(); chase && chase->target) return chase->target.get();
    if (const auto* frame = o.getComponent<CameraMultiTarget>(); frame && !frame->Targets.empty() && frame->Targets[0])
        return frame->Targets[0].get();
    return nullptr;
}

// Walks depth first, parent before children, so the first usable slider and the first active
// joystick in hierarchy order are kept. Each push to out is paired with one to objects, because
// objectOf matches the two by index.
void collectWidgets(sky::Object& o, std::vector<ScreenView::Widget>& out, std::vector<sky::Ref<sky::Object>>& objects,
                    sky::Ref<sky::Slider>& slider, sky::Ref<sky::Joystick>& stick) {
    // An inactive object hides its whole subtree.
    if (!o.activeInHierarchy()) return;
    auto* s = o.getComponent<sky::Slider>();
    if (s && !slider && s->usable()) slider = s;
    const auto* b = o.getComponent<sky::Button>();
    auto* j = o.getComponent<sky::Joystick>();
    if (j && !stick && j->isActiveAndEnabled()) stick = j;
    if ((b && b->usable()) || (s && s->usable()) || (j && j->isActiveAndEnabled())) {
        out.push_back({o.path(), "", true});
        objects.emplace_back(&o);
    }
    // An object with both a control and a text yields two entries with the same path, the control
    // first.
    if (const auto* t = o.getComponent<sky::Text>(); t && t->enabled()) {
        if (auto shown = sky::widgetText(o); shown && !shown->empty()) {
            out.push_back({o.path(), std::move(*shown), false});
            objects.emplace_back(&o);
        }
    }
    for (const auto& c : o.children()) collectWidgets(*c, out, objects, slider, stick);
}

}  // namespace

// The suffix is compared as plain characters: "Button" also matches "/EngineButton", so start it
// with a slash to match a whole name.
const ScreenView::Widget* ScreenView::widget(std::string_view suffix) const {
    for (const Widget& w : widgets)
        if (endsWith(w.path, suffix)) return &w;
    return nullptr;
}

const ScreenView::Widget* ScreenView::saying(std::string_view words) const {
    for (const Widget& w : widgets)
        if (!w.control && w.text.find(words) != std::string::npos) return &w;
    return nullptr;
}

std::vector<const ScreenView::Thing*> ScreenView::seen(std::string_view look) const {
    std::vector<const Thing*> out;
    for (const Thing& t : things)
        if (t.look == look) out.push_back(&t);
    return out;
}

const ScreenView& ScreenReader::read() {
    ScreenView& v = view_;
    v.time = world_.time().time;
    v.self.reset();
    v.things.clear();
    v.widgets.clear();
    v.markers.clear();
    v.speed.reset();
    v.altitude.reset();
    v.timer.reset();
    v.guideEnd.reset();
    // Must be emptied along with v.widgets, or the indexes of the two lists drift apart.
    widgetObjects_.clear();
    slider_ = nullptr;
    stick_ = nullptr;

    auto* rs = world_.system<sky::RenderSystem>();
    const sky::Camera* cam = rs ? rs->mainCamera() : nullptr;
    const sky::Object* self = nullptr;
    // Without a main camera the 3D parts stay empty, but the HUD and minimap are still read.
    if (cam) {
        const sky::Transform& t = cam->transform();
        v.eye = t.position();
        v.lookingAt = t.forward();
        if ((self = framed(*cam))) {
            const sky::Transform& s = self->transform();
            v.self = ScreenView::Thing{"self", s.position(), glm::vec3(0.0f), s.forward()};
        }
        const sky::Frustum frustum(cam->projectionMatrix() * cam->viewMatrix());
        const float far = cam->farClipPlane;
        for (const sky::MeshRenderer* r : rs->meshRenderers()) {
            if (!r->mesh || r->sharedMaterials.empty() || !r->sharedMaterials.front()) continue;
            const sky::Object& o = r->object();
            if (!(cam->cullingMask & (1u << o.layer))) continue;
            // Parts of the framed plane are left out of things; the plane is reported through
            // v.self.
            if (self && o.isChildOf(*self)) continue;
            const sky::Bounds& box = r->worldBounds();
            // The far limit is measured to the centre of the box, not to its nearest face.
            if (box.empty() || !frustum.intersects(box) || glm::distance(box.center(), v.eye) > far) continue;
            v.things.push_back({r->sharedMaterials.front()->name, box.center(), box.size(), o.transform().forward()});
        }
        // The guide line is drawn for the map cameras: the line that starts at the framed plane.
        float nearest = 1e30f;
        for (const sky::LineRenderer* line : rs->lineRenderers()) {
            const std::vector<glm::vec3> pts = line->worldPositions();
            if (pts.size() < 2 || !v.self) continue;
            bool mapped = false;
            // A line counts as drawn on the map when some camera with a target texture includes
            // its layer.
            for (const sky::Camera* c : rs->cameras()) mapped = mapped || (c->targetTexture && (c->cullingMask & (1u << line->object().layer)));
            if (!mapped) continue;
            // Distance is taken on the ground plane, ignoring height, since the line lies at the
            // map's height. The closest start wins.
            const glm::vec2 d{pts.front().x - v.self->position.x, pts.front().z - v.self->position.z};
            if (glm::length(d) < nearest) {
                nearest = glm::length(d);
                v.guideEnd = pts.back();
            }
        }
    }

    for (sky::Object* root : world_.roots())
        if (const auto* canvas = root->getComponent<sky::Canvas>(); canvas && canvas->enabled()) collectWidgets(*root, v.widgets, widgetObjects_, slider_, stick_);
    for (const ScreenView::Widget& w : v.widgets) {
        if (w.control) continue;
        if (endsWith(w.path, "/SpeedText")) {
            // The HUD shows eight times the speed, so "312 KM/H" becomes 39.
            if (auto n = leadingNumber(w.text)) v.speed = *n / 8.0f;
        } else if (endsWith(w.path, "/AltitudeText")) {
            v.altitude = leadingNumber(w.text);
        } else if (endsWith(w.path, "/SmallLevelTimer/Time")) {
            v.timer = leadingNumber(w.text);
        }
    }

    if (const auto* map = world_.findComponent<sky::RadarMinimap>(); map && map->object().activeInHierarchy())
        for (const sky::MinimapMarker* m : map->shownMarkers()) {
            glm::vec3 at = m->transform().position();
            // With no player the marker is its own centre, giving distance 0, so its position is
            // kept as it is.
            const glm::vec3 centre = map->player ? map->player->transform().position() : at;
            const glm::vec2 d(at.x - centre.x, at.z - centre.z);
            const bool onRim = glm::length(d) > map->radarDistance;
            // With a radarDistance of 100, an offset of (300, 400) has length 500 and shrinks to
            // (60, 80). The height becomes the centre's.
            if (onRim) at = centre + glm::vec3(d.x, 0.0f, d.y) * (map->radarDistance / glm::length(d));
            v.markers.push_back({m->sprite, at, onRim});
        }
    return v;
}

// Matches by address, not by path, so a copy of a Widget is not found. A reference kept across a
// read() may match whichever widget now occupies that address.
sky::Object* ScreenReader::objectOf(const ScreenView::Widget& w) const {
    for (std::size_t i = 0; i < view_.widgets.size() && i < widgetObjects_.size(); ++i)
        if (&view_.widgets[i] == &w) return widgetObjects_[i].get();
    return nullptr;
}

std::string ScreenReader::tap(const ScreenView::Widget& w) {
    sky::Object* o = objectOf(w);
    return o ? sky::automationClick(*o) : w.path + " is not on screen";
}

std::string ScreenReader::press(const ScreenView::Widget& w) {
    sky::Object* o = objectOf(w);
    return o ? sky::automationDown(*o) : w.path + " is not on screen";
}

// If read() ran since the press, look the widget up again before releasing it.
std::string ScreenReader::release(const ScreenView::Widget& w) {
    sky::Object* o = objectOf(w);
    return o ? sky::automationUp(*o) : w.path + " is not on screen";
}

void ScreenReader::stick(float x, float y) {
    // The joystick may have been disabled since the last read, so it is checked again here.
    if (sky::Joystick* j = stick_.get(); j && j->isActiveAndEnabled()) (void)j->setStick(std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f));
}

void ScreenReader::throttle(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    // The HUD's throttle: the one slider shown in flight.
    sky::Slider* slider = slider_.get();
    if (!slider || !slider->usable()) return;
    // Differences up to 0.002 are left alone, except that a request for 0 is sent until the slider
    // is exactly 0: one resting at 0.001 is still moved.
    if (std::abs(slider->value() - value) > 0.002f || (value == 0.0f && slider->value() != 0.0f))
        (void)sky::automationSlider(slider->object(), value);
}

}  // namespace app
