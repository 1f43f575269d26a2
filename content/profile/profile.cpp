/*
 * Builds the two full-screen pages where a player sets up a pilot profile, and the small card that
 * shows the result in the main menu. The widgets are assembled here, while the behaviour sits in
 * one ProfileManager, which receives references to the fields, buttons, frames and pictures it
 * works with. Clicks on pictures reach it as a handler name plus an index, so the order of its
 * lists has to match the order in which the buttons are made. buildProfile comes first, because
 * addProfileCard fills in further references on the manager it returns.
 */
#include "content/profile/profile.h"

#include <string>

#include "content/audio/stock_sounds.h"
#include "content/menus/menu_parts.h"
#include "content/panels/ui_parts.h"
#include "content/profile/profile_sprites.h"
#include "content/profile/profile_table.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "game/menus/ProfileManager.h"

namespace content {

namespace {

using namespace content::ui;

constexpr sky::Color kScreen{0.03f, 0.07f, 0.13f, 0.97f};
constexpr sky::Color kField{0.13f, 0.18f, 0.26f, 1.0f};
constexpr sky::Color kMuted{0.75f, 0.8f, 0.88f, 1.0f};
constexpr sky::Color kAccent{0.2f, 0.75f, 0.4f, 1.0f};
constexpr sky::Color kSelected{1.0f, 0.8f, 0.2f, 1.0f};

// The longest name and age the fields take (and the store keeps).
constexpr int kNameLength = 20;
constexpr int kAgeDigits = 3;

// The pages are laid out from the top centre, for the smallest page canvas (960x540 units): x is
// from the centre, y from the top. The top 90 units stay clear for the menu's banner.
constexpr glm::vec2 kTop{0.5f, 1.0f};

// The typed text and the hint are two separate children laid over the same area with the same
// inset, size and alignment, so the hint sits exactly where the typing will appear. The hint's
// colour is dimmer and partly transparent to set it apart from a real entry.
sky::InputField& textField(sky::Object& parent, const std::string& name, const std::string& hint, glm::vec2 size,
                           glm::vec2 offset) {
    sky::Object& o = node(parent, name, kTop, size, offset);
    image(o, kField, "panel");
    auto& field = o.addComponent<sky::InputField>();
    sky::Object& shown = filled(o, "Text", 14.0f);
    field.textComponent = label(shown, "", 30.0f, sky::TextAnchor::MiddleLeft);
    sky::Object& place = filled(o, "Placeholder", 14.0f);
    label(place, hint, 30.0f, sky::TextAnchor::MiddleLeft, {0.6f, 0.65f, 0.72f, 0.8f});
    field.placeholder = place;
    return field;
}

// A picture button with its selection frame (child 0, "Highlighter") behind the picture.
sky::Object& pictureButton(sky::Object& parent, const std::string& name, const std::string& sprite, glm::vec2 size,
                           glm::vec2 offset, ProfileManager& pm, const char* op, int index, sky::Ref<sky::Object>& highlighter) {
    // The frame is made before the picture because later children draw over earlier ones. Its
    // inset of -4 lets it stick out past the button's edge, which is the part seen as a border.
    sky::Object& b = node(parent, name, kTop, size, offset);
    image(b, {1, 1, 1, 0.06f}, "panel");
    auto& btn = b.addComponent<sky::Button>();
    btn.clickVolume = 0.0f;  // the manager plays its own click
    // `op` has to match a handler that ProfileManager offers under that name, and `index` is the
    // entry handed to it.
    btn.onClick.bind(pm, op, index);
    sky::Object& frame = filled(b, "Highlighter", -4.0f);
    image(frame, kSelected, "panel").raycastTarget = false;
    // Entry 0 starts out framed, so each group of pictures opens with exactly one marked. The
    // frame also goes out through `highlighter`, for the caller to store in its row.
    frame.setActive(index == 0);
    highlighter = frame;
    image(filled(b, "Picture", 5.0f), kWhite, sprite).raycastTarget = false;
    return b;
}

sky::Toggle& genderToggle(sky::Object& parent, const std::string& name, const std::string& caption, glm::vec2 offset) {
    sky::Object& o = node(parent, name, kTop, {130, 72}, offset);
    image(o, kField, "panel");
    auto& t = o.addComponent<sky::Toggle>();
    // Measured from the left edge, the box covers 10 to 42 and the caption 50 to 130, which uses
    // up the toggle's full width of 130.
    sky::Object& box = node(o, "Box", {0.0f, 0.5f}, {32, 32}, {26, 0});
    image(box, {1, 1, 1, 0.9f}, "round").raycastTarget = false;
    sky::Object& check = node(box, "Check", {0.5f, 0.5f}, {20, 20});
    t.graphic = image(check, kAccent, "round");
    label(node(o, "Caption", {0.0f, 0.5f}, {80, 44}, {90, 0}), caption, 24.0f, sky::TextAnchor::MiddleLeft);  // clear of the box
    return t;
}

sky::Button& panelButton(sky::Object& parent, const std::string& name, const std::string& caption, glm::vec2 anchor,
                         glm::vec2 offset, sky::Color c) {
    sky::Object& o = node(parent, name, anchor, {240, 72}, offset);
    sky::Button& b = button(o, caption, 32.0f);
    // Colour and sprite are replaced after button() has run, so they override its look. This
    // relies on button() leaving an Image on the object.
    o.getComponent<sky::Image>()->color = c;
    o.getComponent<sky::Image>()->sprite = "panel";
    b.clickVolume = 0.0f;
    return b;
}

sky::Text& caption(sky::Object& panel, const std::string& name, const std::string& text, glm::vec2 size, glm::vec2 offset) {
    return label(node(panel, name, kTop, size, offset), text, 26.0f, sky::TextAnchor::MiddleLeft, kMuted);
}

// Left half: the title, name, age and gender, the avatars; right half: the flags.
void buildProfilePanel(sky::Object& panel, ProfileManager& pm) {
    image(panel, kScreen);
    label(node(panel, "Title", kTop, {440, 48}, {-230, -116}), "Your pilot profile", 36.0f, sky::TextAnchor::MiddleLeft, kGold);
    caption(panel, "NameLabel", "Name", {90, 30}, {-405, -182});
    sky::InputField& name = textField(panel, "PlayerName", "Your name", {340, 72}, {-180, -182});
    name.characterLimit = kNameLength;
    caption(panel, "AgeLabel", "Age", {60, 30}, {-420, -262});
    sky::InputField& age = textField(panel, "PlayerAge", "Age", {100, 72}, {-335, -262});
    age.contentType = sky::InputField::ContentType::Pin;
    age.characterLimit = kAgeDigits;
    pm.PlayerName = name;
    pm.PlayerAge = age;
    // The manager gets the same limits as the fields, so a change to either constant reaches both.
    pm.nameLength = kNameLength;
    pm.ageDigits = kAgeDigits;
    sky::Toggle& male = genderToggle(panel, "Male", "Male", {-210, -262});
    sky::Toggle& female = genderToggle(panel, "Female", "Female", {-70, -262});
    // One or the other, as a pair of radio buttons; nothing else reads them.
    male.onValueChanged.listen([f = sky::Ref<sky::Toggle>(female)](bool on) { if (on && f) f->setIsOnWithoutNotify(false); });
    // The silent setter keeps the other toggle's listener from running in turn. Only switching on
    // has an effect: choosing Female clears Male, but switching Female off leaves Male as it was,
    // so both can be off.
    female.onValueChanged.listen([m = sky::Ref<sky::Toggle>(male)](bool on) { if (on && m) m->setIsOnWithoutNotify(false); });
    pm.Male = male;
    pm.Female = female;

    // Five to a row, with the row taken by integer division: avatar 7 is column 2 of row 1, at x
    // -254, y -422. The row is pushed after pictureButton has filled in its Highlighter, and the
    // button's index equals its position in both lists.
    for (std::size_t i = 0; i < kAvatars.size(); ++i) {
        const float x = -414.0f + 80.0f * static_cast<float>(i % 5), y = -342.0f - 80.0f * static_cast<float>(i / 5);
        ProfileManager::AvatarData row;
        row.avatrBtn = pictureButton(panel, "Avatar" + std::to_string(i), avatarSprite(i), {72, 72}, {x, y}, pm,
                                     "ClickAvatar", static_cast<int>(i), row.Highlighter);
        pm.avatras.push_back(row);
        pm.AvatarSprite.push_back(avatarSprite(i));
    }

    caption(panel, "CountryLabel", "Country", {300, 30}, {170, -118});  // clear of the first row's frames
    // Four rows fit. The last is centred at y -416 and ends at -452, while NEXT begins at -456 on
    // a canvas 540 high, so a fifth row, from flag 20 on, would run into the button.
    for (std::size_t i = 0; i < kCountries.size(); ++i) {
        const float x = 60.0f + 88.0f * static_cast<float>(i % 5), y = -182.0f - 78.0f * static_cast<float>(i / 5);
        ProfileManager::CountryData row;
        row.CountryBtn = pictureButton(panel, "Flag" + std::to_string(i), flagSprite(i), {80, 72}, {x, y}, pm,
                                       "ClickCountry", static_cast<int>(i), row.Highlighter);
        pm.country.push_back(row);
        pm.FlagSprite.push_back(flagSprite(i));
    }
    pm.saveAvatar = panelButton(panel, "saveAvatar", "NEXT", {1.0f, 0.0f}, {-170, 48}, kAccent);
}

// Two rows of four logos, each named under it; back and done at the bottom corners.
void buildLogoPanel(sky::Object& panel, ProfileManager& pm) {
    image(panel, kScreen);
    label(node(panel, "Title", kTop, {600, 48}, {0, -116}), "Choose your airline", 36.0f, sky::TextAnchor::MiddleCenter, kGold);
    for (std::size_t i = 0; i < kAirlines.size(); ++i) {
        // Logo 5, for example, is column 1 of row 1, at x -100, y -350.
        const float x = -300.0f + 200.0f * static_cast<float>(i % 4), y = -202.0f - 148.0f * static_cast<float>(i / 4);
        ProfileManager::CompanyLogoData row;
        sky::Object& b = pictureButton(panel, "Logo" + std::to_string(i), logoSprite(i), {104, 104}, {x, y}, pm,
                                       "ClickCompanyLogo", static_cast<int>(i), row.Highlighter);
        // The name hangs from the button's bottom edge and reaches 38 units below it. With the 104
        // of the button that makes 142 of the 148 between rows, so a taller logo or label needs a
        // wider row step.
        label(node(b, "Name", {0.5f, 0.0f}, {190, 32}, {0, -22}), std::string(kAirlines[i].name), 24.0f);
        row.LogoBtn = b;
        pm.Logo.push_back(row);
        pm.LogoSprite.push_back(logoSprite(i));
    }
    pm.saveLogo = panelButton(panel, "saveLogo", "DONE", {1.0f, 0.0f}, {-170, 48}, kAccent);
    sky::Button& back = panelButton(panel, "BackBtn", "BACK", {0.0f, 0.0f}, {170, 48}, kButton);
    back.onClick.bind(pm, "LogoBack");
    back.isBack = true;
}

}  // namespace

ProfileManager& buildProfile(sky::World& world) {
    // The sprites are registered before the pages that refer to them are built.
    registerProfileSprites(world);
    sky::Object& root = menu_ui::pageCanvas(world, "ProfileManager", kProfileCanvasOrder);
    auto& pm = root.addComponent<ProfileManager>();
    pm.ClickSound = stockSound("click");
    sky::Object& profile = filled(root, "ProfilePanel");
    sky::Object& logos = filled(root, "CompanyLogoPanel");
    buildProfilePanel(profile, pm);
    buildLogoPanel(logos, pm);
    // The logo page is hidden only once it is complete, leaving the profile page as the one shown
    // first.
    logos.setActive(false);
    pm.ProfilePanel = profile;
    pm.CompanyLogoPanel = logos;
    return pm;
}

// The name and age start as empty text and the three pictures without a sprite; the card just
// gives the manager the places to fill. A second call with the same manager would point it at the
// new card and drop its references to the earlier one.
sky::Object& addProfileCard(ProfileManager& pm, sky::Object& mainMenu, glm::vec2 anchor, glm::vec2 offset) {
    sky::Object& card = node(mainMenu, "ProfileCard", anchor, {460, 96}, offset);
    image(card, kCard, "panel");
    sky::Object& avatar = node(card, "MenuPlayerSelected", {0.0f, 0.5f}, {80, 80}, {50, 0});
    pm.MenuPlayerSelected = image(avatar, kWhite);
    pm.MenuPlayerSelected->raycastTarget = false;
    // The name ends at 308 from the card's left edge and the flag starts at 310, so widening
    // either one makes them overlap.
    pm.MenuPlayerName = label(node(card, "MenuPlayerName", {0.0f, 0.5f}, {200, 40}, {208, 16}), "", 30.0f,
                              sky::TextAnchor::MiddleLeft);
    label(node(card, "AgeCaption", {0.0f, 0.5f}, {60, 32}, {125, -22}), "Age", 22.0f, sky::TextAnchor::MiddleLeft, kMuted);
    pm.MenuPlayerAge = label(node(card, "MenuPlayerAge", {0.0f, 0.5f}, {90, 32}, {205, -22}), "", 22.0f,
                             sky::TextAnchor::MiddleLeft);
    pm.MenuFlagSelected = image(node(card, "MenuFlagSelected", {1.0f, 0.5f}, {60, 40}, {-120, 0}), kWhite);
    pm.MenuFlagSelected->raycastTarget = false;
    pm.MenuLogoSlected = image(node(card, "MenuLogoSlected", {1.0f, 0.5f}, {64, 64}, {-45, 0}), kWhite);
    pm.MenuLogoSlected->raycastTarget = false;
    pm.MenuPanel = mainMenu;
    return card;
}

}  // namespace content
