#pragma once
// The player's profile pages: name and age (kept in "PlayerName" and "PlayerAge"), a choice of
// avatar, country flag and airline logo (kept in "PlayerAvatar", "PlayerCountry" and "PlayerLogo"
// when their page is confirmed), and the profile card on the main menu. After the app starts, the profile panel and then the airline-logo panel come before the
// main menu, until the logo panel is confirmed.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace sky {
class Button;
class Image;
class InputField;
class Text;
class Toggle;
struct AudioClip;
}  // namespace sky

class ProfileManager : public sky::Component {
    SKY_COMPONENT(ProfileManager)
public:
    /// One selectable picture of each list: its button (layout only) and its selection frame.
    struct AvatarData {
        sky::Ref<sky::Object> avatrBtn;
        sky::Ref<sky::Object> Highlighter;
    };
    struct CountryData {
        sky::Ref<sky::Object> CountryBtn;
        sky::Ref<sky::Object> Highlighter;
    };
    struct CompanyLogoData {
        sky::Ref<sky::Object> LogoBtn;
        sky::Ref<sky::Object> Highlighter;
    };

    std::vector<AvatarData> avatras;
    std::vector<CountryData> country;
    std::vector<CompanyLogoData> Logo;
    /// The picture of each choice (sprite names), parallel to the lists above.
    std::vector<std::string> AvatarSprite, FlagSprite, LogoSprite;
    /// The current choices: the saved ones (else 0) when the scene starts, kept across reloads.
    static inline int selectedAvatar = 0;
    static inline int selectedCountry = 0;
    static inline int selectedLogo = 0;
    /// Where the choices are remembered across launches.
    static constexpr std::string_view kAvatarKey = "PlayerAvatar";
    static constexpr std::string_view kCountryKey = "PlayerCountry";
    static constexpr std::string_view kLogoKey = "PlayerLogo";

    sky::Ref<sky::InputField> PlayerName, PlayerAge;
    /// On the panel; nothing reads them.
    sky::Ref<sky::Toggle> Male, Female;
    sky::Ref<sky::Button> saveAvatar, saveLogo;
    sky::Ref<sky::Object> ProfilePanel, CompanyLogoPanel, MenuPanel;
    sky::Ref<sky::Image> MenuPlayerSelected, MenuFlagSelected, MenuLogoSlected;
    sky::Ref<sky::Text> MenuPlayerName, MenuPlayerAge;
    std::shared_ptr<const sky::AudioClip> ClickSound;
    /// Longest name (code points) and age (digits) stored; longer entries are clipped on save.
    int nameLength = 20;
    int ageDigits = 3;

    void onStart() override;
    void describe(sky::Describer& d) override;

    void ClickAvatar(int a);
    void ClickCountry(int a);
    void ClickCompanyLogo(int a);
    /// Confirms the profile panel: stores name and age (clipped), the avatar and the flag, saves,
    /// opens the logo panel.
    void ProfileAvatarSave();
    /// Confirms the logo panel: stores the logo and saves, then the main menu with the card
    /// refreshed, then the loading ad.
    void LogoSave();
    void LogoBack();
    /// Refreshes the main menu's profile card.
    void MenuProfileDataShow();

    /// The name and age as they are stored: the name clipped to nameLength code points, the
    /// age's digits only, clipped to ageDigits.
    std::string storedName(std::string_view typed) const;
    std::string storedAge(std::string_view typed) const;

private:
    template <class Row>
    void pick(std::vector<Row>& rows, int& selected, int a, const char* list);
    void showSprite(const sky::Ref<sky::Image>& img, const std::vector<std::string>& sprites, int index, const char* list);
    void click();
    template <class Row>
    void recall(const std::vector<Row>& rows, int& selected, std::string_view key);
    void contentError(const std::string& what);

    std::vector<std::string> reported_;  // content errors already logged
};
