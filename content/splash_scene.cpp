#include "content/splash_scene.h"

#include "content/menus/menus.h"
#include "content/panels/ads_controller.h"

namespace content {

void buildSplashScene(sky::World& world) {
    // The ad facade starts here, so the interstitial the menu asks for after the splash has had
    // the splash's seconds to load; it survives into the game scene.
    placeAdsController(world);
    buildSplashLoadingScreen(world);
}

}  // namespace content
