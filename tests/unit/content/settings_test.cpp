// The settings rows as content makes them: keys of their own, defaults that leave the game as it
// is made, and a corrupt stored value said once and read as the default.
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/ui/text.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/menus/PlayerSettings.h"
#include "game/progress/ProgressKeys.h"
#include "support/scratch_dir.h"

namespace {

struct Settings : ::testing::Test {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    sky::LogCapture log;
    void load() {
        content::setUpGameWorld(world, {.render = true});
        world.loadSceneNow(content::kGameScene);
        world.frame(1.0f / 60.0f);
    }
    PlayerSettings& ps() { return *PlayerSettings::instance; }
    sky::Joystick& stick() { return *world.find("/canvasPlane/Joystick")->getComponent<sky::Joystick>(); }
};

}  // namespace

TEST_F(Settings, RowsHaveTheirOwnKeysAndDefaultsLeaveTheGameAsMade) {
    load();
    ASSERT_TRUE(PlayerSettings::instance);
    EXPECT_EQ(ps().settings.size(), 11u);
    const std::string_view progressKeys[] = {ProgressKeys::TotalCoins, ProgressKeys::Sound, ProgressKeys::OnGoingLevel,
                                             ProgressKeys::SmallLevels, ProgressKeys::PlayerName};
    for (const auto& s : ps().settings) {
        SCOPED_TRACE(s.key);
        EXPECT_EQ(s.key.rfind("Settings.", 0), 0u);
        for (auto k : progressKeys) EXPECT_NE(s.key, k);
        EXPECT_GE(s.defaultValue, s.minValue);
        EXPECT_LE(s.defaultValue, s.maxValue);
        EXPECT_EQ(s.value, s.defaultValue);
        EXPECT_TRUE(s.slider || s.toggle || s.stepper) << "every row is on the panel";
        EXPECT_FALSE(world.prefs().hasKey(s.key)) << "nothing is written until the player changes it";
    }
    // The joystick and the HUD as content made them.
    EXPECT_FLOAT_EQ(stick().deadZone, 0.05f);
    EXPECT_FLOAT_EQ(stick().responseExponent, 1.0f);
    EXPECT_FALSE(stick().invertVertical);
    const auto* rt = world.find("/canvasPlane/Joystick")->getComponent<sky::RectTransform>();
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(0, 0));
    EXPECT_EQ(rt->sizeDelta, glm::vec2(190, 190));
    const auto* audio = world.system<sky::AudioSystem>();
    EXPECT_FLOAT_EQ(audio->masterVolume, 1.0f);
    EXPECT_FLOAT_EQ(audio->musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(audio->effectsVolume, 1.0f);
    EXPECT_FLOAT_EQ(audio->voicesVolume, 1.0f);
}

TEST_F(Settings, CorruptValuesReadAsDefaultsWithOneLineEach) {
    world.prefs().setString(PlayerSettings::kDeadZone, "lots");
    world.prefs().setInt(PlayerSettings::kMasterVolume, 101);
    world.prefs().setInt(PlayerSettings::kMusicVolume, 40);
    load();
    EXPECT_EQ(ps().value(PlayerSettings::kDeadZone), 5);
    EXPECT_EQ(ps().value(PlayerSettings::kMasterVolume), 100);
    EXPECT_EQ(ps().value(PlayerSettings::kMusicVolume), 40);
    int lines = 0;
    for (const auto& l : log.lines()) lines += l.text.find("Settings.") != std::string::npos;
    EXPECT_EQ(lines, 2);
    EXPECT_FLOAT_EQ(world.system<sky::AudioSystem>()->musicVolume, 0.4f);
    // Set by the player, a row is saved at once, clamped to its range.
    const int master = 6;  // the row's index in the panel
    ASSERT_EQ(ps().settings[master].key, PlayerSettings::kMasterVolume);
    ps().SetValue(master, 250);
    EXPECT_EQ(world.prefs().getInt(PlayerSettings::kMasterVolume), 100);
    EXPECT_FALSE(world.prefs().dirty());
    ps().SetValue(99, 1);  // no such row: said, nothing changes
    EXPECT_EQ(log.lines().back().text.find("no setting 99") != std::string::npos, true);
}

// A large HUD grows as far as the screen has room: whole on a 720-unit window, in part on a
// phone, not at all on the smallest window; the stick follows when the window changes.
TEST_F(Settings, TheHudScaleAppliesAsFarAsTheScreenHasRoom) {
    world.input().screenSize = {1280, 720};
    world.input().pixelsPerDp = 1.0f;
    load();
    int row = -1;
    for (std::size_t i = 0; i < ps().settings.size(); ++i)
        if (ps().settings[i].key == PlayerSettings::kHudScale) row = int(i);
    ASSERT_GE(row, 0);
    ps().SetValue(row, 140);
    const auto* rt = world.find("/canvasPlane/Joystick")->getComponent<sky::RectTransform>();
    struct Case {
        glm::vec2 pixels;
        float pixelsPerDp;
        float low, high;  // the stick's size, canvas units
    };
    const Case cases[] = {{{1280, 720}, 1.0f, 266, 266}, {{1920, 1080}, 2.625f, 200, 230}, {{640, 360}, 1.0f, 190, 190}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels.x);
        world.input().screenSize = c.pixels;
        world.input().pixelsPerDp = c.pixelsPerDp;
        world.frame(1.0f / 60.0f);
        EXPECT_GE(rt->sizeDelta.x, c.low - 0.01f);
        EXPECT_LE(rt->sizeDelta.x, c.high + 0.01f);
    }
    EXPECT_EQ(ps().value(PlayerSettings::kHudScale), 140) << "the setting stays as chosen";
}

// The graphics button names its level and sets the one the renderer draws at (Auto by default).
TEST_F(Settings, TheGraphicsRowSetsTheRenderersLevel) {
    load();
    auto* rs = world.system<sky::RenderSystem>();
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->quality, sky::GraphicsQuality::Auto);
    int row = -1;
    for (std::size_t i = 0; i < ps().settings.size(); ++i)
        if (ps().settings[i].key == PlayerSettings::kGraphics) row = int(i);
    ASSERT_GE(row, 0);
    const struct {
        int value;
        sky::GraphicsQuality level;
        const char* shown;
    } steps[] = {{1, sky::GraphicsQuality::Low, "Graphics: Low"}, {2, sky::GraphicsQuality::High, "Graphics: High"},
                 {0, sky::GraphicsQuality::Auto, "Graphics: Auto"}};
    // Each tap of the button steps to the next level, round to the first.
    for (const auto& s : steps) {
        ps().settings[std::size_t(row)].stepper->onClick.invoke();
        EXPECT_EQ(rs->quality, s.level) << s.shown;
        EXPECT_EQ(ps().settings[std::size_t(row)].readout->text, s.shown);
        EXPECT_EQ(world.prefs().getInt(PlayerSettings::kGraphics, -1), s.value);
    }
}
