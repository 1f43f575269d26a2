/*
 * Shows and stores the player's name, age and three picture choices over two confirm pages and a
 * menu card. On start it fills the fields from preferences, recalls the saved choices, matches the
 * highlighters to them and opens either the menu or the profile page. Picking a picture changes
 * just the static choice and the highlighters; the two save handlers write to preferences, the
 * first for name, age, avatar and flag, the second for the logo. Content mistakes go through one
 * reporter, which logs each distinct message once per component.
 */
#include "game/menus/ProfileManager.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/monetisation/AdsController.h"

namespace {

// The first `n` code points of UTF-8 text.
std::string clipCodePoints(std::string_view s, int n) {
    // `i` is a byte offset and `count` the code points begun so far. The loop stops on the first
    // byte of the code point after the last one kept, so a character is never split: with n = 2,
    // "aéb" (four bytes) stops at i = 3 and gives "aé".
    std::size_t i = 0;
    for (int count = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) == 0x80) continue;  // inside a code point
        if (count++ == n) break;
    }
    return std::string(s.substr(0, i));
}

// A profile key's text; an int stored under it (a seeded preference) reads in decimal.
std::string readText(const sky::PreferenceStore& prefs, std::string_view key) {
    // A fallback that a typed name would hardly equal, so that a stored empty text can be told
    // from no text at all.
    constexpr std::string_view kNotText = "\x01";
    const std::string text = prefs.getString(key, kNotText);
    if (text != kNotText) return text;
    // The key is checked first so that an absent one reads as empty text, not as "0".
    return prefs.hasKey(key) ? std::to_string(prefs.getInt(key)) : std::string();
}

void setActive(const sky::Ref<sky::Object>& o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

// A negative limit becomes 0 because clipCodePoints tests for equality with `n`: a negative `n`
// would never match and the whole text would pass unclipped.
std::string ProfileManager::storedName(std::string_view typed) const { return clipCodePoints(typed, std::max(0, nameLength)); }

// Drops everything but ASCII digits and keeps the first `ageDigits` of them: "1a2345" with a limit
// of 3 gives "123".
std::string ProfileManager::storedAge(std::string_view typed) const {
    std::string digits;
    for (char c : typed)
        if (c >= '0' && c <= '9' && static_cast<int>(digits.size()) < ageDigits) digits += c;
    return digits;
}

void ProfileManager::contentError(const std::string& what) {
    // The full message text is the identity, so the same fault with another index is logged
    // separately.
    if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
    reported_.push_back(what);
    sky::logError("ProfileManager on {}: {}", object().path(), what);
}

void ProfileManager::onStart() {
    sky::PreferenceStore& prefs = world().prefs();
    // The fields show what is stored, as stored (within the limits), so saving them untouched
    // stores the same text again.
    if (const std::string name = readText(prefs, "PlayerName"); !name.empty() && PlayerName)
        PlayerName->setText(storedName(name));
    if (const std::string age = readText(prefs, "PlayerAge"); !age.empty() && PlayerAge) PlayerAge->setText(storedAge(age));
    if (saveAvatar) saveAvatar->onClick.bind(*this, "ProfileAvatarSave");
    if (saveLogo) saveLogo->onClick.bind(*this, "LogoSave");

    // A shorter picture list means that some choices have no sprite to show; a longer one does no
    // harm and is not reported.
    if (AvatarSprite.size() < avatras.size()) contentError("AvatarSprite is shorter than avatras");
    if (FlagSprite.size() < country.size()) contentError("FlagSprite is shorter than country");
    if (LogoSprite.size() < Logo.size()) contentError("LogoSprite is shorter than Logo");
    // The recalls come before the highlighter sync and the card, since both read the selected
    // values.
    recall(avatras, selectedAvatar, kAvatarKey);
    recall(country, selectedCountry, kCountryKey);
    recall(Logo, selectedLogo, kLogoKey);
    // The choices outlive a reload of the scene; its highlighters start as laid out, so bring
    // them in line with the choices.
    auto sync = [](auto& rows, int selected) {
        // Each row is set, on or off, so at most one frame per list stays lit whatever the layout
        // had.
        for (std::size_t i = 0; i < rows.size(); ++i) setActive(rows[i].Highlighter, static_cast<int>(i) == selected);
    };
    sync(avatras, selectedAvatar);
    sync(country, selectedCountry);
    sync(Logo, selectedLogo);

    MenuProfileDataShow();
    // The flag stays up until LogoSave clears it, so a scene reload before that opens the profile
    // page again. With no AdsController the menu opens directly.
    const bool fromSplash = AdsController::Instance && AdsController::Instance->IsFromSplash;
    setActive(MenuPanel, !fromSplash);
    setActive(ProfilePanel, fromSplash);
}

// A choice saved by an earlier launch; one that is not a picture of its list (a hand-edited or
// stale preference) is said once and leaves the choice as it is.
template <class Row>
void ProfileManager::recall(const std::vector<Row>& rows, int& selected, std::string_view key) {
    const sky::PreferenceStore& prefs = world().prefs();
    // With nothing saved the static value stands: 0 at launch, or the pick made before a scene
    // reload.
    if (!prefs.hasKey(key)) return;
    const int saved = prefs.getInt(key, -1);
    if (saved < 0 || saved >= static_cast<int>(rows.size())) {
        contentError(fmt::format("the saved {} is not one of the {} pictures; keeping {}", key, rows.size(), selected));
        return;
    }
    selected = saved;
}

void ProfileManager::showSprite(const sky::Ref<sky::Image>& img, const std::vector<std::string>& sprites, int index,
                                const char* list) {
    if (!img) return;
    // A bad index leaves the image with the sprite it already had.
    if (index < 0 || index >= static_cast<int>(sprites.size())) {
        contentError(fmt::format("no picture {} in {}", index, list));
        return;
    }
    img->sprite = sprites[static_cast<std::size_t>(index)];
}

void ProfileManager::MenuProfileDataShow() {
    showSprite(MenuPlayerSelected, AvatarSprite, selectedAvatar, "AvatarSprite");
    showSprite(MenuLogoSlected, LogoSprite, selectedLogo, "LogoSprite");
    showSprite(MenuFlagSelected, FlagSprite, selectedCountry, "FlagSprite");
    const sky::PreferenceStore& prefs = world().prefs();
    // What the player typed is shown as typed: colour tags in a name stay text.
    if (MenuPlayerName) {
        MenuPlayerName->richText = false;
        MenuPlayerName->text = " " + readText(prefs, "PlayerName");
    }
    if (MenuPlayerAge) {
        MenuPlayerAge->richText = false;
        MenuPlayerAge->text = " " + readText(prefs, "PlayerAge");
    }
}

void ProfileManager::click() {
    if (auto* source = getComponent<sky::AudioSource>(); source && ClickSound) source->playOneShot(ClickSound);
}

template <class Row>
void ProfileManager::pick(std::vector<Row>& rows, int& selected, int a, const char* list) {
    // A bad index is refused before anything changes, so the old choice and its frame stay and no
    // click sounds.
    if (a < 0 || a >= static_cast<int>(rows.size())) {
        contentError(fmt::format("a button picks {} {}, which {} does not have", list, a, list));
        return;
    }
    // The old frame goes off before the new one comes on; in the other order, picking the current
    // picture again would leave it unlit. The range test covers a choice kept from before that
    // does not fit this list.
    if (selected >= 0 && selected < static_cast<int>(rows.size())) setActive(rows[static_cast<std::size_t>(selected)].Highlighter, false);
    selected = a;
    setActive(rows[static_cast<std::size_t>(a)].Highlighter, true);
    click();
}

void ProfileManager::ClickAvatar(int a) { pick(avatras, selectedAvatar, a, "avatras"); }
void ProfileManager::ClickCountry(int a) { pick(country, selectedCountry, a, "country"); }
void ProfileManager::ClickCompanyLogo(int a) { pick(Logo, selectedLogo, a, "Logo"); }

void ProfileManager::ProfileAvatarSave() {
    sky::PreferenceStore& prefs = world().prefs();
    if (PlayerName) {
        const std::string name = storedName(PlayerName->text());
        prefs.setString("PlayerName", name);
        // The field is given the clipped text, so the player sees exactly what was stored.
        PlayerName->setText(name);
    }
    if (PlayerAge) {
        const std::string age = storedAge(PlayerAge->text());
        prefs.setString("PlayerAge", age);
        PlayerAge->setText(age);
    }
    prefs.setInt(kAvatarKey, selectedAvatar);
    prefs.setInt(kCountryKey, selectedCountry);
    // One save after all the values are set, so name, age, avatar and flag are written together.
    prefs.save();
    setActive(ProfilePanel, false);
    setActive(CompanyLogoPanel, true);
    click();
}

void ProfileManager::LogoSave() {
    world().prefs().setInt(kLogoKey, selectedLogo);
    world().prefs().save();
    setActive(CompanyLogoPanel, false);
    setActive(MenuPanel, true);
    // The card reads the name and age from preferences and the pictures from the static choices,
    // so by now both pages' values are in place.
    MenuProfileDataShow();
    click();
    if (AdsController* ads = AdsController::Instance.get()) {
        // Cleared so that later starts of this scene go straight to the menu. The ad call has no
        // continuation, as the menu is already open beneath the countdown.
        ads->IsFromSplash = false;
        ads->ShowInterstitialAd_Loading();
    }
}

// Undoes nothing: what the first page stored stays stored, and an unconfirmed logo pick stays
// selected.
void ProfileManager::LogoBack() {
    setActive(CompanyLogoPanel, false);
    setActive(ProfilePanel, true);
    click();
}

void ProfileManager::describe(sky::Describer& d) {
    d.field("AvatarSprite", AvatarSprite);
    d.field("FlagSprite", FlagSprite);
    d.field("LogoSprite", LogoSprite);
    d.field("selectedAvatar", selectedAvatar);
    d.field("selectedCountry", selectedCountry);
    d.field("selectedLogo", selectedLogo);
    SKY_REF(d, PlayerName);
    SKY_REF(d, PlayerAge);
    SKY_REF(d, Male);
    SKY_REF(d, Female);
    SKY_REF(d, saveAvatar);
    SKY_REF(d, saveLogo);
    SKY_REF(d, ProfilePanel);
    SKY_REF(d, CompanyLogoPanel);
    SKY_REF(d, MenuPanel);
    SKY_REF(d, MenuPlayerSelected);
    SKY_REF(d, MenuFlagSelected);
    SKY_REF(d, MenuLogoSlected);
    SKY_REF(d, MenuPlayerName);
    SKY_REF(d, MenuPlayerAge);
    d.field("nameLength", nameLength);
    d.field("ageDigits", ageDigits);
    // onStart binds the save buttons by the names "ProfileAvatarSave" and "LogoSave", so renaming
    // either operation means changing both places.
    d.op("ClickAvatar", &ProfileManager::ClickAvatar);
    d.op("ClickCountry", &ProfileManager::ClickCountry);
    d.op("ClickCompanyLogo", &ProfileManager::ClickCompanyLogo);
    d.op("ProfileAvatarSave", &ProfileManager::ProfileAvatarSave);
    d.op("LogoSave", &ProfileManager::LogoSave);
    d.op("LogoBack", &ProfileManager::LogoBack);
    d.op("MenuProfileDataShow", &ProfileManager::MenuProfileDataShow);
}
