// The profile dialog and the play-time ticker, read from and written to the store at each use.
#include "frontend/LoginInfo.h"

#include "gamedata/PrefKeys.h"
#include "gamedata/Progress.h"
#include "gamedata/StoredNumbers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace moto {
namespace {

// Fills the profile dialog from the preference store and keeps the play-time total running.
// onStarted supplies missing values, shows name, time and country, and starts the ShowPlayedTime
// routine, which then adds a second to the stored total on each pass. The dialog's handlers write
// a changed age or country to the store and update the matching widgets. The store holds the
// lasting state; the widgets just mirror it, and a widget the scene leaves out is skipped while
// the storing still happens.
PreferenceStore& prefs() {
    return PreferenceStore::shared();
}

void showObject(const Handle<GameObject>& object, bool visible) {
    if (GameObject* o = object.get()) o->setActive(visible);
}

}  // namespace

Handle<LoginInfo> LoginInfo::instance;

std::string LoginInfo::formatPlayedTime(float seconds) {
    // Negative, NaN and infinite input count as 0, and larger totals are cut to the limit, so the
    // rounding below always gets a finite number.
    const double s = std::isfinite(seconds) && seconds > 0.0f
                         ? std::min(static_cast<double>(seconds), double{StoredNumbers::kMaxPlayedSeconds})
                         : 0.0;
    // Whole milliseconds first, as a time span counts them; the parts then drop the rest.
    const long long whole = std::llround(s * 1000.0) / 1000;
    // The hours wrap at 24: 3661.5 s gives 01h:01m:01s, and 90000 s, which is 25 hours, gives
    // 01h:00m:00s. Rounding to milliseconds first turns 59.9996 s into 00h:01m:00s.
    char text[32];
    std::snprintf(text, sizeof text, "%02lldh:%02lldm:%02llds", (whole / 3600) % 24, (whole / 60) % 60,
                  whole % 60);
    return text;
}

std::string LoginInfo::getcountryname(int num) {
    return Progress::countryName(num);
}

float LoginInfo::storedPlayedTime() {
    return StoredNumbers::readFloat(prefs(), keys::totalTimePlayed);
}

void LoginInfo::onStarted() {
    instance = this;
    if (!prefs().hasKey(keys::playerNamee)) prefs().setString(keys::playerNamee, "Guest");
    if (Text* name = playerName.get()) name->text = prefs().getString(keys::playerNamee);
    timerFormatted = formatPlayedTime(storedPlayedTime());
    if (Text* t = totalTimePlayed.get()) t->text = timerFormatted;
    // The drop-down keeps the index in range; that value is the one stored back.
    int country = prefs().getInt(keys::countryName, keys::kCountryDefault);
    if (Dropdown* list = myDropDown.get()) {
        // Set without notification, so that filling in the stored choice does not count as the
        // player changing it.
        list->setValueWithoutNotify(country);
        country = list->value();
    }
    // Without a drop-down the index goes back as it was read, so showCountry has to cope with one
    // out of range.
    prefs().setInt(keys::countryName, country);
    showCountry(prefs().getInt(keys::countryName));
    startRoutine("ShowPlayedTime", ShowPlayedTime(1.0f));
}

void LoginInfo::showCountry(int index) {
    if (Image* flag = profileFlag.get()) {
        // An index without a picture leaves the old flag in place and logs an error; the country's
        // name is still updated below.
        if (index >= 0 && static_cast<std::size_t>(index) < flags.size()) {
            flag->sprite = flags[static_cast<std::size_t>(index)];
        } else {
            Log::error("profile: no flag picture for country ", index, " (", flags.size(), " flags)");
        }
    }
    if (Text* name = countryName.get()) name->text = getcountryname(index);
}

Routine LoginInfo::ShowPlayedTime(float time) {
    // The first wait is the caller's, later ones are one second. The text is formatted before the
    // second is added, so a stored 10 shows as 10 and is then stored as 11.
    for (float wait = time;; wait = 1.0f) {
        co_await waitSeconds(wait);
        Text* display = totalTimePlayed.get();
        // A hidden dialog skips just the text; the time is counted all the same.
        if (display && display->gameObject().activeInHierarchy()) {
            timerFormatted = formatPlayedTime(storedPlayedTime());
            display->text = timerFormatted;
        }
        prefs().setFloat(keys::totalTimePlayed, std::min(storedPlayedTime() + 1.0f, StoredNumbers::kMaxPlayedSeconds));
    }
}

void LoginInfo::showLOginDlgBtn() {
    showObject(loginDlg, true);
}

void LoginInfo::crossBtn() {
    showObject(loginDlg, false);
}

void LoginInfo::ShowLoginDlg() {
    if (prefs().getString(keys::login) != "done") {
        showObject(loginDlg, true);
        // Marked as soon as the dialog opens, not when it is closed, so leaving it unfinished does
        // not bring it up again.
        prefs().setString(keys::login, "done");
    }
    const std::string age = prefs().getString(keys::playerAge);
    if (!age.empty()) {
        if (Text* t = Age.get()) t->text = age;
    } else {
        if (Text* t = Age.get()) t->text = keys::kPlayerAgeDefault;
        prefs().setString(keys::playerAge, keys::kPlayerAgeDefault);
    }
}

void LoginInfo::riderAge(std::string age) {
    // An empty entry is stored as the default age, and the label is then read back from the store,
    // so both hold the same text. The entry is not checked to be a number.
    prefs().setString(keys::playerAge, age.empty() ? std::string(keys::kPlayerAgeDefault) : age);
    if (Text* t = Age.get()) t->text = prefs().getString(keys::playerAge);
}

void LoginInfo::onCountryValueChange() {
    const Dropdown* list = myDropDown.get();
    if (!list) return;
    prefs().setInt(keys::countryName, list->value());
    showCountry(list->value());
}

void LoginInfo::registerType(Registry& registry) {
    registry.add<LoginInfo>("LoginInfo")
        .field("instance", &LoginInfo::instance)
        .field("timerFormatted", &LoginInfo::timerFormatted)
        .field("loginDlg", &LoginInfo::loginDlg)
        .field("totalTimePlayed", &LoginInfo::totalTimePlayed)
        .field("Age", &LoginInfo::Age)
        .field("countryName", &LoginInfo::countryName)
        .field("myDropDown", &LoginInfo::myDropDown)
        .field("profileFlag", &LoginInfo::profileFlag)
        .field("flags", &LoginInfo::flags)
        .field("playerName", &LoginInfo::playerName)
        .op("showLOginDlgBtn", &LoginInfo::showLOginDlgBtn)
        .op("crossBtn", &LoginInfo::crossBtn)
        .op("ShowLoginDlg", &LoginInfo::ShowLoginDlg)
        .op("riderAge", &LoginInfo::riderAge)
        .op("onCountryValueChange", &LoginInfo::onCountryValueChange)
        .op("Name", &LoginInfo::Name)
        .op("Country", &LoginInfo::Country);
}

}  // namespace moto
