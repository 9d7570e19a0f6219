// Requests to the host by method name and the reward table that the host's answers unlock.
#include "ads/AndroidTool.h"

#include "ads/RegionLookup.h"
#include "gamedata/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/host/Host.h"
#include "platform/store/PreferenceStore.h"

#include <cctype>
#include <climits>
#include <optional>

namespace moto {
namespace {

// The host's text is outside input: parse it strictly and never echo more than a little of it.
std::optional<int> parseCode(const std::string& text) {
    // `i` and `end` close in on the text between the outer spaces without copying it. The cast to
    // unsigned char is needed because isspace is undefined for negative values.
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    bool negative = false;
    // Takes one sign at most: "+7" gives 7, while "+-7" fails at the digit check below.
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Refuses empty text and a lone sign. The limit of ten digits keeps the sum far inside long
    // long, so it cannot overflow; leading zeros count towards the limit.
    if (i == end || end - i > 10) return std::nullopt;
    long long value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    // Ten digits can still exceed an int: 2147483648 is refused, but -2147483648 is accepted.
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// Keeps at most 40 bytes and turns each byte outside printable ASCII into '?', so line breaks in
// the host's text cannot split a log line. A character of several UTF-8 bytes becomes several
// question marks.
std::string printable(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && out.size() < 40; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    return text.size() > 40 ? out + "..." : out;
}

}  // namespace

Handle<AndroidTool> AndroidTool::single_;

AndroidTool::AndroidTool() : LocationEndpoint(RegionLookup::placeholderEndpoint) {}

AndroidTool& AndroidTool::single() {
    // Without a live tool behind the handle, a new kept object is made and remembered for later
    // calls.
    if (AndroidTool* live = single_.get()) return *live;
    Engine& engine = Engine::current();
    GameObject& object = engine.createObject(objName);
    engine.keepAcrossLoads(object);
    AndroidTool* tool = object.addComponent<AndroidTool>();
    single_ = tool;
    return *tool;
}

void AndroidTool::onCreated() {
    actions.clear();
    // Gives each known code an empty callback, so AdSuccessCallBack can tell a known code with no
    // reward from a code that does not exist.
    for (int code = 0; code < kAndroidToolEnumCount; ++code) actions.emplace(code, AdCallBack());
}

// Without a host the request ends as an error line; callers get no result and cannot tell.
void AndroidTool::callHost(const char* method, const std::vector<std::string>& args) {
    Host* host = Host::current();
    if (!host) {
        Log::error("host call ", method, " not made: no host is available");
        return;
    }
    host->call(method, args);
}

// Shared by the plain requests below. It does not look at `TestMode`, so these go to the host in
// test mode too.
void AndroidTool::request(const char* logLine, const char* method) {
    Log::info(logLine);
    callHost(method);
}

void AndroidTool::CallAdEvent(AndroidToolEnum type, AdCallBack callBack) {
    // Replaces any earlier callback for this type. It must be stored before Ad1Func, because in
    // test mode the success comes back inside that call and would otherwise run the old reward or
    // find none.
    actions[static_cast<int>(type)] = std::move(callBack);
    Ad1Func(static_cast<int>(type));
}

void AndroidTool::Ad1Func(int i) {
    // Test mode skips the host and takes the same path as a real answer: code 3 becomes "3", is
    // parsed back to 3 and runs the reward stored under it.
    if (TestMode) {
        AdSuccessCallBack(std::to_string(i));
        return;
    }
    Log::info("视频广告", androidToolEnumName(i));
    callHost(gameVideo1, {std::to_string(i)});
}

void AndroidTool::AdSuccessCallBack(const std::string& iStr) {
    const std::optional<int> code = parseCode(iStr);
    if (!code) {
        Log::error("AdSuccessCallBack: \"", printable(iStr), "\" is not a video code; nothing granted");
        return;
    }
    // Uses find and not the index operator, so an unknown code from outside does not add an entry
    // to the table.
    auto it = actions.find(*code);
    if (it == actions.end()) {
        Log::error("AdSuccessCallBack: no video code ", *code, "; nothing granted");
        return;
    }
    if (it->second.empty()) {
        Log::error("此委托没有数据", androidToolEnumName(*code));
        return;
    }
    // The entry stays: a second success for the code runs the same reward again.
    const AdCallBack callBack = it->second;
    // Runs a copy, since a reward may call CallAdEvent for the same code and so replace the stored
    // entry while it is still running.
    callBack();
}

void AndroidTool::RemoveEvent(AndroidToolEnum type, const AdCallBack& callBack) {
    // Handlers are matched by token: wrapping the same function anew gives a new token and removes
    // nothing. Other handlers of the type stay.
    actions[static_cast<int>(type)] -= callBack;
}

void AndroidTool::ChaPing(float time) {
    // Returns at once; Native runs `time` seconds later, so `TestMode` and `ShieldAddress` are
    // read then and not now.
    invoke("Native", time);
}

void AndroidTool::Native() {
    if (TestMode) return;
    Log::info("插屏广告");
    callHost(gameVideo2);
    // The region flag holds back only the banner; the interstitial request above is made either
    // way.
    if (!ShieldAddress) ShowBanner();
}

void AndroidTool::ShowBanner() {
    // Checked here as well because ShowBanner can also be called on its own, not just from Native.
    if (TestMode) return;
    callHost("ShowBanner");
}

void AndroidTool::ShowYuanSheng() {
    Log::info("zt");
    ChaPing(1.0f);
}

void AndroidTool::SetVersion(const std::string& version) {
    PreferenceStore::shared().setString(keys::VersionNum, version);
}

std::string AndroidTool::GetVersion() const {
    // Gives an empty string until a version is stored, which UpdateVersion treats like any unknown
    // version.
    return PreferenceStore::shared().getString(keys::VersionNum, "");
}

void AndroidTool::UpdateVersion(GameObject* kefu, GameObject* moregame) {
    Log::info("zzz更新版本配置");
    // The first version turns on `kefu` alone, the second both objects. Any other leaves them as
    // they are, and nothing is ever switched off here. A null object is skipped.
    const std::string version = GetVersion();
    if (version == "Vivo") {
        if (kefu) kefu->setActive(true);
    } else if (version == "Oppo") {
        if (moregame) moregame->setActive(true);
        if (kefu) kefu->setActive(true);
    }
}

void AndroidTool::GetUrlText() {
    // Only starts the routine, so a caller must not expect a new answer in the fields when this
    // returns. The endpoint is resolved at each start.
    startRoutine(RegionLookup::run({ShieldAddress, GetjsonText, PinBiAddress, true},
                                   RegionLookup::endpoint(LocationEndpoint)));
}

void AndroidTool::Ad3Func() {
    request("按钮插屏广告", gameVideo3);
}

void AndroidTool::KeFu() {
    request("联系客服", gameVideo4);
}

void AndroidTool::MoreGame() {
    request("更多精彩", gameVideo5);
}

void AndroidTool::QuitGame() {
    request("退出游戏", Quit);
}

void AndroidTool::YinSiButton() {
    request("隐私政策", YinSi);
}

void AndroidTool::ExitCallBack() {
    request("退出广告", gameVideo6);
}

void AndroidTool::TimerAD() {
    request("计时广告", gameVideo7);
}

void AndroidTool::DeleteAllAD() {
    request("删除广告", gameVideo8);
}

void AndroidTool::IniVersion() {
    request("选择版本", Version);
}

void AndroidTool::registerType(Registry& registry) {
    // CallAdEvent, RemoveEvent and UpdateVersion are not registered here, so they are not among
    // the operations reachable by name. Native is, and ChaPing schedules it by that same name, so
    // the two strings must stay equal.
    registry.add<AndroidTool>("AndroidTool")
        .field("TestMode", &AndroidTool::TestMode)
        .field("ShieldAddress", &AndroidTool::ShieldAddress)
        .field("GetjsonText", &AndroidTool::GetjsonText)
        .field("PinBiAddress", &AndroidTool::PinBiAddress)
        .field("LocationEndpoint", &AndroidTool::LocationEndpoint)
        .op("AdSuccessCallBack", &AndroidTool::AdSuccessCallBack)
        .op("SetVersion", &AndroidTool::SetVersion)
        .op("Ad1Func", &AndroidTool::Ad1Func)
        .op("ChaPing", &AndroidTool::ChaPing)
        .op("Native", &AndroidTool::Native)
        .op("ShowBanner", &AndroidTool::ShowBanner)
        .op("ShowYuanSheng", &AndroidTool::ShowYuanSheng)
        .op("InitData", &AndroidTool::InitData)
        .op("GetUrlText", &AndroidTool::GetUrlText)
        .op("Ad3Func", &AndroidTool::Ad3Func)
        .op("KeFu", &AndroidTool::KeFu)
        .op("MoreGame", &AndroidTool::MoreGame)
        .op("QuitGame", &AndroidTool::QuitGame)
        .op("YinSiButton", &AndroidTool::YinSiButton)
        .op("ExitCallBack", &AndroidTool::ExitCallBack)
        .op("TimerAD", &AndroidTool::TimerAD)
        .op("DeleteAllAD", &AndroidTool::DeleteAllAD)
        .op("IniVersion", &AndroidTool::IniVersion);
}

}  // namespace moto
