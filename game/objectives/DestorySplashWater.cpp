/*
 * Destroys the whole object it sits on; LevelCompCollider calls it on leaving the water.
 */
#include "game/objectives/DestorySplashWater.h"

#include "engine/core/world.h"

void DestorySplashWater::DestoryThis() { world().destroy(object()); }
