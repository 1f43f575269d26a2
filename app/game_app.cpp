#include "app/game_app.h"

#include "app/replay/run_recorder.h"
#include "app/startup_clock.h"
#include "engine/core/from_chars.h"
#include "engine/core/log.h"

#include <charconv>
#include <functional>

#include "content/free_flight.h"
#include "content/menus/menus.h"
#include "content/progress_stores.h"
#include "content/scenes.h"
#include "content/story/story_levels.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/storage/data_dir.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/ui_automation.h"
#include "engine/ui/ui_system.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "game/monetisation/AdsController.h"
#include "platform/browser/system_browser.h"

namespace app {

namespace {

// A start shortcut runs the menu's own steps, and with them the loading-ad countdown and the
// loading screen; it gives them this long (game or real seconds) before it calls the start failed.
constexpr double kStartTimeoutSeconds = 60.0;

// Runs frames until `done` holds; false when the time runs out first.
bool runUntil(sky::World& world, float frameTime, const std::function<bool()>& done) {
    const double end = world.time().unscaledTime + kStartTimeoutSeconds;
    while (!done()) {
        if (world.time().unscaledTime > end) return false;
        world.frame(frameTime);
    }
    return true;
}

bool countdownsOver() { return !AdsController::Instance || AdsController::Instance->countdownsRunning() == 0; }

// Nothing covers the menu: no loading-ad countdown and no fake loading overlay, so a player's
// tap would reach the panel.
bool menuFree() {
    const MenuScript* ms = MenuScript::instance.get();
    return countdownsOver() && ms && !(ms->fakeLoading && ms->fakeLoading->activeInHierarchy());
}

// The menu has handed over to the level (MenuPlay hid it).
bool levelEntered() {
    const MenuScript* ms = MenuScript::instance.get();
    return ms && ms->menuPanel && !ms->menuPanel->activeSelf() && countdownsOver();
}

int levelNumber(const std::string& start) {
    int n = -1;
    const auto space = start.find(' ');
    const char* first = start.data() + (space == std::string::npos ? 0 : space + 1);
    sky::fromChars(first, start.data() + start.size(), n);
    return n;
}

// Story level n from the menu: "Next", then (once the overlay lets a tap through) "Story Mode",
// the loading ad and the loading screen, as a player's taps run them; the pilot stands at level
// n's place.
std::string startStory(sky::World& world, int n, float frameTime) {
    if (n < 0 || n >= content::storyLevelCount())
        return "--start story " + std::to_string(n) + ": story levels are 0 to " + std::to_string(content::storyLevelCount() - 1);
    MenuScript::instance->OnUiBtnClick("MenuPlay");
    if (!runUntil(world, frameTime, menuFree)) return "--start story: the mode selection did not come up";
    MenuScript::instance->ModeClick(1);
    if (!runUntil(world, frameTime, levelEntered)) return "--start story: the level did not start";
    return "";
}

// Quick level n from the menu: the mode choice and its loading ad, the level and the weather
// (--weather, else the last chosen), then the loading ad and the loading screen.
std::string startQuick(sky::World& world, int n, float frameTime) {
    if (n < 0 || n >= content::kQuickLevelCount)
        return "--start quick " + std::to_string(n) + ": quick levels are 0 to " + std::to_string(content::kQuickLevelCount - 1);
    MenuScript::instance->OnUiBtnClick("MenuPlay");
    if (!runUntil(world, frameTime, menuFree)) return "--start quick: the mode selection did not come up";
    MenuScript::instance->ModeClick(0);
    if (!runUntil(world, frameTime, menuFree)) return "--start quick: the mode's ad did not end";
    MenuScript::instance->LevelClick(n);
    if (!runUntil(world, frameTime, menuFree)) return "--start quick: the weather selection did not come up";
    MenuScript::instance->WheatherClick(MenuScript::WheatherNum);
    if (!runUntil(world, frameTime, levelEntered)) return "--start quick: the level did not start";
    return "";
}

}  // namespace

std::unique_ptr<sky::World> makeGameWorld(const Options& options) {
    sky::WorldConfig config;
    config.dataDir = options.dataDir.empty() ? sky::defaultDataDirectory() : options.dataDir;
    config.seed = options.seed;
    config.headless = options.headless;
    config.lockDataDir = true;  // one game at a time writes a data folder
    auto world = std::make_unique<sky::World>(config);
    // Seeded preferences are in place before any scene reads them, and saved like any other.
    for (const auto& p : options.prefs) {
        if (p.isInt) world->prefs().setInt(p.key, p.value);
        else world->prefs().setString(p.key, p.text);
    }
    if (!options.prefs.empty()) world->prefs().save();
    RunRecorder* recorder = nullptr;
    content::setUpGameWorld(*world, {.render = true, .beforeUi = [&](sky::World& w) {
                                         // The recorder reads each frame's input as the platform left it.
                                         if (options.record) recorder = &w.addSystem(std::make_unique<RunRecorder>(w));
                                     }});
    auto& ui = *world->system<sky::UiSystem>();
    if (recorder) {
        ui.onAutomation = [recorder](const sky::AutomationEvent& e) { recorder->heard(e); };
        // Only the first run of a --start names its start; a free flight cannot be told from the game.
        if (options.start == "free-flight" || options.start.rfind("story", 0) == 0) recorder->start = options.start;
        recorder->plane = options.plane;
    }
    auto& audio = *world->system<sky::AudioSystem>();  // the desktop swaps in a real device
    // Nothing of the game reads the null device's record; keeping it would cost every sound a
    // heap allocation (and grow without end in a long headless run).
    // Nor hears its sound: the sources only advance.
    if (sky::NullAudioDevice* null = audio.nullDevice()) {
        null->keepEvents = false;
        null->mix = false;
    }
    auto& render = *world->system<sky::RenderSystem>();  // the desktop swaps in the GL backend
    // Nothing of the game reads the null backend's record either: its frames are not collected.
    if (auto* null = render.backendAs<sky::NullRenderBackend>()) null->keepRecord = false;
    sky::systemBrowser(*world);  // logs addresses; the desktop gives it the system's opener
    return world;
}

std::string startGame(sky::World& world, const Options& options) {
    if (options.weather >= 0) MenuScript::WheatherNum = options.weather;
    if (options.start.empty()) {
        world.loadSceneNow(content::kSplashScene);
        return "";
    }
    const bool story = options.start.rfind("story ", 0) == 0;
    const int n = levelNumber(options.start);
    // The level's place replaces the saved next level for this start; the save is not touched.
    if (story && n >= 0 && n < content::storyLevelCount()) MenuScript::replayStoryLevel = n;
    world.loadSceneNow(content::kGameScene);
    startupStep("game scene loaded");
    // A shortcut skips the profile pages with the menus.
    if (AdsController::Instance) AdsController::Instance->IsFromSplash = false;
    world.frame(options.frameTime);  // the scene's first frame: the menu is up
    if (!MenuScript::instance || !GameManager::instance) return "--start: the game scene has no menu or GameManager";
    startupStep("first frame of the game scene");  // the cold-start benchmark waits for this line
    if (options.start == "free-flight") {
        std::string why;
        if (!content::startFreeFlight(world, options.plane, why)) return "--start free-flight: " + why;
        return "";
    }
    if (story) return startStory(world, n, options.frameTime);
    return startQuick(world, n, options.frameTime);
}

}  // namespace app
