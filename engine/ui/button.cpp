/*
 * Turns pointer events into the button's down, up and click lists. press(), pressDown() and
 * release() do not run those lists themselves but hand the object to the world's UiSystem, and
 * fail when there is none.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace sky {
namespace {
UiSystem* uiOf(const Component& c, std::string* why) {
    auto* ui = c.world().system<UiSystem>();
    if (!ui && why) *why = "the world has no UI system";
    return ui;
}
}  // namespace

bool Button::press(std::string* why) {
    auto* ui = uiOf(*this, why);
    return ui && ui->click(object(), why);
}

bool Button::pressDown(std::string* why) {
    auto* ui = uiOf(*this, why);
    return ui && ui->pressDown(object(), why);
}

bool Button::release(std::string* why) {
    auto* ui = uiOf(*this, why);
    return ui && ui->release(object(), why);
}

unsigned Button::pointerMask() const { return Selectable::pointerMask() | pointerBit(PointerEventKind::Click); }

void Button::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (!interactable) return;
    downIds_.push_back(e.pointerId);
    onPointerDownEvent.invoke();
}

void Button::onPointerUp(const PointerEventData& e) {
    // There is no interactable check here: the recorded id decides, so a button disabled during a
    // hold still reports the up, and an up whose down was ignored stays silent.
    Selectable::onPointerUp(e);
    auto it = std::find(downIds_.begin(), downIds_.end(), e.pointerId);
    if (it == downIds_.end()) return;
    downIds_.erase(it);
    onPointerUpEvent.invoke();
}

void Button::onPointerClick(const PointerEventData&) {
    if (!interactable) return;
    // Played before the listeners, which may deactivate this button or its AudioSource.
    playClickSound();
    onClick.invoke();
}

void Button::playClickSound() {
    AudioClipPtr clip = clickClip;
    if (!clip)
        if (auto* ui = world().system<UiSystem>()) clip = ui->defaultClickClip;
    if (!clip) return;
    AudioSource* src = clickSource.get();
    if (!src) src = getComponentInParent<AudioSource>();
    // An inactive clickSource is not replaced by one from the parents; the click is silent, with
    // one warning per button.
    if (!src || !src->isActiveAndEnabled()) {
        if (!warnedNoSource_) logWarning("Button on {}: no active AudioSource for its click sound", object().path());
        warnedNoSource_ = true;
        return;
    }
    src->playOneShot(clip, clickVolume);
}

void Button::onDeactivate() {
    Selectable::onDeactivate();
    // An id kept past this point could let an up after reactivation run the list without a new
    // down.
    downIds_.clear();
}

void Button::describe(Describer& d) {
    describeSelectable(d);
    d.field("clickVolume", clickVolume);
}

}  // namespace sky
