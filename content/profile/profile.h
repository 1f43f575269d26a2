#pragma once
// The player-profile pages on their own canvas "ProfileManager": the profile panel (name, age,
// the gender toggles, avatars and flags) and the airline-logo panel, and the profile card the
// main menu shows.
#include <glm/glm.hpp>

#include "engine/core/world.h"

class ProfileManager;

namespace content {

/// Draw order of the profile pages' canvas (over the menus, under the loading screens and ads).
inline constexpr int kProfileCanvasOrder = 33;

/// Builds both pages (the profile panel shown, the logo panel hidden) and registers the
/// pictures they show.
ProfileManager& buildProfile(sky::World& world);

/// Puts the profile card under `mainMenu` (which becomes the manager's MenuPanel).
sky::Object& addProfileCard(ProfileManager& profile, sky::Object& mainMenu, glm::vec2 anchor, glm::vec2 offset);

}  // namespace content
