/*
 * Keeps the player's settings in step between the preference store, the settings panel and what
 * they steer: the stick, the HUD layout, the volumes, the camera and the graphics quality. Stored
 * values are read and checked on creation and applied at start. A change through SetValue is
 * clamped, saved and followed by a full Apply, while a switch made on the camera itself comes back
 * through CameraSwitched. The HUD is laid out from a record of its first placement, never from its
 * current one, so it can be redone without drifting, and each frame checks whether the canvas
 * calls for that.
 */
#include "game/menus/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/cameras/ChaseCamSwitch.h"

namespace {

// Left and right swap about the parent's centre: the anchors, the pivot and the offset.
void mirror(sky::RectTransform& r) {
    // The old left edge is kept because the next line overwrites it. Anchors 0 to 0.25 become 0.75
    // to 1, a pivot of 0 becomes 1 and an offset of 20 becomes -20.
    const float minX = r.anchorMin.x;
    r.anchorMin.x = 1.0f - r.anchorMax.x;
    r.anchorMax.x = 1.0f - minX;
    r.pivot.x = 1.0f - r.pivot.x;
    r.anchoredPosition.x = -r.anchoredPosition.x;
}

bool listed(const std::vector<sky::Ref<sky::RectTransform>>& list, const sky::RectTransform* r) {
    return std::any_of(list.begin(), list.end(), [r](const auto& e) { return e.get() == r; });
}

}  // namespace

void PlayerSettings::onCreate() {
    instance = this;
    load();
}

void PlayerSettings::onStart() { Apply(); }

// The room changes with the window or the phone's rotation.
void PlayerSettings::onFrame() {
    // Comparing floats exactly works here: unchanged inputs give the same scale again, so a
    // difference means that the canvas or the setting changed.
    if (hudScale() != laidOutScale_ || portraitNow() != laidOutPortrait_) layOut();
}

float PlayerSettings::hudScale() const {
    const float k = float(value(kHudScale)) / 100.0f;
    const sky::Canvas* c = hudCanvas.get();
    // Sizes up to 100% need no extra room and are returned as they are. The last test also keeps
    // the division below from dividing by zero.
    if (!c || k <= 1.0f || !(hudFullHeight > hudBaseHeight)) return k;
    const glm::vec2 size = c->layoutRect().size;
    // Enlargement is granted in proportion to the spare room. With a base height of 720, a full
    // height of 1080 and a canvas of 900, room is 0.5, so 150% becomes 1.25. If widths are set
    // too, the tighter direction decides.
    float room = std::clamp((size.y - hudBaseHeight) / (hudFullHeight - hudBaseHeight), 0.0f, 1.0f);
    if (hudFullWidth > hudBaseWidth) room = std::min(room, std::clamp((size.x - hudBaseWidth) / (hudFullWidth - hudBaseWidth), 0.0f, 1.0f));
    return 1.0f + (k - 1.0f) * room;
}

bool PlayerSettings::portraitNow() const {
    const sky::Canvas* c = hudCanvas.get();
    if (!c) return false;
    const glm::vec2 size = c->layoutRect().size;
    return size.x < size.y;
}

void PlayerSettings::onDestroy() {
    // Another object may have taken over as the instance by now, and it must not be cleared.
    if (instance == this) instance = nullptr;
}

void PlayerSettings::load() {
    const auto& prefs = world().prefs();
    const auto& stored = prefs.values();
    for (Setting& s : settings) {
        s.value = s.defaultValue;
        if (const auto it = stored.ints.find(s.key); it != stored.ints.end()) {
            // A stored number out of range gives the default, not the nearest limit as in
            // SetValue. The store itself is left as it is.
            if (it->second >= s.minValue && it->second <= s.maxValue) s.value = it->second;
            else sky::logWarning("{} = {} is outside {} to {}; using {}", s.key, it->second, s.minValue, s.maxValue, s.defaultValue);
        } else if (const auto st = stored.strings.find(s.key); st != stored.strings.end()) {
            sky::logWarning("{} = \"{}\" is not a whole number; using {}", s.key, st->second, s.defaultValue);
        }
    }
}

void PlayerSettings::save(const Setting& s) {
    auto& prefs = world().prefs();
    prefs.setInt(s.key, s.value);
    prefs.save();
}

int PlayerSettings::value(std::string_view key) const {
    const Setting* s = const_cast<PlayerSettings*>(this)->find(key);
    // An unknown key reads as 0, so callers for whom 0 has a meaning of its own must allow for a
    // missing setting, as layOut and the graphics part of Apply do.
    return s ? s->value : 0;
}

void PlayerSettings::SetValue(int index, int v) {
    if (index < 0 || index >= int(settings.size())) {
        sky::logWarning("PlayerSettings.SetValue: no setting {} (there are {})", index, settings.size());
        return;
    }
    Setting& s = settings[std::size_t(index)];
    v = std::clamp(v, s.minValue, s.maxValue);
    const auto& stored = world().prefs().values().ints;
    // An unchanged value is skipped only if the store already holds it, so choosing the default
    // for the first time is still written down.
    if (const auto it = stored.find(s.key); v == s.value && it != stored.end() && it->second == v) return;
    s.value = v;
    save(s);
    Apply();
}

void PlayerSettings::ResetToDefaults() {
    for (Setting& s : settings) {
        s.value = s.defaultValue;
        world().prefs().setInt(s.key, s.value);
    }
    // The store is saved once after the loop, not once for each setting as save would do.
    world().prefs().save();
    Apply();
}

void PlayerSettings::showOnPanel(const Setting& s) {
    // Setting the controls without notification keeps a displayed value from coming back as a
    // change by the player.
    if (auto* sl = s.slider.get()) sl->setValueWithoutNotify(float(s.value));
    if (auto* t = s.toggle.get()) t->setIsOnWithoutNotify(s.value != 0);
    if (auto* r = s.readout.get())
        r->text = s.toggle                                                  ? (s.value != 0 ? "On" : "Off")
                  : s.value >= 0 && std::size_t(s.value) < s.choices.size() ? s.choices[std::size_t(s.value)]
                                                                            : std::to_string(s.value) + s.unit;
}

void PlayerSettings::layOut() {
    // The record is made once, before anything is moved; later the rects hold scaled or mirrored
    // values. A rect in several lists gets one entry with several flags.
    if (layout_.empty()) {
        auto record = [this](const sky::Ref<sky::RectTransform>& r) {
            sky::RectTransform* rt = r.get();
            if (!rt || std::any_of(layout_.begin(), layout_.end(), [rt](const Placement& p) { return p.rect.get() == rt; }))
                return;
            layout_.push_back({r, rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta,
                               listed(handed, rt), listed(scaled, rt), listed(widened, rt), listed(carried, rt)});
        };
        for (const auto* list : {&handed, &scaled, &widened, &carried})
            for (const auto& r : *list) record(r);
        // Rects named only for portrait are recorded too, so that turning back to landscape can
        // restore them.
        for (const PortraitPlace& up : portrait) record(up.rect);
        for (Placement& p : layout_)
            for (std::size_t i = 0; i < portrait.size(); ++i)
                if (portrait[i].rect.get() == p.rect.get()) p.upright = int(i);
    }
    const float k = hudScale();
    laidOutScale_ = k;
    laidOutPortrait_ = portraitNow();
    const bool left = value(kLeftHanded) != 0;
    for (const Placement& p : layout_) {
        sky::RectTransform* rt = p.rect.get();
        if (!rt) continue;
        const PortraitPlace* up =
            laidOutPortrait_ && p.upright >= 0 && std::size_t(p.upright) < portrait.size() ? &portrait[std::size_t(p.upright)] : nullptr;
        rt->anchorMin = up ? up->anchor : p.anchorMin;
        rt->anchorMax = up ? up->anchor : p.anchorMax;
        rt->pivot = up ? up->pivot : p.pivot;
        // A scale of 0 means the setting is missing and leaves sizes alone. Scaled rects grow both
        // ways, widened ones only across.
        const glm::vec2 grow = k <= 0.0f ? glm::vec2(1.0f) : p.scaled ? glm::vec2(k) : p.widened ? glm::vec2(k, 1.0f) : glm::vec2(1.0f);
        // Carried rects move without growing: at a scale of 1.25 an offset of (100, 40) becomes
        // (125, 50).
        rt->anchoredPosition = (up ? up->position : p.position) * (p.carried && k > 0.0f ? glm::vec2(k) : grow);
        rt->sizeDelta = (up ? up->size : p.size) * grow;
        // Mirroring comes last and works on values just written from the record, so a repeated
        // layout does not flip the rect back.
        if (left && p.handed) mirror(*rt);
    }
}

void PlayerSettings::Apply() {
    for (const Setting& s : settings) showOnPanel(s);
    if (auto* j = stick.get()) {
        const float t = float(value(kStickCurve)) / 100.0f;
        // The percentage runs from a linear response to the strongest curve: 50 with a maximum
        // exponent of 3 gives 2. A maximum below 1 counts as 1.
        j->responseExponent = 1.0f + t * (std::max(1.0f, maxCurveExponent) - 1.0f);
        j->invertVertical = value(kInvertPitch) != 0;
        j->deadZone = float(value(kDeadZone)) / 100.0f;
    }
    layOut();
    if (auto* audio = world().system<sky::AudioSystem>()) {
        audio->masterVolume = float(value(kMasterVolume)) / 100.0f;
        audio->musicVolume = float(value(kMusicVolume)) / 100.0f;
        audio->effectsVolume = float(value(kEffectsVolume)) / 100.0f;
        audio->voicesVolume = float(value(kVoicesVolume)) / 100.0f;
    }
    if (auto* c = camera.get()) c->chaseSelected = value(kCamera) != 0;
    // Without the find test a missing setting would read as 0 and force Auto.
    if (auto* rs = world().system<sky::RenderSystem>(); rs && find(kGraphics)) {
        constexpr sky::GraphicsQuality levels[] = {sky::GraphicsQuality::Auto, sky::GraphicsQuality::Low, sky::GraphicsQuality::High};
        rs->quality = levels[std::clamp(value(kGraphics), 0, 2)];
    }
}

PlayerSettings::Setting* PlayerSettings::find(std::string_view key) {
    for (Setting& s : settings)
        if (s.key == key) return &s;
    return nullptr;
}

void PlayerSettings::CameraSwitched() {
    Setting* s = find(kCamera);
    const ChaseCamSwitch* c = camera.get();
    if (!s || !c) return;
    // Here the camera leads and the setting follows, so only this one is saved and shown, with no
    // need for Apply.
    s->value = c->chaseSelected ? 1 : 0;
    save(*s);
    showOnPanel(*s);
}

void PlayerSettings::describe(sky::Describer& d) {
    d.field("maxCurveExponent", maxCurveExponent);
    SKY_REF(d, stick);
    SKY_REF(d, handed);
    SKY_REF(d, scaled);
    SKY_REF(d, widened);
    SKY_REF(d, carried);
    SKY_REF(d, camera);
    SKY_REF(d, hudCanvas);
    d.field("hudBaseHeight", hudBaseHeight);
    d.field("hudFullHeight", hudFullHeight);
    d.field("hudBaseWidth", hudBaseWidth);
    d.field("hudFullWidth", hudFullWidth);
    d.op("SetValue", &PlayerSettings::SetValue);
    d.op("ResetToDefaults", &PlayerSettings::ResetToDefaults);
    d.op("Apply", &PlayerSettings::Apply);
    d.op("CameraSwitched", &PlayerSettings::CameraSwitched);
}
