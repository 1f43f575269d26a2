// The HUD and the panels laid out on every screen the game runs on: nothing overlaps, every text
// fits, every control is big enough to touch. A new panel joins with one line in kViews.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "content/free_flight.h"
#include "content/scenes.h"
#include "engine/animation/animation_system.h"
#include "content/panels/ads_controller.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "game/menus/PlayerSettings.h"
#include "game/monetisation/AdsController.h"
#include "platform/ads/local_ad_network.h"
#include "support/layout_check.h"
#include "support/scratch_dir.h"

namespace {

constexpr int kMenu = -1;  // no flight: the menu as a --start-less run shows it

struct View {
    const char* name;
    int plane;                                // the free flight's plane, or kMenu
    std::function<void(GameManager&)> show;  // puts the scene in the state to look at
    std::vector<int> banners = {};            // the banner slots up with it (none in flight)
};

// The menu's banner, and the top and bottom ones of the level-end panels, the loading screens and the pause.
const std::vector<int> kMenuBanner{1};
const std::vector<int> kPanelBanners{2, 3};

void showInstruction(GameManager&) {
    sky::Object& box = *MenuScript::instance->insText->object().parent();
    box.setActive(true);
    // The longest message the line carries.
    MenuScript::instance->insText->text = "<color=orange>Reduce</color> your speed to land, And Land <color=orange>Near</color> The <color=orange>Crashed Plane</color>";
}

// Shows the object at `path` and hides each of `hide` (menu pages share one canvas).
void only(GameManager& gm, const char* path, std::initializer_list<const char*> hide = {}) {
    for (const char* h : hide)
        if (sky::Object* o = gm.world().find(h)) o->setActive(false);
    sky::Object* o = gm.world().find(path);
    ASSERT_NE(o, nullptr) << path;
    o->setActive(true);
}

// The plane shop, as it shows a plane owned (Play) or one to buy (the price and the ad).
void showShop(GameManager& gm, bool owned) {
    only(gm, "/canvasUI", {"/canvasMenu"});
    gm.planesPanel->setActive(true);
    const MenuScript& ms = *MenuScript::instance;
    ms.jetPlayBtn->setActive(owned);
    ms.jetLockBtn->setActive(!owned);
    ms.jetRewardedBtn->setActive(!owned);
}

// The pilot on the airport in story mode, as the menu's "Story Mode" leaves him.
void onFoot(GameManager& gm) {
    MenuScript::modeNum = 1;
    gm.isSmallLevelsMode = false;
    MenuScript::instance->MenuPlay();
}

// At the wheel of the airport car, as getting in leaves the controls.
void driving(GameManager& gm) {
    onFoot(gm);
    gm.playerControls->setActive(false);
    gm.carControlsCanvas->setActive(true);
    gm.EnterExitBtn->setActive(true);
}

const View kViews[] = {
    {"on foot by the car, its button shown", kMenu, [](GameManager& gm) { onFoot(gm); gm.EnterExitBtn->setActive(true); }},
    {"driving the car", kMenu, driving},
    {"on foot at a parked plane: free flight or mission", kMenu,
     [](GameManager& gm) {
         onFoot(gm);
         gm.freeFlightPanel->setActive(true);
     }},
    {"plane HUD at the start, retractable gear", 2, [](GameManager&) {}},
    {"plane HUD at the start, fixed gear", 0, [](GameManager&) {}},
    {"plane HUD at rest, exit button shown", 1, [](GameManager& gm) { gm.EnterExitAeroplaneBtn->setActive(true); }},
    {"plane HUD holding the engine button", 4, [](GameManager& gm) { gm.holdForImg->setActive(true); }},
    {"plane HUD at rest in a mission: checklist open, task line, instruction, exit button shown", 1,
     [](GameManager& gm) {
         gm.missionTasks->setActive(true);
         showInstruction(gm);
         gm.EnterExitAeroplaneBtn->setActive(true);
     }},
    {"plane HUD in flight: checklist folded, gear up, instruction, tower", 3,
     [](GameManager& gm) {
         gm.fastenSeatBelt = gm.doorsClosed = gm.lightsOn = true;
         gm.gearOnBtn->setActive(false);
         gm.gearOffBtn->setActive(true);
         MenuScript::instance->controlTower->setActive(true);
         showInstruction(gm);
     }},
    {"plane HUD in a timed mission, its start instructions shown", 3,
     [](GameManager& gm) {
         MenuScript::instance->controlTower->setActive(true);
         showInstruction(gm);
         gm.RemainingTimeText->object().parent()->setActive(true);
         gm.StartIntructionPanel->setActive(true);
         gm.StartIntructionText->getComponent<sky::Text>()->text =
             "Follow crew instructions and safety demonstrations.Remain seated with your seatbelt fastened during "
             "turbulence.Use the call button for assistance when needed.";
     }},
    {"plane HUD in a timed mission, flying: checklist folded", 3,
     [](GameManager& gm) {
         gm.fastenSeatBelt = gm.doorsClosed = gm.lightsOn = true;
         MenuScript::instance->controlTower->setActive(true);
         showInstruction(gm);
         gm.RemainingTimeText->object().parent()->setActive(true);
     }},
    {"plane HUD in a quick level: the throttle hint and the 15-second timer", 3,
     [](GameManager& gm) {
         gm.fastenSeatBelt = gm.doorsClosed = gm.lightsOn = true;
         gm.tutorialHand->setActive(true);
         gm.smallLevelText->object().parent()->setActive(true);
     }},
    {"plane HUD with the big map open, the tower talking, in a timed mission", 3,
     [](GameManager& gm) {
         MenuScript::instance->controlTower->setActive(true);
         gm.RemainingTimeText->object().parent()->setActive(true);
         gm.OnMapClick();
         EXPECT_TRUE(gm.mapBigBtn->activeInHierarchy());
     }},
    {"level failed panel", 2, [](GameManager& gm) { gm.levelFailedPanel->setActive(true); }, kPanelBanners},
    {"level complete panel", 2, [](GameManager& gm) { gm.levelCompletePanel->setActive(true); }, kPanelBanners},
    {"loading screen", kMenu, [](GameManager&) { MenuScript::instance->loadingScreen->setActive(true); }, kPanelBanners},
};

// The HUD at its largest setting: the thumb controls grown to 140 %.
void largestHud(GameManager& gm) {
    PlayerSettings& ps = *PlayerSettings::instance;
    for (std::size_t i = 0; i < ps.settings.size(); ++i)
        if (ps.settings[i].key == PlayerSettings::kHudScale) ps.SetValue(int(i), ps.settings[i].maxValue);
    ASSERT_EQ(ps.value(PlayerSettings::kHudScale), 140);
    (void)gm;
}

const View kLargestHudViews[] = {
    {"plane HUD at 140 % at the start, retractable gear", 2, largestHud},
    {"plane HUD at 140 % at rest, exit button shown", 1,
     [](GameManager& gm) {
         largestHud(gm);
         gm.EnterExitAeroplaneBtn->setActive(true);
     }},
    {"plane HUD at 140 % at rest: checklist open, instruction, exit button shown", 1,
     [](GameManager& gm) {
         largestHud(gm);
         showInstruction(gm);
         gm.EnterExitAeroplaneBtn->setActive(true);
     }},
    {"plane HUD at 140 % holding the engine button", 4,
     [](GameManager& gm) {
         largestHud(gm);
         gm.holdForImg->setActive(true);
     }},
    {"plane HUD at 140 % in a timed mission, flying", 3,
     [](GameManager& gm) {
         largestHud(gm);
         gm.fastenSeatBelt = gm.doorsClosed = gm.lightsOn = true;
         MenuScript::instance->controlTower->setActive(true);
         showInstruction(gm);
         gm.RemainingTimeText->object().parent()->setActive(true);
     }},
    {"plane HUD at 140 % in a quick level: the throttle hint and the timer", 3,
     [](GameManager& gm) {
         largestHud(gm);
         gm.fastenSeatBelt = gm.doorsClosed = gm.lightsOn = true;
         gm.tutorialHand->setActive(true);
         gm.smallLevelText->object().parent()->setActive(true);
     }},
};

// The menu pages and popups: on the 1280x720 reference where the screen has room, down to
// 960x540 units on a small phone or window.
const View kPages[] = {
    {"pause panel", 2, [](GameManager&) { MenuScript::instance->pausePanel->setActive(true); }, kPanelBanners},
    {"settings panel", 2, [](GameManager& gm) { only(gm, "/canvasSettings/settingsPanel"); }, kPanelBanners},
    {"settings panel over the menu", kMenu, [](GameManager& gm) { only(gm, "/canvasSettings/settingsPanel"); }, kMenuBanner},
    {"free flight reward", 2, [](GameManager&) { MenuScript::instance->flightRewardUI->setActive(true); }},
    {"main menu with the profile card", kMenu, [](GameManager&) {}, kMenuBanner},
    {"character selection", kMenu,
     [](GameManager& gm) { only(gm, "/canvasMenu/menuPanel/charSelectionPanel/Pilots", {"/canvasMenu/menuPanel/charSelectionPanel/mainMenu"}); },
     kMenuBanner},
    {"modes", kMenu, [](GameManager& gm) { only(gm, "/canvasMenu/menuPanel/modeSelectionPanel", {"/canvasMenu/menuPanel/charSelectionPanel"}); },
     kMenuBanner},
    {"quick levels", kMenu,
     [](GameManager& gm) { only(gm, "/canvasMenu/menuPanel/levelSelectionPanel", {"/canvasMenu/menuPanel/charSelectionPanel"}); },
     kMenuBanner},
    {"not enough coins", kMenu, [](GameManager&) { MenuScript::instance->notEnoughCoinsPanel->setActive(true); }, kMenuBanner},
    {"profile page", kMenu, [](GameManager& gm) { only(gm, "/ProfileManager/ProfilePanel", {"/ProfileManager/CompanyLogoPanel"}); },
     kMenuBanner},
    {"airline logo page", kMenu, [](GameManager& gm) { only(gm, "/ProfileManager/CompanyLogoPanel", {"/ProfileManager/ProfilePanel"}); },
     kMenuBanner},
    {"plane selection, a plane owned", kMenu, [](GameManager& gm) { showShop(gm, true); }},
    {"plane selection, a plane to buy", kMenu, [](GameManager& gm) { showShop(gm, false); }},
    {"free flight or mission at a plane", kMenu,
     [](GameManager& gm) {
         only(gm, "/canvasUI", {"/canvasMenu"});
         gm.freeFlightPanel->setActive(true);
     }},
    {"weather with its locks, over the quick levels it was opened from", kMenu,
     [](GameManager& gm) {
         only(gm, "/canvasMenu/menuPanel/levelSelectionPanel", {"/canvasMenu/menuPanel/charSelectionPanel"});
         only(gm, "/canvasMenu/menuPanel/WheatherSlectionPanel");
     },
     kMenuBanner},
    {"the overlay counting over the modes", kMenu,
     [](GameManager& gm) {
         only(gm, "/canvasMenu/menuPanel/modeSelectionPanel", {"/canvasMenu/menuPanel/charSelectionPanel"});
         MenuScript::instance->fakeLoading->setActive(true);
     },
     kPanelBanners},
};

// Where the flown plane lies on the screen (pixels, x, y, w, h; origin bottom-left), as the main
// camera frames it; nothing when no plane is flown.
std::optional<glm::vec4> planeOnScreen(sky::World& world, int plane) {
    GameManager& gm = *GameManager::instance;
    sky::Camera* cam = sky::Camera::main(world);
    if (plane == kMenu || !cam || std::size_t(plane) >= gm.Planes.size() || !gm.Planes[std::size_t(plane)]) return {};
    sky::Bounds box;
    for (const sky::MeshRenderer* r : gm.Planes[std::size_t(plane)]->getComponentsInChildren<sky::MeshRenderer>())
        if (r->isActiveAndEnabled() && !r->worldBounds().empty())
            for (int c = 0; c < 8; ++c) {
                const sky::Bounds& b = r->worldBounds();
                const glm::vec3 corner{c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z};
                const glm::vec3 at = cam->worldToScreenPoint(corner);
                if (at.z > 0.0f) box.add(at);
            }
    if (box.empty()) return {};
    return glm::vec4{box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y};
}

// The instruction line over the plane (the flight cameras frame it in the middle of the screen).
std::optional<std::string> instructionOverPlane(sky::World& world, int plane) {
    const sky::Text* ins = MenuScript::instance->insText.get();
    if (!ins || !ins->object().parent()->activeInHierarchy()) return {};
    // The camera settles on the new screen's shape first.
    for (int i = 0; i < 30; ++i) world.frame(1.0f / 60.0f);
    const std::optional<glm::vec4> p = planeOnScreen(world, plane);
    const sky::Object& box = *ins->object().parent();
    const sky::Canvas* canvas = sky::canvasOf(box);
    if (!p || !canvas) return {};
    const sky::Rect r = box.getComponent<sky::RectTransform>()->rect();
    const float k = canvas->scaleFactor();
    const glm::vec4 px{r.min.x * k, r.min.y * k, r.size.x * k, r.size.y * k};
    const float dx = std::min(px.x + px.z, p->x + p->z) - std::max(px.x, p->x);
    const float dy = std::min(px.y + px.w, p->y + p->w) - std::max(px.y, p->y);
    if (dx <= 0.0f || dy <= 0.0f) return {};
    return fmt::format("the instruction line ({:.0f},{:.0f} {:.0f}x{:.0f}) covers the plane ({:.0f},{:.0f} {:.0f}x{:.0f})", px.x, px.y,
                       px.z, px.w, p->x, p->y, p->z, p->w);
}

// What `view` shows wrong on each screen of kScreens (and kPortraitScreens with `portrait`), one
// line each; `leftHanded`: with the left-handed layout set, as a player who chose it meets every view.
std::vector<std::string> problemsOf(const View& view, bool leftHanded = false, bool portrait = false) {
    std::vector<std::string> out;
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    if (leftHanded) world.prefs().setInt(PlayerSettings::kLeftHanded, 1);
    world.prefs().setInt(content::kHouseAdsKey, 1);  // the banners are laid out with the rest
    content::setUpGameWorld(world);
    world.loadSceneNow(content::kGameScene);
    // Banners come up at once, as they do once loaded in play.
    if (sky::Object* ads = world.find("/AdsController"))
        if (auto* net = ads->getComponent<sky::LocalAdNetwork>()) net->loadSeconds = 0.0f;
    if (AdsController::Instance) AdsController::Instance->IsFromSplash = false;  // as a --start does: no profile pages
    std::string why;
    if (view.plane != kMenu && !content::startFreeFlight(world, view.plane, why)) return {"no free flight: " + why};
    for (int i = 0; i < 20; ++i) world.frame(1.0f / 60.0f);
    view.show(*GameManager::instance);
    AdsController::Instance->HideAllBanners();
    for (int slot : view.banners) AdsController::Instance->ShowBannerAd(slot);
    for (int i = 0; i < 2; ++i) world.frame(1.0f / 60.0f);
    sky::FontSet fonts;
    if (!fonts.regular()) return {"no font"};
    std::vector<skytest::PortraitScreen> screens;
    for (const skytest::Screen& s : skytest::kScreens) screens.push_back({s, false});
    if (portrait) screens.insert(screens.end(), std::begin(skytest::kPortraitScreens), std::end(skytest::kPortraitScreens));
    const sky::Object* cover = world.find("/canvasTurnSideways/Page");
    for (const auto& [screen, covered] : screens) {
        skytest::showOn(world, screen);
        if (!cover || cover->activeInHierarchy() != covered)
            out.push_back(fmt::format("{} on {}: the turn-sideways page is {}", view.name, screen.name, covered ? "not shown" : "shown"));
        for (const std::string& problem : skytest::layoutProblems(world, *fonts.regular()))
            out.push_back(fmt::format("{} on {}: {}", view.name, screen.name, problem));
        if (covered) continue;
        if (auto over = instructionOverPlane(world, view.plane)) out.push_back(fmt::format("{} on {}: {}", view.name, screen.name, *over));
    }
    return out;
}

struct HudLayout : ::testing::TestWithParam<std::size_t> {};

TEST_P(HudLayout, FitsEveryScreen) {
    for (const std::string& problem : problemsOf(kViews[GetParam()], false, true)) ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(Views, HudLayout, ::testing::Range<std::size_t>(0, std::size(kViews)));

struct LargestHudLayout : ::testing::TestWithParam<std::size_t> {};

TEST_P(LargestHudLayout, FitsEveryScreen) {
    for (const std::string& problem : problemsOf(kLargestHudViews[GetParam()], false, true)) ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(Views, LargestHudLayout, ::testing::Range<std::size_t>(0, std::size(kLargestHudViews)));

// The same views mirrored for a left hand: the flight HUD, the walking stick and the car's
// controls all change sides, and still nothing overlaps or leaves the screen.
struct HandedLayout : ::testing::TestWithParam<std::size_t> {};

TEST_P(HandedLayout, MirroredFitsEveryScreen) {
    for (const std::string& problem : problemsOf(kViews[GetParam()], true, true)) ADD_FAILURE() << "left-handed " << problem;
}

INSTANTIATE_TEST_SUITE_P(Views, HandedLayout, ::testing::Range<std::size_t>(0, std::size(kViews)));

// Every page fits every screen, its controls 48 dp touch targets on the small ones too.
struct PageLayout : ::testing::TestWithParam<std::size_t> {};

TEST_P(PageLayout, FitsEveryScreen) {
    for (const std::string& problem : problemsOf(kPages[GetParam()])) ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(Pages, PageLayout, ::testing::Range<std::size_t>(0, std::size(kPages)));

// The checker itself: it sees an overlap, a text too long for its box and a small button.
TEST(LayoutCheck, FindsOverlapsOverflowAndSmallTargets) {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    world.addSystem(std::make_unique<sky::UiSystem>(world));
    sky::Object& canvas = world.createObject("C");
    canvas.addComponent<sky::Canvas>();
    auto place = [&](const char* name, glm::vec2 at, glm::vec2 size) -> sky::Object& {
        sky::Object& o = world.createObject(name, &canvas);
        o.addComponent<sky::RectTransform>().place({0, 0}, size, at, {0, 0});
        return o;
    };
    place("A", {10, 10}, {100, 100}).addComponent<sky::Image>();
    place("B", {90, 90}, {100, 100}).addComponent<sky::Image>();
    place("Long", {400, 400}, {60, 30}).addComponent<sky::Text>("far too long for this").fontSize = 24;
    sky::Object& small = place("Small", {600, 100}, {30, 30});
    small.addComponent<sky::Image>();
    small.addComponent<sky::Button>();
    place("Off", {1250, 10}, {100, 50}).addComponent<sky::Image>();
    skytest::showOn(world, skytest::kScreens[0]);
    sky::FontSet fonts;
    const auto problems = skytest::layoutProblems(world, *fonts.regular());
    auto has = [&](const std::string& s) {
        return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(s) != std::string::npos; });
    };
    EXPECT_TRUE(has("/C/A overlaps /C/B"));
    EXPECT_TRUE(has("/C/Long: \"far too long for this\" needs"));
    EXPECT_TRUE(has("/C/Small is 30x30 dp"));
    EXPECT_TRUE(has("/C/Off leaves the screen"));
    EXPECT_EQ(problems.size(), 4u);
}

// Texts whose boxes keep apart can still read as one line ("5% Master volume"), words can sit on
// the edge of a bar, and a dark backdrop that is not opaque shows the page under it as ghosts.
TEST(LayoutCheck, FindsTextRunningIntoTextAndPagesShowingThrough) {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    world.addSystem(std::make_unique<sky::UiSystem>(world));
    sky::Object& canvas = world.createObject("C");
    canvas.addComponent<sky::Canvas>();
    auto text = [&](const char* name, glm::vec2 at, glm::vec2 size, const char* words, sky::TextAnchor align) -> sky::Text& {
        sky::Object& o = world.createObject(name, &canvas);
        o.addComponent<sky::RectTransform>().place({0, 0}, size, at, {0, 0});
        auto& t = o.addComponent<sky::Text>(words);
        t.fontSize = 24;
        t.alignment = align;
        return t;
    };
    text("Value", {100, 600}, {80, 40}, "5%", sky::TextAnchor::MiddleRight);
    text("Caption", {184, 600}, {200, 40}, "Master volume", sky::TextAnchor::MiddleLeft);
    text("FarValue", {100, 500}, {80, 40}, "5%", sky::TextAnchor::MiddleRight);
    text("FarCaption", {230, 500}, {200, 40}, "Master volume", sky::TextAnchor::MiddleLeft);
    text("Grid", {700, 300}, {100, 40}, "Level 1", sky::TextAnchor::MiddleCenter);
    skytest::showOn(world, skytest::kScreens[0]);
    sky::FontSet fonts;
    auto problems = [&] { return skytest::layoutProblems(world, *fonts.regular()); };
    auto has = [](const std::vector<std::string>& all, const std::string& s) {
        return std::any_of(all.begin(), all.end(), [&](const std::string& p) { return p.find(s) != std::string::npos; });
    };
    const auto side = problems();
    EXPECT_TRUE(has(side, "/C/Value (\"5%\") runs into /C/Caption"));
    EXPECT_EQ(side.size(), 1u);
    // A selection bar the words start on.
    sky::Object& bar = world.createObject("Bar", &canvas);
    bar.addComponent<sky::RectTransform>().place({0, 0}, {14, 40}, {700, 300}, {0, 0});
    bar.addComponent<sky::Image>();
    skytest::showOn(world, skytest::kScreens[0]);
    EXPECT_TRUE(has(problems(), "/C/Grid (\"Level 1\") touches /C/Bar"));
    bar.setActive(false);

    sky::Object& page = world.createObject("Page", &canvas);
    page.addComponent<sky::RectTransform>().stretch();
    auto& veil = page.addComponent<sky::Image>();
    for (float alpha : {0.5f, 0.88f, 1.0f}) {
        veil.color = {0, 0, 0, alpha};
        skytest::showOn(world, skytest::kScreens[0]);
        EXPECT_EQ(has(problems(), "/C/Page shows /C/"), alpha == 0.88f) << alpha;
    }
}

}  // namespace
