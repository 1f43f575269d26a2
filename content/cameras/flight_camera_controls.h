#pragma once
// How the player works the flight cameras: a drag area behind the in-plane HUD swings the orbit
// camera (a finger or the mouse on empty screen, or the gamepad's right stick), and a HUD button
// (key C) switches to the chase camera and back.
#include "engine/core/world.h"

class GameManager;
class MenuScript;

class GhostPlane;

namespace content {

/// Builds the root "chaseCam" (ChaseCamSwitch; its child "Camera" carries AirCraftCam), and puts
/// the drag area and the camera button on the in-plane HUD `canvasPlane`.
sky::Object& buildFlightCameraControls(sky::World& world, GameManager& gm, sky::Object& canvasPlane);

/// Puts the same choice on the pause panel's card (under its sound button), once the menus exist.
void addCameraChoiceToPause(sky::World& world, const MenuScript& menu);
/// The pause panel's switch of the best run's ghost (in its card's top corner).
void addGhostSwitchToPause(const MenuScript& menu, GhostPlane& ghost);

}  // namespace content
