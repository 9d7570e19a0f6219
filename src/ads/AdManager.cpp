// The publisher configuration with its environment overrides, and the direct host shortcuts.
#include "ads/AdManager.h"

#include "ads/AndroidTool.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/host/Host.h"

#include <cstdlib>
#include <string_view>
#include <vector>

namespace moto {
namespace {

// Holds the class-wide publisher settings, lets environment variables replace those that pass a
// form check, and turns static shortcuts into host calls by method name. The component is made on
// first use and kept across scene loads, and its creation hook loads the overrides. The shortcuts
// that reach the host go through callHost, which logs an error when there is no host. The settings
// are static, so setting them through one component changes them for the whole class.
bool isDigits(const std::string& text, std::size_t count) {
    if (text.size() != count) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The cast matters where char is signed: bytes of UTF-8 text above 0x7f would be negative there,
// count as below 0x20 and be refused.
bool hasNoControls(const std::string& text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool isCompany(const std::string& text) {
    return !text.empty() && text.size() <= 200 && hasNoControls(text);
}

// Needs exactly one @ with text on both sides: "a@b" passes, while "@b", "a@" and "a@b@c" do not.
bool isAddress(const std::string& text) {
    const std::size_t at = text.find('@');
    return text.size() <= 254 && at != std::string::npos && at > 0 && at + 1 < text.size() &&
           text.find('@', at + 1) == std::string::npos && text.find(' ') == std::string::npos &&
           hasNoControls(text);
}

// One row of the override table. The prefix is put in front after the check, so `valid` sees only
// the raw value.
struct Override {
    const char* variable;
    std::string* field;
    bool (*valid)(const std::string&);
    const char* form;
    std::string prefix;
};

}  // namespace

bool AdManager::TestMode = false;
int AdManager::AgeLimit = 12;
std::string AdManager::Company = "示例发行有限公司 (placeholder publisher)";
// Built with the same prefix that an override gets, so the text keeps one form whichever value is
// in use.
std::string AdManager::Email = std::string(AdManager::emailPrefix) + "support@example.com";
int AdManager::Year = 2024;
int AdManager::Month = 5;
int AdManager::Day = 15;
int AdManager::Hour = 18;
std::string AdManager::AppId = "100000000";
std::string AdManager::VideoId = "00000000000000000000000000000001";
std::string AdManager::CustomId = "00000000000000000000000000000002";
std::string AdManager::BannerId = "00000000000000000000000000000003";

Handle<AdManager> AdManager::single_;

bool AdManager::isAppId(const std::string& text) {
    return isDigits(text, 9);
}

bool AdManager::isPlacementId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

void AdManager::loadPublisherSettings() {
    const std::vector<Override> overrides = {
        {"MOTO_AD_COMPANY", &Company, isCompany, "a name of 1 to 200 bytes without control characters", ""},
        {"MOTO_AD_EMAIL", &Email, isAddress, "an e-mail address", emailPrefix},
        {"MOTO_AD_APP_ID", &AppId, isAppId, "9 decimal digits", ""},
        {"MOTO_AD_VIDEO_ID", &VideoId, isPlacementId, "32 lower-case hexadecimal digits", ""},
        {"MOTO_AD_CUSTOM_ID", &CustomId, isPlacementId, "32 lower-case hexadecimal digits", ""},
        {"MOTO_AD_BANNER_ID", &BannerId, isPlacementId, "32 lower-case hexadecimal digits", ""},
    };
    for (const Override& o : overrides) {
        const char* raw = std::getenv(o.variable);
        // An unset variable is skipped silently, while one set to an empty string goes on to the
        // check, fails it and is logged.
        if (!raw) continue;
        const std::string value(raw);
        if (!o.valid(value)) {
            // The value itself is not logged: it may be part of the account's details.
            Log::error(o.variable, " is not ", o.form, " (", value.size(),
                       " bytes); keeping the configured value");
            continue;
        }
        *o.field = o.prefix + value;
    }
}

AdManager& AdManager::single() {
    // When the handle has no live component, a new object is made. The handle is filled only after
    // addComponent returns, so code that runs inside that call must not use single(), or it would
    // make a second object.
    if (AdManager* live = single_.get()) return *live;
    Engine& engine = Engine::current();
    GameObject& object = engine.createObject("AdManager");
    engine.keepAcrossLoads(object);
    AdManager* manager = object.addComponent<AdManager>();
    single_ = manager;
    return *manager;
}

void AdManager::onCreated() {
    loadPublisherSettings();
}

void AdManager::ShowNative() {
    invoke("Native", 1.0f);
}

void AdManager::Native() {
    Log::info("弹出原生广告");
    // Test mode is tested first, so AndroidTool::single(), which may create its object, is not
    // reached while it is on.
    if (!TestMode && !AndroidTool::single().ShieldAddress) ShowBanner();
}

void AdManager::ShowVideo(const std::function<void()>& action) {
    Log::info("弹出视频广告");
    // The action runs at once, before ShowVideo returns, and only in test mode. Otherwise it is
    // dropped, since no host call is made here.
    if (action && TestMode) action();
}

bool AdManager::CheckNull() {
    const Host* host = Host::current();
    return host && host->available();
}

// Only a missing host stops the call; one that exists but is not available is still called. A null
// `arg` gives an empty argument list, while an empty string is still passed on as one argument.
void AdManager::callHost(const char* shortcut, const char* method, const std::string* arg) {
    CheckNull();
    Host* host = Host::current();
    if (!host) {
        Log::error("AdManager::", shortcut, ": no host is available; ", method, " not called");
        return;
    }
    // The host logs a failed call itself.
    host->call(method, arg ? std::vector<std::string>{*arg} : std::vector<std::string>{});
}

void AdManager::ShowAndroidBanner() {
    callHost("ShowAndroidBanner", "ShowBanner");
}
void AdManager::ShowAndroidNative() {
    callHost("ShowAndroidNative", AndroidTool::gameVideo2);
}
void AdManager::ShowAndroidKeFu() {
    callHost("ShowAndroidKeFu", AndroidTool::gameVideo4);
}
void AdManager::ShowAndroidMoreGame() {
    callHost("ShowAndroidMoreGame", AndroidTool::gameVideo5);
}
void AdManager::ShowAndroidPrivacy() {
    callHost("ShowAndroidPrivacy", AndroidTool::YinSi);
}
void AdManager::AndroidQuitGame() {
    callHost("AndroidQuitGame", "Quit");
}
void AdManager::ShowAndroidVideo(const std::string& action) {
    callHost("ShowAndroidVideo", AndroidTool::gameVideo1, &action);
}

void AdManager::registerType(Registry& registry) {
    // Adapts a static function to the form an op takes: the component and the value are accepted
    // and ignored.
    auto classWide = [](void (*fn)()) { return [fn](AdManager&, const Value&) { fn(); }; };
    registry.add<AdManager>("AdManager")
        .field("TestMode", &AdManager::TestMode)
        .field("AgeLimit", &AdManager::AgeLimit)
        .field("Company", &AdManager::Company)
        .field("Email", &AdManager::Email)
        .field("Year", &AdManager::Year)
        .field("Month", &AdManager::Month)
        .field("Day", &AdManager::Day)
        .field("Hour", &AdManager::Hour)
        .field("AppId", &AdManager::AppId)
        .field("VideoId", &AdManager::VideoId)
        .field("CustomId", &AdManager::CustomId)
        .field("BannerId", &AdManager::BannerId)
        .op("ShowBanner", &AdManager::ShowBanner)
        .op("ShowNative", &AdManager::ShowNative)
        .op("Native", &AdManager::Native)
        .op("ShowVideo", static_cast<void (AdManager::*)()>(&AdManager::ShowVideo))
        .op("Quit", classWide(&AdManager::Quit), Value::Kind::None)
        .op("CheckNull", classWide([] { CheckNull(); }), Value::Kind::None)
        .op("ShowAndroidBanner", classWide(&AdManager::ShowAndroidBanner), Value::Kind::None)
        .op("ShowAndroidNative", classWide(&AdManager::ShowAndroidNative), Value::Kind::None)
        .op("ShowAndroidKeFu", classWide(&AdManager::ShowAndroidKeFu), Value::Kind::None)
        .op("ShowAndroidMoreGame", classWide(&AdManager::ShowAndroidMoreGame), Value::Kind::None)
        .op("ShowAndroidPrivacy", classWide(&AdManager::ShowAndroidPrivacy), Value::Kind::None)
        .op("AndroidQuitGame", classWide(&AdManager::AndroidQuitGame), Value::Kind::None)
        .op(
            "ShowAndroidVideo",
            [](AdManager&, const Value& v) {
                // A value of another kind becomes an empty string, so the host still receives one
                // argument.
                ShowAndroidVideo(v.kind() == Value::Kind::String ? v.asString() : "");
            },
            Value::Kind::String);
}

}  // namespace moto
