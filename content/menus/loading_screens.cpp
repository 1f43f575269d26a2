// The loading screens: the one of the game scene (and of the splash), and the overlay that counts
// over the mode and weather panels.
#include "content/menus/menu_build.h"
#include "content/menus/menu_parts.h"
#include "content/menus/menus.h"
#include "game/menus/FakeLoading.h"
#include "game/menus/LoadingScreen.h"
#include "game/menus/MenuScript.h"

namespace content {

namespace {

using namespace content::menu_ui;

// How the loading screens count and spin.
struct LoadingTuning {
    float gameStepSeconds;    // between two percent of the game scene's loading screen
    float splashStepSeconds;  // between two percent of the splash
    float fakeStepSeconds;    // between two percent of the menus' overlay
    glm::vec3 spin;           // spinner turn per frame, degrees
};
constexpr LoadingTuning kLoading{0.02f, 0.07f, 0.07f, {0.0f, 0.0f, -6.0f}};

// The count, caption and spinner of a loading screen or overlay.
struct CountParts {
    sky::Text* count;
    sky::Object* spinner;
};

CountParts countBlock(sky::Object& parent, const std::string& caption, glm::vec2 offset) {
    sky::Object& block = node(parent, "Count", {0.5f, 0.5f}, {420, 250}, offset);
    sky::Object& spinner = node(block, "Spinner", {0.5f, 0.5f}, {130, 130}, {0, 45});
    image(spinner, kGold, "ring").raycastTarget = false;
    // The plane circles inside the ring, so the turn shows.
    sky::Object& plane = node(spinner, "Plane", {0.5f, 0.5f}, {40, 40}, {0, 40});
    iconImage(plane, "plane", kWhite);
    sky::Text& count = label(node(block, "countText", {0.5f, 0.0f}, {300, 60}, {0, 72}), "0 %", 40.0f,
                             sky::TextAnchor::MiddleCenter, kGold);
    label(node(block, "Caption", {0.5f, 0.0f}, {400, 40}, {0, 20}), caption, 24.0f, sky::TextAnchor::MiddleCenter, kMuted);
    return {&count, &spinner};
}

template <class C>
void wireCount(C& c, const CountParts& parts) {
    c.countText = parts.count;
    c.rotateObj = parts.spinner;
    c.axis = kLoading.spin;
}

sky::Object& buildLoadingScreenObject(sky::Object& canvas) {
    sky::Object& screen = filled(canvas, "loadingScreen");
    image(screen, kScreen);
    label(node(screen, "Title", {0.5f, 0.5f}, {800, 90}, {0, 160}), "SKYPORT", 80.0f, sky::TextAnchor::MiddleCenter, kGold);
    auto& ls = screen.addComponent<LoadingScreen>();
    wireCount(ls, countBlock(screen, "Loading", {0, -15}));
    // Between the count and the bottom banner.
    label(node(screen, "Tip", {0.5f, 0.0f}, {900, 40}, {0, 110}),
          "Tip: fasten the seat belt, close the doors and switch the lights on before take-off.", 24.0f,
          sky::TextAnchor::MiddleCenter, kMuted);
    ls.delayForText = kLoading.gameStepSeconds;
    ls.splashStepSeconds = kLoading.splashStepSeconds;
    return screen;
}

}  // namespace

namespace menu_build {

void placeLoadingScreens(sky::World& world, MenuScript& ms) {
    // The overlay over the mode and weather panels: it covers them, so they take no taps.
    sky::Object& fakeCanvas = pageCanvas(world, "canvasFakeLoading", kFakeLoadingCanvasOrder);
    sky::Object& fake = filled(fakeCanvas, "fakeLoading");
    image(fake, {0.02f, 0.05f, 0.1f, 1.0f});  // opaque: the page below would show as ghosts
    auto& fl = fake.addComponent<FakeLoading>();
    wireCount(fl, countBlock(fake, "Getting ready", {0, 0}));
    fl.stepSeconds = kLoading.fakeStepSeconds;
    fake.setActive(false);
    ms.fakeLoading = fake;

    sky::Object& loadingCanvas = pageCanvas(world, "canvasLoading", kLoadingCanvasOrder);
    sky::Object& loading = buildLoadingScreenObject(loadingCanvas);
    loading.setActive(false);
    ms.loadingScreen = loading;
}

}  // namespace menu_build

void buildSplashLoadingScreen(sky::World& world) {
    sky::Object& canvas = pageCanvas(world, "SplashCanvas", kLoadingCanvasOrder);
    buildLoadingScreenObject(canvas).name = "LoadingScreen";
}

}  // namespace content
