/*
 * Hands over to another scene in its start callback, using the index set on the component.
 */
#include "game/menus/SceneLoad.h"

#include "engine/core/world.h"

void SceneLoad::onStart() { world().loadScene(sceneIndex); }

void SceneLoad::describe(sky::Describer& d) { d.field("sceneIndex", sceneIndex); }
