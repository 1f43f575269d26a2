// The player profile: what the fields show and store, the picture choices and their frames, the
// menu card, the pages' order after the app starts, and content faults answered safely.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/menus/ProfileManager.h"
#include "support/ads_world.h"

namespace {
using skytest::AdsWorld;

// Three avatars, two flags, two logos, the two pages, the menu and its card.
void buildProfileScene(sky::World& w, int avatarSprites) {
    // All objects here are created without a parent, which is why the tests find them by paths
    // such as "/Avatar1" or "/MenuPanel".
    auto& root = w.createObject("Profile");
    auto& pm = root.addComponent<ProfileManager>();
    auto frame = [&w](const std::string& name) -> sky::Ref<sky::Object> {
        auto& o = w.createObject(name);
        // Looks only at the last character, so it is right for single-digit indexes; "Avatar10"
        // would be framed as well.
        o.setActive(name.back() == '0');  // the scene frames entry 0
        return o;
    };
    // Always four entries, whatever avatarSprites is. With 2 sprites, entries 2 and 3 have a
    // button and a frame but no picture.
    for (int i = 0; i < 4; ++i) pm.avatras.push_back({{}, frame("Avatar" + std::to_string(i))});
    for (int i = 0; i < 2; ++i) pm.country.push_back({{}, frame("Flag" + std::to_string(i))});
    for (int i = 0; i < 2; ++i) pm.Logo.push_back({{}, frame("Logo" + std::to_string(i))});
    for (int i = 0; i < avatarSprites; ++i) pm.AvatarSprite.push_back("avatar/" + std::to_string(i));
    pm.FlagSprite = {"flag/a", "flag/b"};
    pm.LogoSprite = {"logo/a", "logo/b"};
    pm.PlayerName = w.createObject("PlayerName").addComponent<sky::InputField>();
    pm.PlayerAge = w.createObject("PlayerAge").addComponent<sky::InputField>();
    pm.saveAvatar = w.createObject("saveAvatar").addComponent<sky::Button>();
    pm.saveLogo = w.createObject("saveLogo").addComponent<sky::Button>();
    pm.ProfilePanel = w.createObject("ProfilePanel");
    pm.CompanyLogoPanel = w.createObject("CompanyLogoPanel");
    // The profile page and the menu stay active here, so it is up to the game code to pick the
    // page that opens.
    pm.CompanyLogoPanel->setActive(false);
    pm.MenuPanel = w.createObject("MenuPanel");
    pm.MenuPlayerSelected = w.createObject("CardAvatar").addComponent<sky::Image>();
    pm.MenuFlagSelected = w.createObject("CardFlag").addComponent<sky::Image>();
    pm.MenuLogoSlected = w.createObject("CardLogo").addComponent<sky::Image>();
    pm.MenuPlayerName = w.createObject("CardName").addComponent<sky::Text>();
    pm.MenuPlayerAge = w.createObject("CardAge").addComponent<sky::Text>();
}

// Each test builds its own world with start(), often several in a row to imitate launches.
// Whatever has to carry over between them goes through the preferences or the static choices of
// ProfileManager.
struct Profile : ::testing::Test {
    // The choices are static and would leak into the next test, where a run expecting avatar 0
    // would open on another one.
    ~Profile() override { ProfileManager::selectedAvatar = ProfileManager::selectedCountry = ProfileManager::selectedLogo = 0; }

    // A fresh app start of the scene over `prefs` (set before the scene's first frame).
    std::unique_ptr<AdsWorld> start(std::function<void(sky::PreferenceStore&)> prefs = {}, int avatarSprites = 4) {
        // Captured by value, so the builder does not depend on the parameters of start() outliving
        // the call.
        return std::make_unique<AdsWorld>([prefs, avatarSprites](sky::World& w) {
            // The preferences go in before the scene is built, so components find them when they
            // start. The default, an empty function, is skipped.
            if (prefs) prefs(w.prefs());
            buildProfileScene(w, avatarSprites);
        });
    }
    // Neither helper checks the lookup: the path must exist in the scene, or the test crashes
    // instead of failing.
    static ProfileManager& pm(AdsWorld& s) { return *s.world.find("/Profile")->getComponent<ProfileManager>(); }
    static bool on(AdsWorld& s, const char* path) { return s.world.find(path)->activeSelf(); }
};

TEST_F(Profile, FirstRunShowsTheProfilePageAndAnEmptyCard) {
    sky::LogCapture log;
    auto s = start();
    ProfileManager& p = pm(*s);
    EXPECT_TRUE(on(*s, "/ProfilePanel"));
    EXPECT_FALSE(on(*s, "/MenuPanel"));
    EXPECT_EQ(p.PlayerName->text(), "");
    // The card puts a space before the name and the age, so an empty value shows as a single
    // space.
    EXPECT_EQ(p.MenuPlayerName->text, " ");
    EXPECT_EQ(p.MenuPlayerAge->text, " ");
    EXPECT_EQ(p.MenuPlayerSelected->sprite, "avatar/0");
    EXPECT_EQ(p.MenuFlagSelected->sprite, "flag/a");
    // Missing preferences are normal on a first run and must not be reported.
    EXPECT_EQ(log.count(), 0);
}

TEST_F(Profile, AnUntouchedSaveKeepsTheNameExactly) {
    auto s = start([](sky::PreferenceStore& p) {
        p.setString("PlayerName", "Ann");
        p.setString("PlayerAge", "31");
    });
    ProfileManager& p = pm(*s);
    EXPECT_EQ(p.PlayerName->text(), "Ann");
    for (int i = 0; i < 3; ++i) {
        // Goes through the button's event rather than calling the method, so the wiring of the
        // button is tested too. Three rounds would reveal a value that changes a little on each
        // save, such as one that picks up the card's leading space.
        p.saveAvatar->onClick.invoke();
        p.LogoBack();
    }
    EXPECT_EQ(s->world.prefs().getString("PlayerName"), "Ann");
    EXPECT_EQ(s->world.prefs().getString("PlayerAge"), "31");
    EXPECT_FALSE(s->world.prefs().dirty());  // written at once
}

TEST_F(Profile, NamesAndAgesAreClippedOnSaveAndTagsShowAsText) {
    struct Case {
        std::string name, age, storedName, storedAge;
    };
    const std::string longName(200, 'x');
    // Names are cut to 20 characters, not bytes: "Zoë Ångström-Ødegård" is exactly 20 characters
    // but 25 bytes in UTF-8. Ages keep only digits, three at most, so "1a2b3c4" gives 1234 and
    // then "123", and "-5" loses its sign. The tag case is cut inside its closing tag: 11
    // characters for the opening tag, 3 for Ann and 6 of the closing one.
    for (const Case& c : {Case{longName, "27", std::string(20, 'x'), "27"},
                          Case{"Zoë Ångström-Ødegård xyz", "1a2b3c4", "Zoë Ångström-Ødegård", "123"},
                          Case{"<color=red>Ann</color>", "-5", "<color=red>Ann</colo", "5"},
                          Case{"", "", "", ""}}) {
        auto s = start();
        ProfileManager& p = pm(*s);
        p.PlayerName->setText(c.name);
        p.PlayerAge->setText(c.age);
        p.ProfileAvatarSave();
        EXPECT_EQ(s->world.prefs().getString("PlayerName"), c.storedName) << c.name;
        EXPECT_EQ(s->world.prefs().getString("PlayerAge"), c.storedAge) << c.age;
        // Saving the profile page stores the values; the card is checked only after the logo page
        // is confirmed.
        p.LogoSave();
        EXPECT_EQ(p.MenuPlayerName->text, " " + c.storedName);
        // With rich text off the tags are plain characters, so the displayed text equals the
        // stored one.
        EXPECT_FALSE(p.MenuPlayerName->richText);
        EXPECT_EQ(p.MenuPlayerName->displayText(), " " + c.storedName);
    }
    // A stored name longer than the field takes is shown, and saved back, clipped.
    auto s = start([&](sky::PreferenceStore& p) { p.setString("PlayerName", longName); });
    EXPECT_EQ(pm(*s).PlayerName->text(), std::string(20, 'x'));
    // An age seeded as a number reads as its digits.
    auto seeded = start([](sky::PreferenceStore& p) { p.setInt("PlayerAge", 31); });
    EXPECT_EQ(pm(*seeded).PlayerAge->text(), "31");
}

TEST_F(Profile, PicturesFrameOneEntryAndTheCardFollowsTheLogoPage) {
    auto s = start();
    ProfileManager& p = pm(*s);
    // Two clicks, so the second must also take the frame away from entry 3, not only from the
    // scene's entry 0.
    p.ClickAvatar(3);
    p.ClickAvatar(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(on(*s, ("/Avatar" + std::to_string(i)).c_str()), i == 1) << i;
    p.ClickCountry(1);
    EXPECT_EQ(p.MenuPlayerSelected->sprite, "avatar/0");  // not before the logo page is confirmed
    p.ProfileAvatarSave();
    EXPECT_TRUE(on(*s, "/CompanyLogoPanel"));
    p.LogoSave();
    EXPECT_EQ(p.MenuPlayerSelected->sprite, "avatar/1");
    EXPECT_EQ(p.MenuFlagSelected->sprite, "flag/b");
    EXPECT_TRUE(on(*s, "/MenuPanel"));
    // Confirming the logo page is what ends the splash state and starts a loading-ad countdown.
    // LogoBack does neither, as a later test shows for the flag.
    EXPECT_FALSE(s->ads().IsFromSplash);
    EXPECT_EQ(s->ads().countdownsRunning(), 1);

    // The choices last the run: a reload frames avatar 1, not the scene's entry 0, and opens
    // on the menu.
    auto again = start();
    AdsController::Instance->IsFromSplash = false;
    EXPECT_TRUE(on(*again, "/Avatar1"));
    EXPECT_FALSE(on(*again, "/Avatar0"));
}

// A new launch (the run's choices back at 0) opens the profile pages first, pre-filled with the
// saved choices, and the card shows them; a saved choice that is no picture is said and ignored.
TEST_F(Profile, ChoicesAreRememberedAcrossLaunches) {
    // Declared outside the block below, because the values must outlive the first world, which is
    // destroyed at its end.
    sky::PreferenceValues saved;
    {
        auto s = start();
        ProfileManager& p = pm(*s);
        p.ClickAvatar(2);
        p.ClickCountry(1);
        p.ProfileAvatarSave();
        EXPECT_EQ(s->world.prefs().getInt("PlayerAvatar"), 2);
        EXPECT_EQ(s->world.prefs().getInt("PlayerCountry"), 1);
        // Each page stores its own choices: avatar and country with the profile page, the logo
        // only with LogoSave.
        EXPECT_FALSE(s->world.prefs().hasKey("PlayerLogo")) << "the logo page is not confirmed yet";
        p.ClickCompanyLogo(1);
        p.LogoSave();
        EXPECT_EQ(s->world.prefs().getInt("PlayerLogo"), 1);
        EXPECT_FALSE(s->world.prefs().dirty());
        saved = s->world.prefs().values();
    }
    // Imitates a new process. Without it the static choices would still hold 2, 1 and 1, and the
    // test would pass without anything being read from the preferences.
    ProfileManager::selectedAvatar = ProfileManager::selectedCountry = ProfileManager::selectedLogo = 0;
    sky::LogCapture log;
    auto s = start([&](sky::PreferenceStore& p) {
        // Copies only the three picture keys, so this launch has no saved name or age. at() throws
        // if the first launch failed to store one of them.
        for (const std::string& key : {"PlayerAvatar", "PlayerCountry", "PlayerLogo"}) p.setInt(key, saved.ints.at(key));
    });
    ProfileManager& p = pm(*s);
    EXPECT_TRUE(on(*s, "/ProfilePanel"));
    EXPECT_TRUE(on(*s, "/Avatar2"));
    EXPECT_FALSE(on(*s, "/Avatar0"));
    EXPECT_TRUE(on(*s, "/Flag1"));
    EXPECT_TRUE(on(*s, "/Logo1"));
    EXPECT_EQ(p.MenuPlayerSelected->sprite, "avatar/2");
    EXPECT_EQ(p.MenuFlagSelected->sprite, "flag/b");
    EXPECT_EQ(p.MenuLogoSlected->sprite, "logo/b");
    EXPECT_EQ(log.count(), 0);

    ProfileManager::selectedAvatar = ProfileManager::selectedCountry = ProfileManager::selectedLogo = 0;
    // One index past the four pictures, one value of the wrong type and one good value. Each key
    // is judged on its own: the two bad ones fall back to 0 while the logo is still restored to 1.
    auto bad = start([](sky::PreferenceStore& p) {
        p.setInt("PlayerAvatar", 9);
        p.setString("PlayerCountry", "Utopia");
        p.setInt("PlayerLogo", 1);
    });
    EXPECT_TRUE(log.contains("the saved PlayerAvatar is not one of the 4 pictures"));
    EXPECT_TRUE(log.contains("the saved PlayerCountry"));
    EXPECT_EQ(ProfileManager::selectedAvatar, 0);
    EXPECT_EQ(ProfileManager::selectedCountry, 0);
    EXPECT_EQ(ProfileManager::selectedLogo, 1);
}

TEST_F(Profile, LeavingBeforeTheLogoPageOpensTheProfileAgain) {
    auto s = start();
    pm(*s).ProfileAvatarSave();
    pm(*s).LogoBack();
    EXPECT_TRUE(on(*s, "/ProfilePanel"));
    EXPECT_FALSE(on(*s, "/CompanyLogoPanel"));
    // Going back does not count as finishing the profile, so the splash state stays set.
    EXPECT_TRUE(s->ads().IsFromSplash);
}

TEST_F(Profile, ContentFaultsAreLoggedOnceAndChangeNothing) {
    sky::LogCapture log;
    auto s = start({}, 2);  // four avatars, two pictures
    EXPECT_TRUE(log.contains("AvatarSprite is shorter than avatras"));
    ProfileManager& p = pm(*s);
    // The repeated click checks that the same bad index is reported only once.
    p.ClickAvatar(9);
    p.ClickAvatar(9);
    p.ClickCountry(-1);
    // A refused click leaves both the choice and the frame where they were.
    EXPECT_EQ(ProfileManager::selectedAvatar, 0);
    EXPECT_TRUE(on(*s, "/Avatar0"));
    p.ClickAvatar(3);  // a button without a picture
    // Entry 3 exists but has no sprite, so the card keeps its earlier picture. The second call
    // must not log the fault again.
    p.MenuProfileDataShow();
    p.MenuProfileDataShow();
    EXPECT_EQ(p.MenuPlayerSelected->sprite, "avatar/0");
    EXPECT_EQ(log.count(sky::LogLevel::Error), 4);  // short list, avatar 9, country -1, picture 3
}

}  // namespace
