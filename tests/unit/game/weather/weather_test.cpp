// The weather modes, their rewarded unlocks, the random cycle and the ambience animators.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/menus/MenuScript.h"
#include "game/weather/FpsChecker.h"
#include "game/weather/MoveTexture.h"
#include "game/weather/RotateObj.h"
#include "game/weather/TorvelWheatherSystem.h"
#include "game/weather/WeatherSystem.h"
#include "support/ads_world.h"

namespace {
using skytest::AdsWorld;
using skytest::kFrame;

// Sun, one rain and one snow object, a night lamp, and the weather panel's mode buttons with
// their overlays as children.
void buildWeatherScene(sky::World& w) {
    w.addSystem(std::make_unique<sky::RenderSystem>(w));
    auto& root = w.createObject("Weather");
    auto& tws = root.addComponent<TorvelWheatherSystem>();
    tws.daySky = sky::Material::makeSky(sky::SkyKind::Day);
    tws.rainSky = sky::Material::makeSky(sky::SkyKind::Cloudy);
    tws.nightSky = sky::Material::makeSky(sky::SkyKind::Night);
    auto& sun = w.createObject("Sun");
    sun.addComponent<sky::Light>();
    tws.directionLight = sun;
    auto& rain = w.createObject("Rain");
    auto& snow = w.createObject("Snow");
    auto& lamp = w.createObject("Lamp");
    // Effects and lamp start inactive, so finding one active later shows that a mode turned it on.
    rain.setActive(false);
    snow.setActive(false);
    lamp.setActive(false);
    tws.rainVfx.emplace_back(rain);
    tws.snowVfx.emplace_back(snow);
    tws.nightLights.emplace_back(lamp);
    for (const char* mode : {"Cloudy", "Night"}) {
        auto& btn = w.createObject(std::string(mode) + "Btn");
        btn.addComponent<sky::Button>();
        // Both overlays have the same object name, so the fixture reaches them through these two
        // fields and not by a search. The mode button itself is not assigned to tws; it is the
        // overlay's parent.
        auto& overlay = w.createObject("WatchAd", &btn);
        (std::string(mode) == "Cloudy" ? tws.WatchAdCloudyBtn : tws.WatchAdNightBtn) = overlay.addComponent<sky::Button>();
    }
    tws.DayBtn = w.createObject("DayLook").addComponent<sky::Button>();
}

struct Weather : ::testing::Test {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // references below look up objects in this world. The two overlays in turn need tws.
    AdsWorld s{buildWeatherScene};
    TorvelWheatherSystem& tws = *s.world.find("/Weather")->getComponent<TorvelWheatherSystem>();
    sky::Object& sun = *s.world.find("/Sun");
    sky::Object& rain = *s.world.find("/Rain");
    sky::Object& snow = *s.world.find("/Snow");
    sky::Object& lamp = *s.world.find("/Lamp");
    sky::Button& cloudyMode = *s.world.find("/CloudyBtn")->getComponent<sky::Button>();
    sky::Button& nightMode = *s.world.find("/NightBtn")->getComponent<sky::Button>();
    sky::Button& cloudyOverlay = *tws.WatchAdCloudyBtn;
    sky::Button& nightOverlay = *tws.WatchAdNightBtn;

    // The chosen weather is static and outlives the world, so without this reset one test's choice
    // would carry over into the next.
    ~Weather() override { MenuScript::resetChoices(); }
    // Runs the rewarded ad to its end (the house ad grants the reward then).
    void watchAd() { s.runUntil([&] { return !s.net().fullScreenShowing(); }); }
};

// The steps build on each other: each mode starts from what the one before left. Snow turned on by
// night is still on under cloudy, and day then clears both snow and rain, so changing the order
// changes the expected values.
TEST_F(Weather, ModesApplyTheirSkySunEffectsAndLamps) {
    MenuScript::WheatherNum = 2;
    tws.WheatherHandling();
    EXPECT_EQ(tws.skyName(), "NightSky");
    EXPECT_FALSE(sun.activeSelf());
    EXPECT_TRUE(snow.activeSelf());
    EXPECT_TRUE(lamp.activeSelf());
    EXPECT_FALSE(rain.activeSelf());  // night leaves the rain as the scene has it

    MenuScript::WheatherNum = 1;
    tws.WheatherHandling();
    EXPECT_EQ(tws.skyName(), "CloudySky");
    EXPECT_TRUE(rain.activeSelf());
    EXPECT_TRUE(snow.activeSelf());  // cloudy leaves the snow
    EXPECT_FALSE(lamp.activeSelf());

    MenuScript::WheatherNum = 0;
    tws.WheatherHandling();
    EXPECT_EQ(tws.skyName(), "DaySky");
    EXPECT_TRUE(sun.activeSelf());
    EXPECT_FALSE(rain.activeSelf());
    EXPECT_FALSE(snow.activeSelf());

    MenuScript::WheatherNum = 5;  // not a mode: nothing changes
    // Moves the look away from day first, with snow on again, so that leaving things alone can be
    // told apart from falling back to day.
    tws.NightReward();
    tws.WheatherHandling();
    EXPECT_EQ(tws.skyName(), "NightSky");
    EXPECT_TRUE(snow.activeSelf());
}

TEST_F(Weather, NightSkyDarkensAmbientAndCloudThickensFog) {
    auto& rs = *s.world.system<sky::RenderSystem>();
    tws.DayReward();
    // Each environment is copied by value, so the later modes cannot change the ones already
    // taken.
    const sky::Environment day = rs.collect().env;
    tws.NightReward();
    const sky::Environment night = rs.collect().env;
    tws.CloudyReward();
    const sky::Environment cloudy = rs.collect().env;
    // The channel sums are compared, so the test fixes no exact colours: with a day sum of 1.2,
    // night must stay below 0.6. Night has no light because that mode deactivates the sun.
    EXPECT_LT(night.ambient.r + night.ambient.g + night.ambient.b, 0.5f * (day.ambient.r + day.ambient.g + day.ambient.b));
    EXPECT_FALSE(night.hasLight);
    EXPECT_TRUE(day.hasLight);
    EXPECT_GT(cloudy.fogDensity, 2.0f * day.fogDensity);
}

// With neither key in the preferences, the overlay lies ready to be clicked while the mode button
// under it is disabled.
TEST_F(Weather, FreshProfileLocksCloudyAndNight) {
    EXPECT_TRUE(cloudyOverlay.object().activeSelf());
    EXPECT_TRUE(cloudyOverlay.interactable);
    EXPECT_FALSE(cloudyMode.interactable);
    EXPECT_TRUE(nightOverlay.object().activeSelf());
    EXPECT_FALSE(nightMode.interactable);
}

TEST_F(Weather, KeysOtherThanOneStayLocked) {
    s.world.prefs().setInt("Cloudy", 1);
    s.world.prefs().setString("Night", "1");  // a string is not the unlock
    // The keys were changed behind the script's back, so the buttons have to be worked out again
    // before they are checked.
    tws.ModeBtnHandling();
    EXPECT_FALSE(cloudyOverlay.object().activeSelf());
    EXPECT_TRUE(cloudyMode.interactable);
    EXPECT_TRUE(nightOverlay.object().activeSelf());
    EXPECT_FALSE(nightMode.interactable);
}

TEST_F(Weather, WatchingTheAdUnlocksAndSavesAtOnce) {
    cloudyOverlay.onClick.invoke();
    ASSERT_TRUE(s.net().fullScreenShowing());
    watchAd();
    EXPECT_EQ(s.world.prefs().getInt("Cloudy"), 1);
    EXPECT_FALSE(s.world.prefs().dirty());  // on disk already
    EXPECT_FALSE(cloudyOverlay.object().activeSelf());
    EXPECT_TRUE(cloudyMode.interactable);
    // The two unlocks are separate: the cloudy ad must leave night locked.
    EXPECT_FALSE(s.world.prefs().hasKey("Night"));
    EXPECT_FALSE(nightMode.interactable);
}

TEST_F(Weather, ClosingTheAdEarlyUnlocksNothing) {
    nightOverlay.onClick.invoke();
    ASSERT_TRUE(s.net().fullScreenShowing());
    s.run(1.0f);
    s.net().CloseAd();
    // Half a second more gives a reward granted late, after the close, time to show up.
    s.run(0.5f);
    EXPECT_FALSE(s.world.prefs().hasKey("Night"));
    EXPECT_TRUE(nightOverlay.object().activeSelf());
    EXPECT_FALSE(nightMode.interactable);
}

TEST_F(Weather, LookButtonsChangeTheLookOnlyAfterTheAd) {
    // Starts from night, so that the change to day can be seen and the sky can be checked as
    // unchanged while the ad still runs.
    tws.NightReward();
    tws.DayBtn->onClick.invoke();
    EXPECT_EQ(tws.skyName(), "NightSky");
    watchAd();
    EXPECT_EQ(tws.skyName(), "DaySky");
    EXPECT_TRUE(sun.activeSelf());
    EXPECT_FALSE(snow.activeSelf());
    EXPECT_EQ(MenuScript::WheatherNum, 0);
    // A look button changes the present look and must not hand out the cloudy unlock on the way.
    EXPECT_FALSE(s.world.prefs().hasKey("Cloudy"));
}

// ---- the random cycle --------------------------------------------------------------------------

struct Cycle : ::testing::Test {
    // Declared before the world, which takes its path, and so also destroyed after it.
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    sky::LogCapture log;
    // Both pointers are null until build() has loaded the scene, and the scene function sets them
    // again on each load.
    WeatherSystem* ws = nullptr;
    sky::Object* rain = nullptr;

    void build(std::vector<int> delays, float vfxSeconds = 5.0f) {
        world.addSystem(std::make_unique<sky::RenderSystem>(world));
        // delays and vfxSeconds are captured by value because the world keeps this function after
        // build() has returned, when references to its parameters would dangle.
        world.registerScene(1, "cycle", [&, delays, vfxSeconds](sky::World& w) {
            auto& o = w.createObject("Cycle");
            o.addComponent<sky::AudioSource>().clip = sky::makeClip("rain", std::vector<float>(480, 0.1f));
            ws = &o.addComponent<WeatherSystem>();
            ws->daySky = sky::Material::makeSky(sky::SkyKind::Day);
            ws->rainSky = sky::Material::makeSky(sky::SkyKind::Cloudy);
            ws->nightSky = sky::Material::makeSky(sky::SkyKind::Night);
            rain = &w.createObject("Rain");
            rain->setActive(false);
            ws->rainVfx.emplace_back(*rain);
            // The same object serves as rain and as snow, so the tests can watch `rain` for either
            // effect, whichever weather is drawn.
            ws->snowVfx.emplace_back(*rain);
            ws->weatherChangeDelay = delays;
            ws->timeToRemoveVfx = vfxSeconds;
        });
        world.loadSceneNow(1);
    }
    std::string sky() {
        auto& rs = *world.system<sky::RenderSystem>();
        return rs.settings.skybox ? rs.settings.skybox->name : "";
    }
    // Counts sky changes over `seconds` of game time.
    int changes(float seconds) {
        // Counts a change when the material pointer differs from the frame before. A pass that
        // draws the same sky again is not seen, so the result can be lower than the number of
        // passes.
        int n = 0;
        const sky::Material* last = world.system<sky::RenderSystem>()->settings.skybox.get();
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            world.frame(kFrame);
            if (const sky::Material* now = world.system<sky::RenderSystem>()->settings.skybox.get(); now != last) ++n;
            last = world.system<sky::RenderSystem>()->settings.skybox.get();
        }
        return n;
    }
};

TEST_F(Cycle, DrawsAWeatherAtOnceThenEveryDelayAndStopsWhilePaused) {
    build({30});
    auto& rs = *world.system<sky::RenderSystem>();
    // Each pass sets a sky: clearing it after each frame shows when the passes ran.
    std::vector<double> passes;
    // 100 seconds with a delay of 30 give passes at about 0, 30, 60 and 90, hence four. The
    // tolerance of 0.05 is three frames.
    for (int i = 0; i < 100 * 60; ++i) {
        world.frame(kFrame);
        if (rs.settings.skybox) passes.push_back(world.time().time);
        rs.settings.skybox = nullptr;
    }
    ASSERT_EQ(passes.size(), 4u);
    for (std::size_t i = 0; i < passes.size(); ++i) EXPECT_NEAR(passes[i], 30.0 * static_cast<double>(i), 0.05);
    EXPECT_GE(ws->randNum, 1);
    EXPECT_LE(ws->randNum, 3);

    world.time().timeScale = 0.0f;
    // A minute of frames is twice the delay, yet with the time scale at 0 no pass may run. The
    // loop above left the skybox null, so one pass would show.
    for (int i = 0; i < 60 * 60; ++i) world.frame(kFrame);
    EXPECT_EQ(rs.settings.skybox, nullptr);
}

TEST_F(Cycle, EffectsEndAfterTheirTimeAndOnlyTheOnesItStarted) {
    // Effects last 3 seconds and the delay is 2, so another pass comes while an effect is still
    // on, and the effect must end on its own time regardless.
    build({2}, 3.0f);
    // Run until the cycle starts rain (a seeded run gets there within a minute).
    for (int i = 0; i < 60 * 60 && !rain->activeSelf(); ++i) world.frame(kFrame);
    ASSERT_TRUE(rain->activeSelf());
    const double started = world.time().time;
    while (rain->activeSelf() && world.time().time - started < 10.0) world.frame(kFrame);
    EXPECT_NEAR(world.time().time - started, 3.0, 0.1);

    // Rain the level's weather turned on is not the cycle's to remove.
    rain->setActive(true);
    // Thirty seconds hold about fifteen passes and many effect ends, none of which may turn off
    // rain that was already on.
    for (int i = 0; i < 30 * 60; ++i) world.frame(kFrame);
    EXPECT_TRUE(rain->activeSelf());

    // Deactivating the cycle's object ends it and takes away what it started.
    rain->setActive(false);
    // Waits for rain the cycle starts itself, since the rain of the step before belonged to the
    // test.
    for (int i = 0; i < 60 * 60 && !rain->activeSelf(); ++i) world.frame(kFrame);
    ASSERT_TRUE(rain->activeSelf());
    ws->object().setActive(false);
    // Checked with no frame in between: the clean-up has to happen within setActive, as an
    // inactive object gets no later frame to do it in.
    EXPECT_FALSE(rain->activeSelf());
    EXPECT_FALSE(ws->getComponent<sky::AudioSource>()->isPlaying());
}

TEST_F(Cycle, EmptyOrNonPositiveDelaysAreContentErrorsNotEveryFrame) {
    build({});
    world.frame(kFrame);
    EXPECT_TRUE(log.contains("weatherChangeDelay is empty"));
    // Without a delay to wait for, the danger is a new draw on every frame; the sky must stay as
    // the first frame left it.
    EXPECT_EQ(changes(5.0f), 0);
}

TEST_F(Cycle, NonPositiveDelayIsRaisedToTheMinimum) {
    build({0, -3});
    world.frame(kFrame);
    EXPECT_LE(changes(10.0f), 11);  // at most one pass a second
    // Two bad delays and several draws still give one error, so the log is not filled again at
    // each pass.
    EXPECT_EQ(log.count(sky::LogLevel::Error), 1);
}

// ---- ambience animators --------------------------------------------------------------------------

struct Ambience : ::testing::Test {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    sky::LogCapture log;
    sky::Object& o = world.createObject("Thing");
};

TEST_F(Ambience, RotateObjTurnsPerFrameWhateverTheFrameTime) {
    o.addComponent<RotateObj>().axis = {0.0f, 1.0f, 0.0f};
    // Thirty frames make one second and must turn the object 30 degrees, one per frame. A turn
    // scaled by time would give 1 degree here.
    for (int i = 0; i < 30; ++i) world.frame(1.0f / 30.0f);
    EXPECT_NEAR(o.transform().eulerAngles().y, 30.0f, 0.01f);
}

TEST_F(Ambience, MoveTextureScrollsItsOwnMaterialAndWraps) {
    auto shared = std::make_shared<sky::Material>("Sea");
    auto& r = o.addComponent<sky::MeshRenderer>();
    r.setSharedMaterial(shared);
    auto& mt = o.addComponent<MoveTexture>();
    mt.scrollSpeedX = 0.25f;
    mt.scrollSpeedY = -0.5f;
    // At 6 seconds x has gone 1.5 and reads 0.5. y runs backwards, where fmod alone would give
    // values at or below 0, so the range check below asks for an upward wrap, such as -0.3 to 0.7.
    for (int i = 0; i < 6 * 60 + 1; ++i) world.frame(kFrame);  // 6 s: 1.5 and -3 wrap
    const glm::vec2 off = r.material().getTextureOffset("_MainTex");
    EXPECT_NEAR(off.x, std::fmod(world.time().time * 0.25, 1.0), 1e-3);
    EXPECT_GE(off.y, 0.0f);
    EXPECT_LT(off.y, 1.0f);
    EXPECT_EQ(shared->textureOffset, glm::vec2(0.0f));  // the shared material is untouched
}

TEST_F(Ambience, FpsCheckerReadsRealFramesAlsoWhilePaused) {
    auto& text = o.addComponent<sky::Text>();
    o.addComponent<FpsChecker>();
    // With the time scale at 0 scaled time stands still, so the reading has to come from real
    // frame times. The 40 frames last 0.8 seconds, within which the text must have been written.
    world.time().timeScale = 0.0f;
    for (int i = 0; i < 40; ++i) world.frame(1.0f / 50.0f);
    EXPECT_EQ(text.text, "50.00 FPS");
}

TEST_F(Ambience, FpsCheckerWithoutTextDisablesItself) {
    // The object has no Text, so the script has nowhere to write: it must say so and switch itself
    // off within its first frame.
    auto& f = o.addComponent<FpsChecker>();
    world.frame(kFrame);
    EXPECT_FALSE(f.enabled());
    EXPECT_TRUE(log.contains("UtilityFramesPerSecond needs a GUIText component!"));
}

}  // namespace
