// The profile pages as content builds them: every reference set, a picture painted for every
// choice, each picture button passing its own index, the fields' limits, and the card.
#include <gtest/gtest.h>

#include "content/panels/ads_controller.h"
#include "content/profile/profile.h"
#include "content/profile/profile_table.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_automation.h"
#include "engine/ui/ui_system.h"
#include "game/menus/ProfileManager.h"
#include "support/scratch_dir.h"

namespace {

// Builds the profile pages and the menu card in a small scene and works them as a player would,
// with automated clicks and typing. The path runs from the avatar and country page to the logo
// page and then to the menu, each save opening the next. Results are read back from the
// ProfileManager's lists, its static selections and the menu's texts.
struct ProfilePages : ::testing::Test {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    // Members are built before the constructor's body runs, so lines logged while the scene is
    // being built are captured too.
    sky::LogCapture log;
    ProfileManager* pm = nullptr;

    ProfilePages() {
        world.addSystem(std::make_unique<sky::UiSystem>(world));
        world.addSystem(std::make_unique<sky::AudioSystem>(world));
        world.addSystem(std::make_unique<sky::RenderSystem>(world));
        world.registerScene(1, "profile", [this](sky::World& w) {
            content::placeAdsController(w);  // fresh from the splash: the profile pages come first
            pm = &content::buildProfile(w);
            content::addProfileCard(*pm, w.createObject("Menu"), {0.5f, 0.5f}, {0, 0});
        });
        world.loadSceneNow(1);
        world.frame(1.0f / 60.0f);
    }
    // The selections are static and outlive the world. Without this reset the last logo picked in
    // one test would still be selected in the next one run by the same process.
    ~ProfilePages() override { ProfileManager::selectedAvatar = ProfileManager::selectedCountry = ProfileManager::selectedLogo = 0; }
};

TEST_F(ProfilePages, EveryChoiceHasAPaintedPictureAndItsOwnIndex) {
    EXPECT_GE(pm->avatras.size(), 8u);
    EXPECT_EQ(pm->AvatarSprite.size(), pm->avatras.size());
    EXPECT_EQ(pm->FlagSprite.size(), pm->country.size());
    EXPECT_EQ(pm->LogoSprite.size(), pm->Logo.size());
    auto& rs = *world.system<sky::RenderSystem>();
    for (const auto* list : {&pm->AvatarSprite, &pm->FlagSprite, &pm->LogoSprite})
        for (const std::string& name : *list) {
            const auto* paint = rs.sprite(name);
            ASSERT_NE(paint, nullptr) << name;
            // Each painter draws into its own empty list, so the count belongs to that picture
            // alone. One that draws nothing, or a single triangle, fails.
            sky::DrawList2D d;
            (*paint)(d, {0, 0, 120, 80}, glm::vec4(1.0f));
            EXPECT_GT(d.triangleCount(), 1u) << name;
        }
    // Tapping entry i selects i.
    for (std::size_t i = 0; i < pm->country.size(); ++i) {
        ASSERT_EQ(sky::automationClick(*pm->country[i].CountryBtn), "");
        EXPECT_EQ(ProfileManager::selectedCountry, static_cast<int>(i));
        EXPECT_TRUE(pm->country[i].Highlighter->activeSelf());
    }
    // The logo page comes up when the avatar page is saved, so this has to precede the click on a
    // logo.
    pm->ProfileAvatarSave();
    ASSERT_EQ(sky::automationClick(*pm->Logo.back().LogoBtn), "");
    // The last entry is used because an index that is off by one shows there.
    EXPECT_EQ(ProfileManager::selectedLogo, static_cast<int>(pm->Logo.size()) - 1);
    EXPECT_EQ(log.count(), 0);
}

TEST_F(ProfilePages, TheFieldsTakeANameOfTwentyAndThreeDigits) {
    EXPECT_EQ(sky::automationType(pm->PlayerName->object(), std::string(200, 'n')), "");
    EXPECT_EQ(pm->PlayerName->text(), std::string(20, 'n'));
    EXPECT_EQ(sky::automationType(pm->PlayerAge->object(), "4a2x19"), "");
    // Letters are dropped and don't use up the limit: 4, 2 and 1 are kept and the 9 is one too
    // many. Cutting to three characters first would leave 42.
    EXPECT_EQ(pm->PlayerAge->text(), "421");
    ASSERT_EQ(sky::automationClick(pm->saveAvatar->object()), "");
    EXPECT_TRUE(pm->CompanyLogoPanel->activeSelf());
    ASSERT_EQ(sky::automationClick(pm->saveLogo->object()), "");
    // The menu's texts put a space before the value, so the expected strings have it as well.
    EXPECT_EQ(pm->MenuPlayerName->text, " " + std::string(20, 'n'));
    EXPECT_EQ(pm->MenuPlayerAge->text, " 421");
    EXPECT_TRUE(pm->MenuPanel->activeSelf());
}

}  // namespace
