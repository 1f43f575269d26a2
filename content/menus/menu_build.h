#pragma once
// The builders of the menus' parts, one file each: the loading screens, the in-game panels and
// the showroom. menus.cpp puts them together.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/world.h"

class GameManager;
class MenuScript;

namespace content::menu_build {

/// The game scene's loading screen and the menus' fake loading overlay, each on its own canvas
/// (loading_screens.cpp).
void placeLoadingScreens(sky::World& world, MenuScript& ms);
/// The pause button, the pause panel and the music (in_game_panels.cpp).
void buildPause(sky::World& world, MenuScript& ms);
/// The free-flight reward and "not enough coins" popups (in_game_panels.cpp).
void buildPopups(sky::World& world, MenuScript& ms);
/// The character showroom (returned, hidden) and the menu camera (showroom.cpp).
sky::Object& buildShowroom(sky::World& world, MenuScript& ms);
/// A sound switch with its on and off icons, registered with `ms`; bound to OnUiBtnClick(op) (menus.cpp).
sky::Object& soundButton(sky::Object& parent, MenuScript& ms, const std::string& op, glm::vec2 anchor, glm::vec2 offset);

}  // namespace content::menu_build
