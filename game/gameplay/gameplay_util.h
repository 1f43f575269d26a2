#pragma once
// Small steps the controller's operations repeat: switching optional scene objects, texts and
// buttons, its one-shot sounds, and fields and operations of components it knows only by name.
#include <string_view>

#include "engine/core/object.h"
#include "game/menus/MenuScript.h"

class GameManager;

namespace gameplay {

/// Activates or deactivates `o` when it is set.
void setActive(const sky::Ref<sky::Object>& o, bool on);
/// The same for the parent of `o`.
void setParentActive(const sky::Ref<sky::Object>& o, bool on);
/// Sets the Text on `o`, when both are there.
void setText(const sky::Ref<sky::Object>& o, const char* text);
/// Enables or disables the Button and the Image on `o`, and its caption (the object stays as it is).
void setButtonShown(const sky::Ref<sky::Object>& o, bool on);
/// Plays a clip of MenuScript once on the controller's own audio source (its one-shot sounds all play there).
void playOnce(GameManager& gm, const MenuScript::Clip MenuScript::*clip);
/// Writes `value` into the described field `field` of every component of `o` that has one.
void setMarkerField(sky::Object& o, std::string_view field, std::string_view value);
/// The object a described reference `field` of a component of `o` points at, or nullptr.
sky::Object* markerReference(sky::Object& o, std::string_view field);
/// Calls the named operation of `c` when its class has one; false otherwise.
bool callIfPresent(sky::Component& c, std::string_view op);

}  // namespace gameplay
