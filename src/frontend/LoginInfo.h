// The player's profile dialog (name, age, country with its flag) and the play-time counter.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>
#include <vector>

namespace moto {

class Dropdown;
class GameObject;
class Image;
class Registry;
class Text;

class LoginInfo final : public Component {
public:
    static Handle<LoginInfo> instance;

    /// The last play-time text shown.
    std::string timerFormatted;
    Handle<GameObject> loginDlg;
    Handle<Text> totalTimePlayed;
    Handle<Text> Age;
    Handle<Text> countryName;
    Handle<Dropdown> myDropDown;
    Handle<Image> profileFlag;
    /// Flag pictures by country index; index 12 is the default.
    std::vector<std::string> flags;
    /// Shows the stored name; nothing edits it.
    Handle<Text> playerName;

    void onStarted() override;

    void showLOginDlgBtn();
    void crossBtn();
    /// Opens the dialog by itself the first time only, and shows the age.
    void ShowLoginDlg();
    void riderAge(std::string age);
    void onCountryValueChange();
    static std::string getcountryname(int num);
    void Name(std::string) {}
    void Country(std::string) {}
    /// Waits `time` seconds, shows the total as it was, adds one second, and goes on every second.
    Routine ShowPlayedTime(float time);

    /// "{hours}h:{minutes}m:{seconds}s", two digits each; whole days are not shown.
    static std::string formatPlayedTime(float seconds);

    static void registerType(Registry& registry);

private:
    void showCountry(int index);
    /// The stored total held to its range (StoredNumbers); NaN counts as 0.
    float storedPlayedTime();
};

}  // namespace moto
