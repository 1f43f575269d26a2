/*
 * Null-tolerant helpers for gameplay code: a missing object, component, clip or field makes a call
 * do nothing or report nothing found. The first group switches and labels scene objects, and the
 * last reaches fields and operations by their described names, so callers need not know the
 * component's class.
 */
#include "game/gameplay/gameplay_util.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/GameManager.h"

namespace gameplay {

void setActive(const sky::Ref<sky::Object>& o, bool on) {
    if (o) o->setActive(on);
}

void setParentActive(const sky::Ref<sky::Object>& o, bool on) {
    if (o && o->parent()) o->parent()->setActive(on);
}

void setText(const sky::Ref<sky::Object>& o, const char* text) {
    if (o)
        if (auto* t = o->getComponent<sky::Text>()) t->text = text;
}

// Only direct children are searched for the caption; a Text nested deeper keeps its state.
void setButtonShown(const sky::Ref<sky::Object>& o, bool on) {
    if (!o) return;
    if (auto* b = o->getComponent<sky::Button>()) b->setEnabled(on);
    if (auto* i = o->getComponent<sky::Image>()) i->setEnabled(on);
    // Its caption goes with it: a hidden button leaves no stray label on the HUD.
    for (const auto& c : o->children())
        if (auto* t = c->getComponent<sky::Text>()) t->setEnabled(on);
}

void playOnce(GameManager& gm, const MenuScript::Clip MenuScript::*clip) {
    const MenuScript* ms = MenuScript::instance.get();
    auto* source = gm.getComponent<sky::AudioSource>();
    if (ms && source && ms->*clip) source->playOneShot(ms->*clip);
}

void setMarkerField(sky::Object& o, std::string_view field, std::string_view value) {
    for (const auto& c : o.components()) {
        const sky::FieldRef f = sky::findField(*c, field);
        // The result is dropped on purpose: text that does not suit the field raises no error
        // here.
        if (f.read) (void)sky::setFieldFromText(f, value);
    }
}

// A component whose reference is empty does not end the search; the first one that points at an
// object wins.
sky::Object* markerReference(sky::Object& o, std::string_view field) {
    for (const auto& c : o.components()) {
        const sky::FieldRef f = sky::findField(*c, field);
        if (f.object)
            if (sky::Object* target = f.object()) return target;
    }
    return nullptr;
}

// True means that the operation exists and was called without arguments, not that it achieved
// anything.
bool callIfPresent(sky::Component& c, std::string_view op) {
    const sky::OpInfo* info = sky::findOp(c, op);
    if (!info) return false;
    info->call(c, {});
    return true;
}

}  // namespace gameplay
